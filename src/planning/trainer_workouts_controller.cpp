/*
 * Holds the trainer's workouts in one state struct and mirrors them into a list model, which a
 * proxy narrows by the search text. Loads, searches and deletes change the state and then emit
 * changed, the cue to read it again. The model and the filter are updated before that signal, so
 * row counts read in a slot agree with the state.
 */
#include "planning/trainer_workouts_controller.h"

#include "planning/planning_operations.h"
#include "services/services.h"
#include "ui/workout_row_texts.h"

using namespace Qt::StringLiterals;

namespace ztl {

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

TrainerWorkoutsFilter::TrainerWorkoutsFilter(WorkoutListModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(&source);
}

void TrainerWorkoutsFilter::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    // Folded once per change, since filterAcceptsRow passes it on for each source row it tests.
    m_foldedSearch = search.toCaseFolded();
    // One layout change for the whole list: a filter change removes and inserts row by row
    // range, each range a round of signals to the view.
    invalidate();
}

bool TrainerWorkoutsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_source.titleOrClientContains(sourceRow, m_foldedSearch);
}

// m_filter takes m_model as its source while being built, so m_model has to stay declared before
// it.
TrainerWorkoutsController::TrainerWorkoutsController(Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_model(this), m_filter(m_model, this)
{
}

void TrainerWorkoutsController::load()
{
    // A retry leaves the failure at once; the spinner is only for the first load.
    m_state.error.reset();
    if (m_state.phase == LoadPhase::Failed)
        m_state.phase = LoadPhase::Ready;
    // False during the first load, true for later ones. A retry counts as later, because its phase
    // has just gone from Failed back to Ready.
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    emit changed();
    planning::workoutsList(m_services.api, this, [this](Result<QList<Workout>> r) {
        m_state.refreshing = false;
        if (r) {
            m_state.workouts = std::move(*r);
            m_model.setWorkouts(m_state.workouts);
            m_state.phase = LoadPhase::Ready;
        } else {
            // The workouts of an earlier load are left in place, so a failed reload does not empty
            // the list.
            m_state.error = planning::failureText(r.error());
            m_state.phase = LoadPhase::Failed;
        }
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
    // The id is copied because the reference may no longer be valid when the reply comes.
    const qint64 id = workout.id;
    planning::workoutDelete(m_services.api, id, this, [this, id](Result<planning::Sent> r) {
        if (!r) {
            // Stored before either signal, so a slot of actionFailed finds the text in the state.
            m_state.actionError = planning::failureText(r.error());
            emit changed();
            emit actionFailed();
            return;
        }
        // Matched by id, not by row: a load may have replaced the list since the request, and an
        // id no longer in it removes nothing.
        m_state.workouts.removeIf([id](const Workout& w) { return w.id == id; });
        m_model.setWorkouts(m_state.workouts);
        emit changed();
    });
}

void TrainerWorkoutsController::clearActionError()
{
    m_state.actionError.reset();
    emit changed();
}

} // namespace ztl
