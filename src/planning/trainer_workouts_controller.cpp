#include "planning/trainer_workouts_controller.h"

#include "core/formatters.h"
#include "core/text.h"
#include "planning/planning_operations.h"
#include "services/services.h"
#include "ui/workout_row.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

std::optional<QString> workoutClientName(const Workout& workout)
{
    if (!workout.firstName || !workout.lastName)
        return std::nullopt;
    const QString joined = *workout.firstName + u' ' + *workout.lastName;
    const QStringView name = trimmedBlanks(joined);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name.toString());
}

bool workoutMatchesSearch(const QString& displayTitle, const std::optional<QString>& clientName, const QString& search)
{
    if (search.isEmpty())
        return true;
    return displayTitle.contains(search, Qt::CaseInsensitive)
           || (clientName && clientName->contains(search, Qt::CaseInsensitive));
}

QList<Workout> filterWorkouts(const QList<Workout>& workouts, const QString& search)
{
    if (search.isEmpty())
        return workouts;
    QList<Workout> out;
    for (const Workout& w : workouts) {
        if (workoutMatchesSearch(workoutRowTitle(w), workoutClientName(w), search))
            out.append(w);
    }
    return out;
}

TrainerWorkoutsModel::TrainerWorkoutsModel(QObject* parent) : QAbstractListModel(parent) {}

TrainerWorkoutsModel::Row TrainerWorkoutsModel::rowFor(const Workout& w)
{
    Row row{w, workoutRowTitle(w), workoutClientName(w), {}, {}, std::nullopt};
    // Letter case ignored, diacritics kept: the same test as contains(..., Qt::CaseInsensitive).
    row.foldedTitle = row.title.toCaseFolded();
    if (row.clientName)
        row.foldedClientName = row.clientName->toCaseFolded();
    return row;
}

int TrainerWorkoutsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TrainerWorkoutsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case ClientNameRole: return row.clientName ? QVariant(*row.clientName) : QVariant();
    case DateTextRole:
        if (!row.dateText)
            row.dateText = displayDate(row.workout.workoutDate);
        return *row.dateText;
    case StatusRole: return row.workout.status ? QVariant(*row.workout.status) : QVariant();
    case WorkoutRole: return QVariant::fromValue(row.workout);
    default: return {};
    }
}

void TrainerWorkoutsModel::setWorkouts(const QList<Workout>& workouts)
{
    const bool sameIds = workouts.size() == m_rows.size()
                         && std::equal(workouts.begin(), workouts.end(), m_rows.begin(),
                                       [](const Workout& w, const Row& r) { return w.id == r.workout.id; });
    if (!sameIds) {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(workouts.size());
        for (const Workout& w : workouts)
            m_rows.append(rowFor(w));
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < workouts.size(); ++i)
        m_rows[i] = rowFor(workouts.at(i));
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void TrainerWorkoutsModel::removeWorkout(qint64 id)
{
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows.at(i).workout.id != id)
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }
}

bool TrainerWorkoutsModel::matches(int row, const QString& foldedSearch) const
{
    const Row& r = m_rows.at(row);
    return foldedSearch.isEmpty() || r.foldedTitle.contains(foldedSearch)
           || (r.clientName && r.foldedClientName.contains(foldedSearch));
}

TrainerWorkoutsFilter::TrainerWorkoutsFilter(TrainerWorkoutsModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(&source);
}

void TrainerWorkoutsFilter::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    m_foldedSearch = search.toCaseFolded();
    // One layout change for the whole list: a filter change removes and inserts row by row
    // range, each range a round of signals to the view.
    invalidate();
}

bool TrainerWorkoutsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_source.matches(sourceRow, m_foldedSearch);
}

TrainerWorkoutsController::TrainerWorkoutsController(Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_model(this), m_filter(m_model, this)
{
}

void TrainerWorkoutsController::load()
{
    m_state.error.reset();
    emit changed();
    planning::workoutsList(m_services.api, this, [this](Result<QList<Workout>> r) {
        if (r) {
            m_state.workouts = std::move(*r);
            m_model.setWorkouts(m_state.workouts);
        } else {
            m_state.error = planning::failureText(r.error());
        }
        m_state.loading = false;
        emit changed();
    });
}

void TrainerWorkoutsController::setSearchText(const QString& text)
{
    m_state.searchText = text;
    m_filter.setSearch(text);
    emit changed();
}

void TrainerWorkoutsController::deleteWorkout(const Workout& workout)
{
    const qint64 id = workout.id;
    planning::workoutDelete(m_services.api, id, this, [this, id](Result<planning::Sent> r) {
        if (!r) {
            m_state.actionError = planning::failureText(r.error());
            emit changed();
            emit actionFailed();
            return;
        }
        m_state.workouts.removeIf([id](const Workout& w) { return w.id == id; });
        m_model.removeWorkout(id);
        emit changed();
    });
}

void TrainerWorkoutsController::clearActionError()
{
    m_state.actionError.reset();
    emit changed();
}

} // namespace ztl
