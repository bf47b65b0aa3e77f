/*
 * Decides, from plain values alone, what the form starts with, whether it changed, whether it can
 * be saved and what is sent. The controller and the view both ask here, so that buttons and
 * requests follow the same rules. The photo depends on three facts read together: new photo data,
 * the keepExisting flag and the exercise's stored path, where a new photo wins over the stored
 * one.
 */
#include "exercises/custom_exercise_form_logic.h"

#include "core/interface_language.h"
#include "core/muscle_codes.h"


using namespace Qt::StringLiterals;

namespace ztl {

// Moves two indexes inward and copies what lies between. A tab, a space, "Squat", a space and a
// line break give "Squat", the space and the line break, as the end scan stops at the break. Text
// of blanks alone gives an empty string.
QString trimBlanks(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

void fillCustomExerciseForm(CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise,
                            const std::optional<QString>& initialMuscleGroup)
{
    if (!exercise) {
        // Without a usable group the state keeps its default muscle.
        if (initialMuscleGroup && !initialMuscleGroup->isEmpty())
            state.muscle = *initialMuscleGroup;
        return;
    }
    state.name = exercise->name.value_or(QString());
    state.muscle = exercise->muscleGroup.value_or(u"CHEST"_s);
    state.equipment = exercise->equipmentText.value_or(QString());
    state.description = exercise->description.value_or(QString());
    state.keepExisting = exercise->imageURL.has_value();
}

QString shownMuscleCode(const QString& muscle)
{
    // A text that is no known code comes back unchanged, and the picker then finds no row for it.
    return MuscleCode::normalize(muscle).value_or(muscle);
}

bool customExerciseFormChanged(const CustomExerciseFormState& state, const CustomExerciseFormState& filled)
{
    // Busy, error and upload progress are left out: they change without any edit by the user.
    return state.name != filled.name || state.muscle != filled.muscle || state.equipment != filled.equipment
           || state.description != filled.description || state.newPhotoData != filled.newPhotoData
           || state.keepExisting != filled.keepExisting;
}

bool canSaveCustomExercise(const CustomExerciseFormState& state)
{
    return !state.busy && !trimBlanks(state.name).isEmpty();
}

bool customExerciseHasPhoto(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise)
{
    return state.newPhotoData || (exercise && exercise->imageURL && state.keepExisting);
}

CustomExerciseFields customExerciseFields(const CustomExerciseFormState& state)
{
    // The muscle goes out as held in the state, so a loaded alias that was not touched is sent
    // back as it came.
    return {trimBlanks(state.name), state.muscle, trimBlanks(state.equipment), state.description};
}

bool customExerciseRemovesPhoto(const CustomExerciseFormState& state, const LibraryExercise& exercise)
{
    // False for an exercise that had no stored photo, and false again once a new photo follows a
    // removal.
    return exercise.imageURL && !state.keepExisting && !state.newPhotoData;
}

CustomExerciseSave customExerciseSave(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise)
{
    const CustomExerciseFields fields = customExerciseFields(state);
    // Create mode has no stored photo, so it needs no removal flag.
    if (!exercise)
        return customExerciseCreateForm(fields, state.newPhotoData);
    return customExerciseUpdateForm(exercise->id, fields, customExerciseRemovesPhoto(state, *exercise),
                                    state.newPhotoData);
}

QString customExerciseSaveFailureText(const UploadError& error)
{
    if (const auto* transport = std::get_if<TransportError>(&error)) {
        if (transport->timedOut)
            return APIError::timedOut(transport->description).errorDescription();
        return APIError::network(transport->description).errorDescription();
    }
    // What is not a transport failure is read as an APIError.
    return std::get<APIError>(error).errorDescription();
}

} // namespace ztl
