#pragma once

#include "models/workout.h"
#include "ui/load_phase.h"
#include "ui/workout_list_model.h"

#include <QObject>
#include <QSortFilterProxyModel>

namespace ztl {

struct Services;

// The tab's search: the display title or the client name contains the text as typed, letter
// case ignored, diacritics counted. An empty text matches every workout.
bool workoutMatchesSearch(const QString& displayTitle, const std::optional<QString>& clientName, const QString& search);
QList<Workout> filterWorkouts(const QList<Workout>& workouts, const QString& search);

// The tab's search over the workouts in the web service's order.
class TrainerWorkoutsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TrainerWorkoutsFilter(WorkoutListModel& source, QObject* parent = nullptr);
    void setSearch(const QString& search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    WorkoutListModel& m_source;
    QString m_search;
    QString m_foldedSearch;
};

struct TrainerWorkoutsState {
    LoadPhase phase = LoadPhase::Loading;
    bool refreshing = false; // a load after the first runs
    std::optional<QString> error;
    QString searchText;
    std::optional<QString> actionError;
    QList<Workout> workouts;
};

// The trainer's workouts tab: the list of workouts_list, its search, and deletes applied to
// the list without a reload.
class TrainerWorkoutsController : public QObject {
    Q_OBJECT
public:
    explicit TrainerWorkoutsController(Services& services, QObject* parent = nullptr);

    const TrainerWorkoutsState& state() const { return m_state; }
    WorkoutListModel& model() { return m_model; }
    TrainerWorkoutsFilter& filtered() { return m_filter; }
    QList<Workout> filteredWorkouts() const { return filterWorkouts(m_state.workouts, m_state.searchText); }

    void load();
    void setSearchText(const QString& text);
    void deleteWorkout(const Workout& workout);
    void clearActionError();

signals:
    void changed();
    // A delete failed: the view shows the "Eroare" alert with state().actionError.
    void actionFailed();

private:
    Services& m_services;
    TrainerWorkoutsState m_state;
    WorkoutListModel m_model;
    TrainerWorkoutsFilter m_filter;
};

} // namespace ztl
