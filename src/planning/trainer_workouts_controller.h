#pragma once

#include "models/workout.h"

#include <QAbstractListModel>
#include <QObject>
#include <QSortFilterProxyModel>

namespace ztl {

struct Services;

// "First Last" trimmed of blanks and tabs, only when both names are present and that leaves
// something.
std::optional<QString> workoutClientName(const Workout& workout);
// The tab's search: the display title or the client name contains the text as typed, letter
// case ignored, diacritics counted. An empty text matches every workout.
bool workoutMatchesSearch(const QString& displayTitle, const std::optional<QString>& clientName, const QString& search);
QList<Workout> filterWorkouts(const QList<Workout>& workouts, const QString& search);

// The workouts in the web service's order, with the texts the search and the rows read.
class TrainerWorkoutsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { WorkoutRole = Qt::UserRole + 1, TitleRole, ClientNameRole, DateTextRole, StatusRole };

    explicit TrainerWorkoutsModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The same ids in the same order update the rows in place; anything else resets.
    void setWorkouts(const QList<Workout>& workouts);
    void removeWorkout(qint64 id);
    const Workout& workoutAt(int row) const { return m_rows.at(row).workout; }
    // `foldedSearch` is the search text case-folded (QString::toCaseFolded).
    bool matches(int row, const QString& foldedSearch) const;

private:
    struct Row {
        Workout workout;
        QString title;
        std::optional<QString> clientName;
        // The search's haystacks, case-folded once per list.
        QString foldedTitle;
        QString foldedClientName;
        // Formatted when a row is first drawn: only the rows on screen pay for it.
        mutable std::optional<QString> dateText;
    };
    static Row rowFor(const Workout& w);
    QList<Row> m_rows;
};

class TrainerWorkoutsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TrainerWorkoutsFilter(TrainerWorkoutsModel& source, QObject* parent = nullptr);
    void setSearch(const QString& search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TrainerWorkoutsModel& m_source;
    QString m_search;
    QString m_foldedSearch;
};

struct TrainerWorkoutsState {
    bool loading = true;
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
    TrainerWorkoutsModel& model() { return m_model; }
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
    TrainerWorkoutsModel m_model;
    TrainerWorkoutsFilter m_filter;
};

} // namespace ztl
