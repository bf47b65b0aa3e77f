#pragma once

// The shared views of every screen, and the small helpers that come with them.
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/foreground_refresh.h"
#include "ui/session_stats_bar.h"
#include "ui/status_badge.h"
#include "ui/workout_row.h"

#include "ui/theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QObject>

#include <functional>

class QAbstractItemView;
class QLabel;
class QScrollArea;

namespace ztl {

// The single button of an information alert: "OK" (looked up), cancel role, no action.
AlertButton alertOKButton();

// A label in a text style's font whose text is always shown as plain text (our texts and
// record texts alike: nothing that looks like markup is rendered).
// A vertical scroll for a screen's column: the content takes its width, no frame, and no Tab
// stop of its own. Its controls take the focus and Tab scrolls to them; the scroll itself would
// be a stop without a ring.
QScrollArea* columnScroll(QWidget* parent);

QLabel* plainTextLabel(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight = QFont::Normal);
// The same, wrapping its lines, in the colour of a style role.
QLabel* wrappedTextLabel(const QString& text, TextStyle style, StyleRole role, QWidget* parent,
                         QFont::Weight weight = QFont::Normal);

// The text (looked up) and symbol of a recurring action.
struct ButtonLabel {
    QString text;
    QString symbol;
};
// "Șterge" with "trash".
ButtonLabel deleteButtonLabel();
// "Modifică" with "pencil".
ButtonLabel editButtonLabel();

// Asks "Ștergi definitiv „<title>”?" with "Șterge" and "Anulează"; `remove` runs on "Șterge".
void confirmWorkoutDelete(QWidget* screen, const Workout& workout, std::function<void()> remove);

// A list of workouts (WorkoutListModel rows) hands the workout of a row to `chosen` when the row
// is clicked or activated from the keyboard, once per click; the screen opens the detail.
void onWorkoutChosen(QAbstractItemView& view, QObject* context, std::function<void(const Workout&)> chosen);

// A WorkoutRow that opens its workout: a plain button (no frame; a soft background on hover,
// the content dimmed while pressed). A click emits workoutChosen; the screen that shows the
// link opens the detail.
class WorkoutRowLink : public QAbstractButton {
    Q_OBJECT
public:
    explicit WorkoutRowLink(Workout workout, bool showSource = false, QWidget* parent = nullptr);

    const Workout& workout() const { return m_workout; }
    void setWorkout(Workout workout);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void workoutChosen(const ztl::Workout& workout);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Workout m_workout;
    bool m_showSource;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};

// The link of the home timeline and the client detail: WorkoutRow without the source mark.
WorkoutRowLink* workoutRowLink(const Workout& workout, QWidget* parent = nullptr);

} // namespace ztl
