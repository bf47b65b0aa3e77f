#pragma once

#include "home/solo_logic.h"
#include "models/workout.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ztl::home {

// One ISO week of finished workouts: the strip of seven day marks, the week's count and the
// workouts of the day in effect, each with its detail link and "Repetă azi". The shown week
// and the picked day stay while the home rebuilds the card's inputs.
class SoloWeekCard : public QFrame {
    Q_OBJECT
public:
    explicit SoloWeekCard(QDate today, QWidget* parent = nullptr);

    void setInputs(QList<Workout> completed, std::optional<qint64> repeatingID, bool canRepeat);
    const WeekView& view() const { return m_view; }

    void showPreviousWeek();
    void showNextWeek();
    void selectDay(int index);

signals:
    void workoutChosen(const ztl::Workout& workout);
    void repeatRequested(const ztl::Workout& workout);

private:
    void rebuild();
    void buildRows(const QList<Workout>& workouts);
    void showRepeatState(QPushButton& repeat, const Workout& w) const;

    QDate m_today;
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
