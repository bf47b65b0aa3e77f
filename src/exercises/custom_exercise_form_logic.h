#pragma once

#include "api/api_client.h"
#include "models/library_exercise.h"

#include <QByteArray>
#include <QJsonObject>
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

// A new photo, or (edit mode) a stored photo path that is kept.
bool customExerciseHasPhoto(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise);

// The multipart save: operation, text fields, and the file part when there is a new photo.
struct CustomExerciseSave {
    QString action;
    QueryItems fields;
    std::optional<QString> fileField;
    std::optional<QByteArray> fileData;
    QString fileName = QStringLiteral("photo.jpg");
    QString mediaType = QStringLiteral("image/jpeg");
};
CustomExerciseSave customExerciseSave(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise);

// {"id": "<decimal>"}: the form sends the id as text.
QJsonObject customExerciseDeleteBody(const LibraryExercise& exercise);

// A 200 reply to the delete: a JSON object whose `success` is not false is a success
// (nothing); anything else gives the text to show.
std::optional<QString> customExerciseDeleteFailure(const QByteArray& reply);

// The text a failed save shows: the time-out text for a transfer that timed out, the
// error's own text otherwise.
QString customExerciseSaveFailureText(const UploadError& error);

} // namespace ztl
