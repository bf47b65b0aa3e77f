#include "exercises/custom_exercise_form_logic.h"

#include "core/interface_language.h"
#include "core/muscle_codes.h"

#include <QJsonDocument>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace ztl {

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
    return MuscleCode::normalize(muscle).value_or(muscle);
}

bool canSaveCustomExercise(const CustomExerciseFormState& state)
{
    return !state.busy && !trimBlanks(state.name).isEmpty();
}

bool customExerciseHasPhoto(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise)
{
    return state.newPhotoData || (exercise && exercise->imageURL && state.keepExisting);
}

CustomExerciseSave customExerciseSave(const CustomExerciseFormState& state, const std::optional<LibraryExercise>& exercise)
{
    CustomExerciseSave save;
    save.action = exercise ? u"custom_exercise_update"_s : u"custom_exercise_create"_s;
    save.fields = {
        {u"name"_s, trimBlanks(state.name)},
        {u"muscle_group"_s, state.muscle},
        {u"equipment"_s, trimBlanks(state.equipment)},
        {u"description"_s, state.description},
    };
    if (exercise) {
        save.fields.append({u"id"_s, QString::number(exercise->id)});
        if (exercise->imageURL && !state.keepExisting && !state.newPhotoData)
            save.fields.append({u"remove_photo"_s, u"1"_s});
    }
    if (state.newPhotoData) {
        save.fileField = u"photo"_s;
        save.fileData = state.newPhotoData;
    }
    return save;
}

QJsonObject customExerciseDeleteBody(const LibraryExercise& exercise)
{
    return {{u"id"_s, QString::number(exercise.id)}};
}

std::optional<QString> customExerciseDeleteFailure(const QByteArray& reply)
{
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isObject())
        return APIError::server(QString::fromUtf16(errorText::invalidServerReply)).errorDescription();
    const QJsonObject object = doc.object();
    const QJsonValue success = object.value(u"success"_s);
    // The service writes its flags as booleans, numbers or texts.
    const bool failed = (success.isBool() && !success.toBool()) || (success.isDouble() && success.toDouble() == 0)
                        || (success.isString() && (success.toString() == u"0" || success.toString() == u"false"));
    if (!failed)
        return std::nullopt;
    const QString message = object.value(u"error"_s).toString();
    return APIError::server(message.isEmpty() ? localized(u"Exercițiul nu a putut fi șters."_s) : message)
        .errorDescription();
}

QString customExerciseSaveFailureText(const UploadError& error)
{
    if (const auto* transport = std::get_if<TransportError>(&error)) {
        if (transport->timedOut)
            return localized(u"Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou."_s);
        return APIError::network(transport->description).errorDescription();
    }
    return std::get<APIError>(error).errorDescription();
}

} // namespace ztl
