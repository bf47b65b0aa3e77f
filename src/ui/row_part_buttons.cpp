#include "ui/row_part_buttons.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStackedWidget>

namespace ztl {

namespace {

// Draws nothing: the delegate paints the part and its focus ring.
class PartButton final : public QAbstractButton {
public:
    PartButton(QAbstractItemView& view, QWidget* parent) : QAbstractButton(parent), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override {}

    // Tab moves on; Space presses; every other key is the list's (its arrows walk the parts).
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Space) {
            QAbstractButton::keyPressEvent(event);
            return;
        }
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(&m_view, &copy);
        event->setAccepted(copy.isAccepted());
    }

private:
    QAbstractItemView& m_view;
};

} // namespace

RowPartButtons::RowPartButtons(QAbstractItemView& view, QList<Part> parts)
    : QObject(&view), m_view(&view), m_parts(std::move(parts))
{
    // Beside the view, not in its viewport: Qt's interface of a list has only its rows for
    // children, and one of a stack of pages only its pages, and the screen reader would not
    // find the buttons there.
    QWidget* host = view.parentWidget();
    while (qobject_cast<QStackedWidget*>(host) && host->parentWidget())
        host = host->parentWidget();
    QWidget* previous = &view;
    for (int i = 0; i < m_parts.size(); ++i) {
        auto* b = new PartButton(view, host);
        b->setObjectName(m_parts[i].objectName);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(m_parts[i].tabStop ? Qt::TabFocus : Qt::NoFocus);
        b->hide();
        b->installEventFilter(this);
        connect(b, &QAbstractButton::clicked, this, [this, i] { emit pressed(i, m_view->currentIndex()); });
        if (m_parts[i].tabStop) {
            QWidget::setTabOrder(previous, b);
            previous = b;
        }
        m_buttons.append(b);
    }
    view.viewport()->installEventFilter(this);
    view.installEventFilter(this);
    const auto replace = [this] { place(); };
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Up and Down from a part move the row: the keyboard is on the list again.
        for (QAbstractButton* b : m_buttons) {
            if (b->hasFocus())
                m_view->setFocus(Qt::OtherFocusReason);
        }
        place();
    });
    QAbstractItemModel* model = view.model();
    connect(model, &QAbstractItemModel::dataChanged, this, replace);
    connect(model, &QAbstractItemModel::rowsInserted, this, replace);
    connect(model, &QAbstractItemModel::rowsRemoved, this, replace);
    connect(model, &QAbstractItemModel::layoutChanged, this, replace);
    connect(model, &QAbstractItemModel::modelReset, this, replace);
    place();
}

QAbstractButton* RowPartButtons::button(int part) const
{
    return m_buttons.value(part);
}

void RowPartButtons::follow(std::optional<int> part)
{
    place();
    if (part && m_buttons.value(*part) && m_buttons[*part]->isVisible()) {
        m_buttons[*part]->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QAbstractButton* b : std::as_const(m_buttons)) {
        if (!part && b->hasFocus())
            m_view->setFocus(Qt::OtherFocusReason);
    }
}

void RowPartButtons::place()
{
    if (!m_view)
        return;
    const QModelIndex current = m_view->currentIndex();
    const QRect row = current.isValid() && m_view->isVisible() ? m_view->visualRect(current) : QRect();
    for (int i = 0; i < m_parts.size(); ++i) {
        QAbstractButton* b = m_buttons[i];
        const QString name = row.isValid() ? m_parts[i].name(current) : QString();
        // Where the part is seen: inside the viewport, in the coordinates of the buttons' parent.
        const QRect seen = name.isEmpty() ? QRect() : m_parts[i].rect(row) & m_view->viewport()->rect();
        if (seen.isEmpty()) {
            if (b->hasFocus())
                m_view->setFocus(Qt::OtherFocusReason);
            b->hide();
            continue;
        }
        if (b->accessibleName() != name)
            b->setAccessibleName(name);
        b->setGeometry(QRect(m_view->viewport()->mapTo(b->parentWidget(), seen.topLeft()), seen.size()));
        b->show();
        b->raise();
    }
}

bool RowPartButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (m_view && (watched == m_view->viewport() || watched == m_view.data())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
            || event->type() == QEvent::Hide))
        place();
    const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
    if ((in || out) && m_buttons.contains(qobject_cast<QAbstractButton*>(watched))) {
        if (in)
            emit focused(int(m_buttons.indexOf(qobject_cast<QAbstractButton*>(watched))));
        else if (!m_buttons.contains(qobject_cast<QAbstractButton*>(QApplication::focusWidget())))
            emit focused(-1);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ztl
