/*
 * Keeps the state behind one exercise list and asks the server for its changes. A new search,
 * filter or exercise list goes into m_state and is announced by changed(); sections() then works
 * out what to show from the exercises, the query and the favourite overrides. A star or a delete
 * marks its exercise busy before the call and clears the mark when the answer comes. The folded
 * search texts in m_haystacks belong to the current exercises and are dropped with them.
 */
#include "exercises/exercise_picker_list_controller.h"

#include "exercises/exercise_operations.h"

#include <QPointer>

namespace ztl {

ExercisePickerListController::ExercisePickerListController(APIClient& api, PickerListInputs inputs, QObject* parent)
    : QObject(parent), m_api(api)
{
    m_state.inputs = std::move(inputs);
}

QString ExercisePickerListController::query() const
{
    return activeQuery(m_state.inputs.externalSearch, m_state.search);
}

QList<PickerSection> ExercisePickerListController::sections()
{
    const QString q = query();
    const QList<LibraryExercise>& exercises = m_state.inputs.exercises;
    // One entry is appended per exercise, so equal sizes mean the cache still fits. setExercises()
    // has to clear it, because a new list of the same length would pass this test.
    if (!q.isEmpty() && m_haystacks.size() != exercises.size()) {
        m_haystacks.clear();
        m_haystacks.reserve(exercises.size());
        for (const auto& e : exercises)
            m_haystacks.append(SearchHaystack::of(e));
    }
    return visiblePickerSections(
        pickerSections(exercises, m_state.inputs.personalOnly, q, m_state.favorites, &m_haystacks),
        m_state.hideUnused);
}

void ExercisePickerListController::setExercises(const QList<LibraryExercise>& exercises)
{
    m_state.inputs.exercises = exercises;
    m_haystacks.clear();
    emit changed();
}

void ExercisePickerListController::setExternalSearch(const QString& text)
{
    if (m_state.inputs.externalSearch == text)
        return;
    m_state.inputs.externalSearch = text;
    emit changed();
}

void ExercisePickerListController::setSearch(const QString& text)
{
    m_state.search = text;
    emit changed();
}

void ExercisePickerListController::setHideUnused(bool on)
{
    m_state.hideUnused = on;
    emit changed();
}

void ExercisePickerListController::toggleFavorite(const LibraryExercise& exercise)
{
    const qint64 id = exercise.id;
    // isStarred() looks at the overrides before the record, so this flips the star as shown:
    // isFavorite 1 without an override becomes false here, and a refusal turns it back to true.
    m_state.favorites.insert(id, !isStarred(exercise, m_state.favorites));
    m_state.busyIds.insert(id);
    emit changed();
    exerciseFavoriteToggle(m_api, id, this, [this, id](ChangeResult r) {
        m_state.busyIds.remove(id);
        // The server kept its flag: the star goes back.
        if (!r)
            m_state.favorites.insert(id, !m_state.favorites.value(id));
        emit changed();
        if (!r)
            emit failed(r.error());
    });
}

void ExercisePickerListController::checkPersonalName()
{
    if (auto warning = personalExerciseWarning(m_state.inputs.exercises, query())) {
        m_state.personalWarning = std::move(warning);
        emit changed();
    }
}

void ExercisePickerListController::deleteExercise(const LibraryExercise& exercise)
{
    const qint64 id = exercise.id;
    m_state.busyIds.insert(id);
    emit changed();
    QObject* call = m_opener.newCallContext(this);
    // The answer can come after this object is gone, so the callback carries its own copy of
    // onChanged and tests self before it touches a member.
    const QPointer<ExercisePickerListController> self(this);
    customExerciseDelete(m_api, id, IdEncoding::Number, call,
                         [self, call, id, onChanged = m_opener.onChanged](ChangeResult r) {
                             call->deleteLater();
                             if (self)
                                 self->deleteFinished(id, r);
                             else if (onChanged)
                                 onChanged(); // the holder reloads either way
                         });
}

void ExercisePickerListController::deleteFinished(qint64 id, const ChangeResult& result)
{
    // Cleared before changed(), so that a view reading state() in answer no longer finds the id
    // busy.
    m_state.busyIds.remove(id);
    emit changed();
    if (!result)
        emit failed(result.error());
    // Reload either way: the holder shows what the server kept.
    emit libraryChanged();
}

} // namespace ztl
