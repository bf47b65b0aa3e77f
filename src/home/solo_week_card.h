#pragma once

#include "home/solo_logic.h"
#include "models/workout.h"

#include <QFrame>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ztl {
class Clock;
}

namespace ztl::home {

// One ISO week of finished workouts: the strip of seven day marks, the week's count and the
// workouts of the day in effect, each with its detail link and "Repetă azi". The shown week
// and the picked day stay while the home rebuilds the card's inputs. The current week and
// today are the clock's at every draw: a card left open past midnight moves on.
class SoloWeekCard : public QFrame {
    Q_OBJECT
public:
    explicit SoloWeekCard(const Clock& clock, QWidget* parent = nullptr);

    void setInputs(QList<Workout> completed, std::optional<qint64> repeatingID, bool canRepeat);
    const WeekView& view() const { return m_view; }

    void showPreviousWeek();
    void showNextWeek();
    void selectDay(int index);

signals:
    void workoutChosen(const ztl::Workout& workout);
    void repeatRequested(const ztl::Workout& workout);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    // Says the week shown and its count.
    void tellWeek();
    // Says what the day chosen shows.
    void tellDay();
    // Rebuilds when the day has changed since the last build.
    void followToday();
    void buildRows(const QList<Workout>& workouts);
    void showRepeatState(QPushButton& repeat, const Workout& w) const;

    const Clock& m_clock;
    // The day the card was last built for.
    QDate m_today;
    // Looks at the day now and then, so that a new day shows without anything else changing.
    QTimer m_dayCheck;
    WeekView m_view;
    QList<Workout> m_completed;
    std::optional<qint64> m_repeatingID;
    bool m_canRepeat = true;
    QLabel* m_title;
    QToolButton* m_next;
    QList<QToolButton*> m_days;
    QLabel* m_summary;
    QVBoxLayout* m_dayList;
    // The rows under the strip, kept while they show the same workouts.
    bool m_rowsBuilt = false;
    bool m_rowsHadDay = false;
    QList<Workout> m_rowWorkouts;
    QList<QPushButton*> m_repeatButtons;
};

} // namespace ztl::home
