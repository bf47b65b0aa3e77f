/*
 * Builds the labels, scroll area, button texts and delete question that screens share, hooks
 * workout lists to a callback, and implements the clickable workout row. The wrapped label is the
 * plain one with wrapping and a colour role added, and the delete question takes its button text
 * from the shared delete label. The row link holds a workout and two flags, hover and keyboard
 * focus. Its event handlers set the flags, paintEvent reads them, and WorkoutRowPainter supplies
 * both the drawing and the size.
 */
#include "ui/shared_views.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "ui/focus_ring.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace ztl {

AlertButton alertOKButton()
{
    return {localized(u"OK"_s), AlertButton::Role::Cancel};
}

ButtonLabel deleteButtonLabel()
{
    return {localized(u"Șterge"_s), u"trash"_s};
}

QScrollArea* columnScroll(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, content whose minimum width exceeds the viewport is cut off at the
    // edge, so a column must be able to shrink to a narrow window.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

QLabel* plainTextLabel(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style, weight));
    return label;
}

QLabel* wrappedTextLabel(const QString& text, TextStyle style, StyleRole role, QWidget* parent, QFont::Weight weight)
{
    QLabel* label = plainTextLabel(text, style, parent, weight);
    label->setWordWrap(true);
    Theme::setStyleRole(*label, role);
    return label;
}

ButtonLabel editButtonLabel()
{
    return {localized(u"Modifică"_s), u"pencil"_s};
}

void confirmWorkoutDelete(QWidget* screen, const Workout& workout, std::function<void()> remove)
{
    Alerts::show(screen, StringsStore::text(u"Ștergi definitiv „%@”?"_s, {workoutRowTitle(workout)}), QString(),
                 {{deleteButtonLabel().text, AlertButton::Role::Destructive}, {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [remove = std::move(remove)](int choice) {
                     // 0 is the position of the destructive button in the list above; reordering
                     // the two buttons without changing this test would make the cancelling one
                     // delete.
                     if (choice == 0)
                         remove();
                 });
}

void onWorkoutChosen(QAbstractItemView& view, QObject* context, std::function<void(const Workout&)> chosen)
{
    // Under a single-click style hint a click emits both clicked and activated: open once.
    auto clickedRow = std::make_shared<QPersistentModelIndex>();
    // Shared because both connections below call the same function object; moving it into the
    // first lambda would leave the second with nothing.
    auto open = std::make_shared<std::function<void(const Workout&)>>(std::move(chosen));
    QObject::connect(&view, &QAbstractItemView::clicked, context, [context, clickedRow, open](const QModelIndex& index) {
        *clickedRow = index;
        // The mark lasts only until control returns to the event loop: long enough for the
        // activated signal of the same click, gone before a later Enter on that row.
        QTimer::singleShot(0, context, [clickedRow] { *clickedRow = QPersistentModelIndex(); });
        if (const auto workout = WorkoutListModel::workoutAt(index))
            (*open)(*workout);
    });
    QObject::connect(&view, &QAbstractItemView::activated, context, [clickedRow, open](const QModelIndex& index) {
        // Clicking row 3 marks it and opens it, then activated for row 3 finds the mark, clears it
        // and stops here. Enter on row 3 afterwards finds an invalid index and opens the workout.
        if (clickedRow->isValid() && *clickedRow == index) {
            *clickedRow = QPersistentModelIndex();
            return;
        }
        if (const auto workout = WorkoutListModel::workoutAt(index))
            (*open)(*workout);
    });
}

WorkoutRowLink::WorkoutRowLink(Workout workout, bool showSource, QWidget* parent)
    : QAbstractButton(parent), m_workout(std::move(workout)), m_showSource(showSource)
{
    setObjectName(QStringLiteral("workoutRowLink"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The row is painted and the button has no text of its own, so a screen reader depends on
    // these two strings; setWorkout must renew them too.
    setAccessibleName(workoutRowTitle(m_workout));
    setAccessibleDescription(workoutDateLine(m_workout));
    connect(this, &QAbstractButton::clicked, this, [this] {
        const Workout chosen = m_workout; // a receiver may replace or delete this link
        emit workoutChosen(chosen);
    });
    connect(&Theme::instance(), &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void WorkoutRowLink::setWorkout(Workout workout)
{
    m_workout = std::move(workout);
    setAccessibleName(workoutRowTitle(m_workout));
    setAccessibleDescription(workoutDateLine(m_workout));
    // The height depends on the workout and the vertical policy is Fixed, so the layout has to ask
    // for the size hint again.
    updateGeometry();
    update();
}

QSize WorkoutRowLink::sizeHint() const
{
    return WorkoutRowPainter::sizeHint(m_workout);
}

QSize WorkoutRowLink::minimumSizeHint() const
{
    return {200, WorkoutRowPainter::height(m_workout)};
}

void WorkoutRowLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Appearance a = Theme::appearance();
    // The focus outline only for keyboard focus: a click does not need one.
    paintRowInteraction(painter, QRectF(rect()), m_hovered && isEnabled(), false, a);
    // The flag is not reset when focus leaves, so it counts only together with hasFocus().
    if (hasFocus() && m_keyboardFocus)
        paintFocusRing(painter, QRectF(rect()), 10);
    WorkoutRowState state;
    state.showSource = m_showSource;
    state.pressed = isDown();
    state.appearance = a;
    WorkoutRowPainter::paint(painter, rect(), m_workout, state);
}

void WorkoutRowLink::focusInEvent(QFocusEvent* event)
{
    // Decided anew at each focus gain: Tab, Shift+Tab or a shortcut turns the ring on, while a
    // mouse click or the window becoming active again turns it off.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
                      || event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void WorkoutRowLink::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WorkoutRowLink::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

WorkoutRowLink* workoutRowLink(const Workout& workout, QWidget* parent)
{
    return new WorkoutRowLink(workout, false, parent);
}

} // namespace ztl
