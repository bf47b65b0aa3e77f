#pragma once

#include "models/workout.h"
#include "ui/theme.h"
#include "ui/workout_row_texts.h"
#include "ui/workout_list_model.h"

#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

class QPainter;

namespace ztl {

// --- Drawing, shared by the widget, the link and the item delegate ---

struct WorkoutRowState {
    bool showSource = false;
    bool pressed = false; // the content dims, as a plain button does while pressed
    Appearance appearance = Theme::appearance();
};

namespace WorkoutRowPainter {
// Every line is a single line, so the height depends only on which sections are shown.
int height(const Workout& workout);
QSize sizeHint(const Workout& workout, const WorkoutRowState& state = {});
// Whether the title does not fit whole in a row's content painted into rect (its tooltip is
// then worth showing).
bool titleElided(const QRect& rect, const Workout& workout, const WorkoutRowState& state = {});
// Paints the row's content into rect (no background).
void paint(QPainter& painter, const QRect& rect, const Workout& workout, const WorkoutRowState& state = {});
// Once a process: paints a sample row off screen, so that what a first row loads (its fonts'
// glyphs, the date formatter) is loaded while a list waits for its rows, not in its first frame.
void warmUp();
} // namespace WorkoutRowPainter

// One workout in a short list. Long lists use WorkoutListModel with WorkoutRowDelegate.
class WorkoutRow : public QWidget {
    Q_OBJECT
public:
    explicit WorkoutRow(Workout workout = {}, bool showSource = false, QWidget* parent = nullptr);

    const Workout& workout() const { return m_workout; }
    void setWorkout(Workout workout);
    bool showSource() const { return m_showSource; }
    void setShowSource(bool showSource);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Workout m_workout;
    bool m_showSource;
};

// Paints a WorkoutListModel row as a WorkoutRow inside its insets, with a soft background on
// hover and an outline when the row has the keyboard focus.
class WorkoutRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit WorkoutRowDelegate(bool showSource = false, QObject* parent = nullptr);

    bool showSource() const { return m_showSource; }
    void setShowSource(bool showSource) { m_showSource = showSource; }
    QMargins insets() const { return m_insets; }
    void setInsets(const QMargins& insets) { m_insets = insets; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_showSource;
    QMargins m_insets{12, 8, 12, 8};
};

// The hover background and the focus outline of a clickable row, shared by the delegate and
// the link so both look alike.
void paintRowInteraction(QPainter& painter, const QRectF& rect, bool hovered, bool focused, Appearance appearance);

} // namespace ztl
