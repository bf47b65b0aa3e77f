/*
 * An exclusive button group holds the choice, and an event filter on the segments turns arrow keys
 * into a focus move followed by a click. The click changes the checked button, the group reports
 * it, and the focus policies are set again so that at most one segment takes Tab. Segments have to
 * come in through addSegment(), which joins them to the group, the layout and the filter.
 */
#include "ui/segmented_choice.h"

#include "ui/accessible_parts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace ztl {

SegmentedChoice::SegmentedChoice(const QString& name, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_row(new QHBoxLayout(this))
{
    // Before anything the screen reader is told of: its interface is made with the first.
    installAccessibleRoles();
    if (!name.isEmpty())
        setAccessibleName(name);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, &SegmentedChoice::placeTabStop);
}

QPushButton* SegmentedChoice::addSegment(const QString& text, int id)
{
    auto* segment = new QPushButton(text, this);
    segment->setCheckable(true);
    segment->setAutoDefault(false);
    segment->setFocusPolicy(Qt::StrongFocus);
    segment->installEventFilter(this);
    // The count is read before the button joins the group, so the third segment added without an
    // id gets 2.
    m_group->addButton(segment, id < 0 ? int(m_group->buttons().size()) : id);
    m_row->addWidget(segment, 1);
    placeTabStop();
    return segment;
}

void SegmentedChoice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Enabling or hiding a segment does not move the Tab stop by itself, so it is settled again
    // here.
    placeTabStop();
}

// One Tab stop in the row: the chosen segment, else the first that can take the keyboard.
void SegmentedChoice::placeTabStop()
{
    const QList<QAbstractButton*> segments = m_group->buttons();
    QAbstractButton* stop = m_group->checkedButton();
    for (QAbstractButton* b : segments) {
        if (!stop && b->isEnabled() && !b->isHidden())
            stop = b;
    }
    for (QAbstractButton* b : segments) {
        // ClickFocus keeps a segment out of the Tab order while the pointer and setFocus() still
        // reach it.
        const Qt::FocusPolicy policy = b == stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (b->focusPolicy() != policy)
            b->setFocusPolicy(policy);
    }
}

void SegmentedChoice::move(QPushButton* from, int step)
{
    const QList<QAbstractButton*> segments = m_group->buttons();
    const qsizetype at = segments.indexOf(from);
    if (at < 0)
        return;
    for (qsizetype i = 1; i < segments.size(); ++i) {
        // Adding size * i keeps the sum from going negative: from segment 0 of three with step -1,
        // the tries are (0 - 1 + 3) % 3 = 2, then (0 - 2 + 6) % 3 = 1.
        QAbstractButton* to = segments.at((at + step * i + segments.size() * i) % segments.size());
        if (!to->isEnabled() || to->isHidden())
            continue;
        QPointer<QAbstractButton> target(to);
        to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The choice may rebuild what shows the row: the segment is asked again after it.
        if (target && !target->isChecked())
            target->click();
        return;
    }
}

bool SegmentedChoice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* segment = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows on the numeric keypad carry KeypadModifier, so that one is let through.
    if (!segment || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    // Left and Right follow the screen, so they swap in a right-to-left layout; Up and Down follow
    // the order of the segments.
    const bool reversed = layoutDirection() == Qt::RightToLeft;
    switch (key->key()) {
    case Qt::Key_Right:
        move(segment, reversed ? -1 : 1);
        return true;
    case Qt::Key_Left:
        move(segment, reversed ? 1 : -1);
        return true;
    case Qt::Key_Down:
        move(segment, 1);
        return true;
    case Qt::Key_Up:
        move(segment, -1);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace ztl
