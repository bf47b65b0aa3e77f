/*
 * Builds web service requests from typed arguments and turns the replies into either nothing or a
 * text to show. The two JSON changes share one path: changeOutcome folds a failed call and a
 * refusal found by the operation's reader into a single ChangeResult. Creates and updates take
 * another: a form builder fills a CustomExerciseUpload, postUpload sends it, and the caller's
 * callback gets the client's result with no reader in between. No state is kept here between
 * calls.
 */
#include "exercises/exercise_operations.h"

#include "core/interface_language.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The refusal flag of a change reply. The service writes its flags as booleans, numbers or
// texts; `texts` says whether "0" and "false" count.
bool refused(const QJsonObject& reply, bool texts)
{
    const QJsonValue success = reply.value("success"_L1);
    if (success.isBool())
        return !success.toBool();
    if (success.isDouble())
        return success.toDouble() == 0;
    // The match is exact: with `texts` set, "0" and "false" refuse, while "False" and "" do not. A
    // missing or null `success` also ends here and is no refusal.
    return texts && success.isString() && (success.toString() == "0"_L1 || success.toString() == "false"_L1);
}

// A transport or status failure as the alert text; a 200 body through the operation's reader.
ChangeResult changeOutcome(const Result<QByteArray>& reply, std::optional<QString> (*reader)(const QByteArray&))
{
    if (!reply)
        return std::unexpected(reply.error().errorDescription());
    // A reader returns the failure text, so an empty optional means success. It runs only once the
    // check above has shown that there is a body to read.
    if (auto failure = reader(*reply))
        return std::unexpected(std::move(*failure));
    return {};
}

void postUpload(APIClient& api, const CustomExerciseUpload& upload, QObject* context, APIClient::UploadDone done,
                APIClient::UploadProgress progress)
{
    // Without a photo, fileField and fileData are both empty here, while fileName and mediaType
    // still carry their defaults.
    api.postMultipart(upload.action, upload.fields, upload.fileField, upload.fileData, upload.fileName,
                      upload.mediaType, context, std::move(done), std::move(progress));
}

// Shared by create and update, so both send the same names. Empty values are sent as empty fields,
// not left out.
QueryItems formFields(const CustomExerciseFields& fields)
{
    return {
        {u"name"_s, fields.name},
        {u"muscle_group"_s, fields.muscleGroup},
        {u"equipment"_s, fields.equipment},
        {u"description"_s, fields.description},
    };
}

// Sets the field name and the data together or leaves both empty. What counts is whether the
// optional holds a value: an empty byte array inside it is still attached.
void attachPhoto(CustomExerciseUpload& upload, const std::optional<QByteArray>& photo)
{
    if (!photo)
        return;
    upload.fileField = u"photo"_s;
    upload.fileData = photo;
}

} // namespace

void exerciseFavoriteToggle(APIClient& api, qint64 exerciseId, QObject* context, ChangeDone done)
{
    // The body names the exercise but not the wanted state, so two calls ask for two flips.
    api.request(Method::Post, u"exercise_favorite_toggle"_s, {},
                QJsonObject{{u"exercise_id"_s, QString::number(exerciseId)}}, context,
                [done = std::move(done)](Result<QByteArray> reply) { done(changeOutcome(reply, favoriteToggleFailure)); });
}

std::optional<QString> favoriteToggleFailure(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A body that is not JSON parses to a null document and so counts as success here, unlike in
    // customExerciseDeleteFailure. Text flags are not looked at: {"success":"false"} passes,
    // {"success":0} does not.
    if (!doc.isObject() || !refused(doc.object(), false))
        return std::nullopt;
    // toString() gives an empty string when `error` is missing or not a string, which selects the
    // general message.
    const QString message = doc.object().value("error"_L1).toString();
    return message.isEmpty() ? localized(u"Operația nu a reușit."_s) : message;
}

QJsonObject customExerciseDeleteBody(qint64 id, IdEncoding encoding)
{
    // For id 42 this gives {"id":"42"}, the other branch {"id":42}.
    if (encoding == IdEncoding::Text)
        return {{u"id"_s, QString::number(id)}};
    return {{u"id"_s, id}};
}

void customExerciseDelete(APIClient& api, qint64 id, IdEncoding encoding, QObject* context, ChangeDone done)
{
    api.request(Method::Post, u"custom_exercise_delete"_s, {}, customExerciseDeleteBody(id, encoding), context,
                [done = std::move(done)](Result<QByteArray> reply) {
                    done(changeOutcome(reply, customExerciseDeleteFailure));
                });
}

std::optional<QString> customExerciseDeleteFailure(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return APIError::server(QString::fromUtf16(errorText::invalidServerReply)).errorDescription();
    const QJsonObject o = doc.object();
    if (!refused(o, true))
        return std::nullopt;
    // A refusal: the service's own words when it gives them.
    for (const auto key : {"error"_L1, "message"_L1}) {
        // `error` goes before `message`, and blank text is passed over: with "error":" " and
        // "message":"In use" the second one is taken. Trimming only decides whether there is text;
        // the words themselves go on untrimmed.
        const QString text = o.value(key).toString();
        if (!text.trimmed().isEmpty())
            return APIError::server(text).errorDescription();
    }
    return APIError::server(localized(u"Exercițiul nu a putut fi șters."_s)).errorDescription();
}

CustomExerciseUpload customExerciseCreateForm(const CustomExerciseFields& fields, const std::optional<QByteArray>& photo)
{
    CustomExerciseUpload upload;
    upload.action = u"custom_exercise_create"_s;
    upload.fields = formFields(fields);
    attachPhoto(upload, photo);
    return upload;
}

CustomExerciseUpload customExerciseUpdateForm(qint64 id, const CustomExerciseFields& fields, bool removePhoto,
                                              const std::optional<QByteArray>& photo)
{
    CustomExerciseUpload upload;
    upload.action = u"custom_exercise_update"_s;
    upload.fields = formFields(fields);
    upload.fields.append({u"id"_s, QString::number(id)});
    // The flag is left out altogether when false. It does not exclude a new photo: with both
    // given, the form carries the flag and the file.
    if (removePhoto)
        upload.fields.append({u"remove_photo"_s, u"1"_s});
    attachPhoto(upload, photo);
    return upload;
}

void customExerciseCreate(APIClient& api, const CustomExerciseFields& fields, const std::optional<QByteArray>& photo,
                          QObject* context, APIClient::UploadDone done, APIClient::UploadProgress progress)
{
    postUpload(api, customExerciseCreateForm(fields, photo), context, std::move(done), std::move(progress));
}

void customExerciseUpdate(APIClient& api, qint64 id, const CustomExerciseFields& fields, bool removePhoto,
                          const std::optional<QByteArray>& photo, QObject* context, APIClient::UploadDone done,
                          APIClient::UploadProgress progress)
{
    postUpload(api, customExerciseUpdateForm(id, fields, removePhoto, photo), context, std::move(done),
               std::move(progress));
}

} // namespace ztl
