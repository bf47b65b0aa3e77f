#pragma once

#include "ui/workout_list_model.h"
#include "workouts/workouts_list_controller.h"

#include <QSortFilterProxyModel>

namespace ztl {

// The week list's view of the loaded workouts: the source holds every loaded workout in its
// week, this proxy shows the ones the search and the pickers keep, and a week only while one
// of its workouts is shown. Filtering the sorted weeks gives the same rows as grouping the kept
// workouts, and a keystroke is a layout change: no reset, the rows that stay keep their
// indices. The card edges (PositionRole) follow the shown rows.
class WorkoutsListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit WorkoutsListFilter(QObject* parent = nullptr);

    WorkoutListModel& weeks() { return m_weeks; }
    // Every loaded workout in its week (`weeks` from weekGroups over all entries), with the
    // entries `kept` shown. `entries` must stay valid until the next call.
    void setWeeks(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& weeks, const QList<int>& kept);
    // The same with the weeks' rows made already (WorkoutListModel::prepareSections of
    // workoutSections(entries, weeks)), as a worker makes them for a long list.
    void setWeeks(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& weeks, const QList<int>& kept,
                  WorkoutListModel::Prepared rows);
    // The entries shown, as filterWorkoutsList gives them.
    void setKept(const QList<int>& kept);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void markKept(const QList<int>& kept);
    void refilter();

    WorkoutListModel m_weeks;
    // Per source row: its entry, or -1 for a week's title row.
    QList<int> m_entryOfRow;
    QList<bool> m_keptEntry;
    // Per source row: for a title row, whether a workout of its week is shown.
    QList<bool> m_weekShown;
    qsizetype m_entryCount = 0;
    // The source was reset by the setWeeks under way.
    bool m_sourceReset = false;
};

} // namespace ztl
