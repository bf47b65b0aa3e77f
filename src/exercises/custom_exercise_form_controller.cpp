/*
 * Keeps the form's values in m_state and runs its background work: photo preparation, save and
 * delete. The view calls in, and changed() tells it to read the state again. Save and delete
 * follow one path: set busy, start the request on a context from the opener, then end in a
 * finishing method, or in the opener's onChanged if the controller is gone. The busy flag keeps
 * the two from overlapping. fill() comes first, since hasChanges() compares with the copy it
 * takes.
 */
#include "exercises/custom_exercise_form_controller.h"

#include "exercises/exercise_operations.h"
#include "exercises/exercise_photo.h"

#include <QFutureWatcher>
#include <QPointer>

namespace ztl {

CustomExerciseFormController::CustomExerciseFormController(APIClient& api, std::optional<LibraryExercise> exercise,
                                                           QObject* parent)
    : QObject(parent), m_api(api), m_exercise(std::move(exercise))
{
}

void CustomExerciseFormController::fill(const std::optional<QString>& initialMuscleGroup)
{
    if (m_filled)
        return;
    m_filled = true;
    fillCustomExerciseForm(m_state, m_exercise, initialMuscleGroup);
    // Copied after the fill, so that loaded values and the initial muscle group do not count as
    // changes.
    m_filledState = m_state;
    emit changed();
}

bool CustomExerciseFormController::hasChanges() const
{
    return m_filled && !m_state.busy && customExerciseFormChanged(m_state, m_filledState);
}

void CustomExerciseFormController::setName(const QString& name)
{
    m_state.name = name;
    // The name decides whether saving is possible, so the view must refresh. The three setters
    // below stay silent because the refresh reads none of their values.
    emit changed();
}

void CustomExerciseFormController::setMuscle(const QString& code)
{
    m_state.muscle = code;
}

void CustomExerciseFormController::setEquipment(const QString& equipment)
{
    m_state.equipment = equipment;
}

void CustomExerciseFormController::setDescription(const QString& description)
{
    m_state.description = description;
}

void CustomExerciseFormController::choosePhoto(const QByteArray& bytes)
{
    // Numbers the choice. If picture A takes 1 and picture B takes 2 before A is ready, A finishes
    // with 1 against a current 2 and is dropped.
    const quint64 choice = ++m_photoChoice;
    auto* watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, choice] {
        watcher->deleteLater();
        const std::optional<QByteArray> prepared = watcher->result();
        if (choice != m_photoChoice || !prepared)
            return;
        m_state.newPhotoData = prepared;
        // A new photo takes back an earlier removal.
        m_state.keepExisting = true;
        emit changed();
    });
    watcher->setFuture(prepareUploadPhotoAsync(bytes));
}

void CustomExerciseFormController::removePhoto()
{
    ++m_photoChoice; // a preparation still running no longer applies
    m_state.newPhotoData.reset();
    m_state.keepExisting = false;
    emit changed();
}

void CustomExerciseFormController::save()
{
    if (!canSaveCustomExercise(m_state))
        return;
    m_state.busy = true;
    m_state.uploading = true;
    m_state.uploadPermille.reset();
    m_state.errorMessage.reset();
    // A QPointer turns null when its object is deleted, and deleting null does nothing, so this
    // holds with or without an earlier call.
    delete m_saveCall;
    QObject* call = m_opener.newCallContext(this);
    m_saveCall = call;
    emit changed();
    // The call may outlive the controller: nothing here touches it once it is gone.
    const QPointer<CustomExerciseFormController> self(this);
    // Keeps its own copy of onChanged, because m_opener goes with the controller. Once the
    // controller is gone, a success goes to that copy and a failure is not shown.
    const auto done = [self, call, onChanged = m_opener.onChanged](UploadResult result) {
        call->deleteLater();
        if (self)
            self->saveFinished(result);
        else if (result && onChanged)
            onChanged();
    };
    // A total that is unknown or zero is skipped, which also keeps the division valid. With 512000
    // of 2048000 bytes sent, the value is 250 permille.
    const auto progress = [self](qint64 sent, qint64 total) {
        if (!self || total <= 0)
            return;
        self->m_state.uploadPermille = int(sent * 1000 / total);
        emit self->changed();
    };
    const CustomExerciseFields fields = customExerciseFields(m_state);
    if (m_exercise)
        customExerciseUpdate(m_api, m_exercise->id, fields, customExerciseRemovesPhoto(m_state, *m_exercise),
                             m_state.newPhotoData, call, done, progress);
    else
        customExerciseCreate(m_api, fields, m_state.newPhotoData, call, done, progress);
}

void CustomExerciseFormController::saveFinished(const UploadResult& result)
{
    // The callback has already scheduled the context for deletion; clearing the pointer keeps
    // cancelSave() from deleting it a second way.
    m_saveCall = nullptr;
    m_state.busy = false;
    m_state.uploading = false;
    if (!result)
        m_state.errorMessage = customExerciseSaveFailureText(result.error());
    emit changed();
    // Emitted last, with no member used afterwards, since a receiver may close and delete the
    // form.
    if (result)
        emit saved();
}

void CustomExerciseFormController::cancelSave()
{
    delete m_saveCall;
    m_state.uploading = false;
    // The view's cancel button calls this even when no save runs, so a delete under way must keep
    // the form busy.
    m_state.busy = m_deleteCall != nullptr;
    emit changed();
}

// Does nothing in create mode or while a save or another delete is running.
void CustomExerciseFormController::deleteExercise()
{
    if (!m_exercise || m_state.busy)
        return;
    m_state.busy = true;
    emit changed();
    QObject* call = m_opener.newCallContext(this);
    m_deleteCall = call;
    const QPointer<CustomExerciseFormController> self(this);
    customExerciseDelete(m_api, m_exercise->id, IdEncoding::Text, call,
                         [self, call, onChanged = m_opener.onChanged](ChangeResult result) {
                             call->deleteLater();
                             if (self)
                                 self->deleteFinished(result);
                             else if (result && onChanged)
                                 onChanged();
                         });
}

void CustomExerciseFormController::deleteFinished(const ChangeResult& result)
{
    m_deleteCall = nullptr;
    if (!result) {
        m_state.errorMessage = result.error();
        // Only a failure gives the form back to the user, with the error text set before the view
        // refreshes.
        m_state.busy = false;
        emit changed();
        return;
    }
    // busy stays: the form is closing.
    emit saved();
}

} // namespace ztl
