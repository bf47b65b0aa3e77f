#pragma once

#include "api/api_client.h"
#include "exercises/exercise_operations.h"
#include "models/library_exercise.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the personal exercise form decides, without widgets.
namespace ztl {

// The form's values as the user edits them.
struct CustomExerciseFormState {
    QString name;
    QString muscle = QStringLiteral("CHEST"); // may hold an alias or an unknown loaded code
    QString equipment;
    QString description;
    std::optional<QByteArray> newPhotoData; // the prepared JPEG of a new photo
    bool keepExisting = true;               // the stored photo stays on the server
    bool busy = false;
    std::optional<QString> errorMessage;
    bool uploading = false;                // a save is on its way
    std::optional<int> uploadPermille;     // its progress, once the size is known
};

// Blanks and tabs trimmed from both ends; line breaks stay.
QString trimBlanks(const QString& text);

// Create mode: a non-empty initial group, exactly as given. Edit mode: the exercise's values
// (equipmentText only, never equipmentName), CHEST for a missing group, keepExisting from
// whether a stored photo path exists.
void fillCustomExerciseForm(CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise,
                            const std::optional<QString>& initialMuscleGroup);

// The picker row the muscle text marks: its selectable code, or the text itself (which may
// match no row).
QString shownMuscleCode(const QString& muscle);

bool canSaveCustomExercise(const CustomExerciseFormState& state);

// The user changed something since the form was filled (`filled`): a value typed or picked, or
// the photo chosen or removed. Typing a value back to what it was is no change.
bool customExerciseFormChanged(const CustomExerciseFormState& state, const CustomExerciseFormState& filled);

// A new photo, or (edit mode) a stored photo path that is kept.
bool customExerciseHasPhoto(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise);

// The values sent: name and equipment trimmed of blanks and tabs, the description as typed.
CustomExerciseFields customExerciseFields(const CustomExerciseFormState& state);
// Edit mode: the stored photo goes when the user removed it and chose no new one.
bool customExerciseRemovesPhoto(const CustomExerciseFormState& state, const LibraryExercise& exercise);

// The multipart save: custom_exercise_create, or custom_exercise_update in edit mode.
using CustomExerciseSave = CustomExerciseUpload;
CustomExerciseSave customExerciseSave(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise);

// The text a failed save shows: the time-out text for a transfer that timed out, the
// error's own text otherwise.
QString customExerciseSaveFailureText(const UploadError& error);

} // namespace ztl
