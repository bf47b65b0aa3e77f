#pragma once

#include "models/workout.h"
#include "ui/load_phase.h"
#include "ui/workout_list_model.h"
#include "workouts/workouts_inputs.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>

namespace ztl {

struct Services;

// Newest first: the later workoutDate compared as text (an absent date is the empty text),
// equal texts by the larger id.
bool workoutIsNewer(const Workout& a, const Workout& b);

// The source picker's values.
enum WorkoutsSource { AllSources = 0, FromTrainer = 1, SoloOnly = 2 };

// One loaded workout with what the search and the weeks read of it, worked out once per load.
struct WorkoutsListEntry {
    Workout workout;
    // The search's haystacks, case-folded; an untitled workout reads "Antrenament".
    QString foldedTitle;
    QString foldedNames;
    QString foldedGroups;
    // Monday of the week of its date; none when the date is absent or unreadable.
    std::optional<QDate> weekMonday;
    // What the status and source filters read, beside the search texts: the filter walks
    // these without reaching into the workout's own fields.
    bool completed = false;
    bool fromTrainer = false;

    static WorkoutsListEntry of(const Workout& workout);
};
QList<WorkoutsListEntry> workoutsListEntries(const QList<Workout>& workouts);

struct WorkoutsListQuery {
    WorkoutsListFlags flags;
    int sourceFilter = AllSources;
    // Used exactly as typed: not trimmed.
    QString searchText;
};

// The search, then the status, then the source; the kept entries' indices in their order.
QList<int> filterWorkoutsList(const QList<WorkoutsListEntry>& entries, const WorkoutsListQuery& query);

// One week of the list: its title and its workouts newest first (indices into the entries).
struct WeekGroup {
    QString title;
    QDate monday;
    QList<int> rows;
};
// The kept entries grouped by ISO week, newest week first, titled against `now`'s week.
QList<WeekGroup> weekGroups(const QList<WorkoutsListEntry>& entries, const QList<int>& kept, const QDateTime& now);
// The weeks as the list's sections: each week's title, then its workouts.
QList<WorkoutSection> workoutSections(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& groups);
// "Săptămâna asta", "Săptămâna trecută" (a start exactly 604,800 s before this week's) or
// "Săptămâna din" and the week's Monday, all looked up.
QString weekSectionTitle(QDate monday, QDate thisMonday);

// What the list screen shows in place of the list when nothing passes the filters.
struct WorkoutsListEmptyText {
    QString icon;
    QString title;
    QString message;
};
WorkoutsListEmptyText workoutsListEmptyText(const WorkoutsListFlags& flags, const QString& searchText);
// "Istoric", "De la antrenor" or "Antrenamente" (looked up).
QString workoutsListTitle(const WorkoutsListFlags& flags);

struct WorkoutsListState {
    LoadPhase phase = LoadPhase::Loading;
    bool refreshing = false; // a later load's request is on its way
    std::optional<QString> error;
    QString searchText;
    int sourceFilter = AllSources;
    std::optional<QString> actionError;
    std::optional<QDateTime> lastLoaded;
};

// The list screen's content, in the order it is chosen.
enum class WorkoutsListContent { Loading, Error, List, Empty };

// The user's own workouts: the load with its 60 s throttle, the filters and week groups, and
// deletes applied to the list without a reload.
class WorkoutsListController : public QObject {
    Q_OBJECT
public:
    WorkoutsListController(Services& services, WorkoutsListFlags flags, QObject* parent = nullptr);

    const WorkoutsListFlags& flags() const { return m_flags; }
    const WorkoutsListState& state() const { return m_state; }
    // The loaded workouts, each with what the search and the weeks read of it: the one copy of
    // a list that can hold 100,000.
    const QList<WorkoutsListEntry>& entries() const { return m_entries; }
    WorkoutsListQuery query() const { return {m_flags, m_state.sourceFilter, m_state.searchText}; }

    // The entries the search and the pickers keep (filterWorkoutsList), worked out once per
    // list or change of a filter: a long list is filtered on the worker that prepares it.
    const QList<int>& kept() const { return m_kept; }
    // The loaded workouts in the service's order (a copy of the entries' own).
    QList<Workout> workouts() const;
    // Recomputed at every call from kept().
    QList<Workout> filteredWorkouts() const;
    QList<WeekGroup> weekGroups() const;
    // Every loaded workout in its week, whatever the filters, as of the last load.
    const QList<WeekGroup>& allWeeks() const { return m_weeks; }
    // The rows of allWeeks for the list's model, made with them (once per load: taken).
    WorkoutListModel::Prepared takeWeekRows() { return std::exchange(m_weekRows, {}); }
    WorkoutsListContent content() const;

    // Skipped (only the error cleared) while workouts are held and the last successful load
    // is less than 60 s old.
    void load();
    void setSearchText(const QString& text);
    void setSourceFilter(int filter);
    void deleteWorkout(const Workout& workout);
    void clearActionError();
    // The record a workout's detail fetched since (an edit made there) shown in its row, what
    // the record holds over what the list had: the list's own reload may be throttled, and
    // keeps an equal list (same ids, statuses, counts) even when its titles changed. No request.
    void showFetched(const Workout& record);

signals:
    void changed();
    // The loaded workouts changed (a load or a delete); groupsChanged follows.
    void entriesChanged();
    // The workouts or the filters changed: the kept rows and their weeks are to be shown again.
    void groupsChanged();
    // A delete failed: the view shows the "Eroare" alert with state().actionError.
    void actionFailed();

private:
    struct Loaded;
    // What a list needs before it is shown, made on a worker thread for a long list.
    static Loaded prepare(QList<Workout> workouts, QDateTime now, const WorkoutsListQuery& query,
                          const QList<WorkoutsListEntry>* shown);
    // `done` runs on this thread with the list made ready, unless another list came since.
    void prepareThen(QList<Workout> workouts, bool keepEqual, std::function<void(bool changed)> done);
    void adopt(Loaded loaded);
    void refilter();

    Services& m_services;
    WorkoutsListFlags m_flags;
    WorkoutsListState m_state;
    QList<WorkoutsListEntry> m_entries;
    QList<WeekGroup> m_weeks;
    QList<int> m_kept;
    WorkoutListModel::Prepared m_weekRows;
    // Counts the lists handed to prepareThen: a late one is dropped.
    quint64 m_generation = 0;
};

} // namespace ztl
