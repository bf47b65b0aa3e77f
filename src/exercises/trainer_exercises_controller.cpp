/*
 * Keeps the state of the exercises tab and changes it by user choices and service replies. Each
 * change goes into m_state first and is then announced by changed(), on which the view reads the
 * state again. Tab lists and search results are not stored but computed from the loaded list on
 * each call.
 */
#include "exercises/trainer_exercises_controller.h"

#include "exercises/exercise_operations.h"
#include "exercises/trainer_exercise_groups.h"

namespace ztl {

TrainerExercisesController::TrainerExercisesController(APIClient& api, QObject* parent)
    : QObject(parent), m_api(api)
{
}

QList<LibraryExercise> TrainerExercisesController::tabExercises() const
{
    return trainerTabExercises(m_state.exercises, m_state.tab);
}

bool TrainerExercisesController::searching() const
{
    return trainerSearchActive(m_state.search);
}

QList<LibraryExercise> TrainerExercisesController::searchResults() const
{
    return trainerSearchResults(tabExercises(), m_state.search);
}

void TrainerExercisesController::load()
{
    // A retry leaves the failure page at once; the spinner is only for the first load.
    m_state.error.reset();
    if (m_state.phase == LoadPhase::Failed)
        m_state.phase = LoadPhase::Ready;
    // Still Loading means no reply has come yet, so the first load is not a refresh; a retry is,
    // since Failed became Ready above.
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    emit changed();
    exercisesList(m_api, this, [this](Result<QList<LibraryExercise>> r) {
        m_state.refreshing = false;
        if (r) {
            // Must come before the move below, which takes the list out of the reply.
            if (m_shared)
                m_shared->adopt(*r);
            m_state.exercises = std::move(*r);
            m_state.phase = LoadPhase::Ready;
        } else {
            m_state.error = r.error().errorDescription();
            m_state.phase = LoadPhase::Failed;
        }
        emit changed();
    });
}

void TrainerExercisesController::setTab(int tab)
{
    // Any value other than 1 selects tab 0.
    m_state.tab = tab == 1 ? 1 : 0;
    emit changed();
}

void TrainerExercisesController::setSearch(const QString& text)
{
    if (m_state.search == text)
        return;
    m_state.search = text;
    emit changed();
}

void TrainerExercisesController::deleteExercise(qint64 id)
{
    m_state.deleting.insert(id);
    emit changed();
    customExerciseDelete(m_api, id, IdEncoding::Number, this, [this, id](ChangeResult r) {
        m_state.deleting.remove(id);
        if (r)
            m_state.exercises.removeIf([id](const LibraryExercise& e) { return e.id == id; });
        // The deleting mark is gone before a failure is reported.
        emit changed();
        if (!r)
            emit deleteFailed(r.error());
    });
}

} // namespace ztl
