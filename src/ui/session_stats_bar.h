#pragma once

#include "models/workout.h"
#include "ui/theme.h"

#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

namespace ztl {

// One figure of a finished workout: its symbol, value and (looked-up) label.
struct SessionStatCell {
    enum class Kind { Duration, Pauses, Lifted };
    Kind kind;
    QString symbol;
    QString value;
    QString label;
    // A divider follows the duration cell only before pauses, the pauses cell only before
    // the lifted weight.
    bool dividerAfter = false;
};

// Duration (totalSeconds >= 1), pauses (pauseSeconds >= 1), lifted weight (volume > 0), in
// that order; empty when the workout has none of them, and then no bar is shown.
QList<SessionStatCell> sessionStatCells(const Workout& workout);
bool showsSessionStats(const Workout& workout);
QColor sessionStatColor(SessionStatCell::Kind kind, Appearance appearance = Theme::appearance());

namespace SessionStatsBarPainter {
// The bar's height; its width is whatever the caller gives.
int height();
// Cells share the width equally; a value that does not fit shrinks to 0.75 of its size, then
// is elided.
void paint(QPainter& painter, const QRectF& rect, const Workout& workout, Appearance appearance = Theme::appearance());
} // namespace SessionStatsBarPainter

// Duration, pauses and lifted weight of a workout, as shown inside a WorkoutRow.
class SessionStatsBar : public QWidget {
    Q_OBJECT
public:
    explicit SessionStatsBar(Workout workout = {}, QWidget* parent = nullptr);

    const Workout& workout() const { return m_workout; }
    void setWorkout(Workout workout);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Workout m_workout;
};

} // namespace ztl
