#pragma once

#include "api/api_client.h"
#include "models/library_exercise.h"
#include "services/exercise_library.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

// The web operations of the exercise library: each function owns its action name, builds its
// query or body from typed arguments and reads the reply with the one reader of that
// operation. Every screen that sends an operation goes through here.
namespace ztl {

// The outcome of a change (favourite, delete): nothing, or the text to show.
using ChangeResult = std::expected<void, QString>;
using ChangeDone = std::function<void(ChangeResult)>;
// exercisesList (GET exercises_list) lives with the shared copy of the library it fills.

// POST exercise_favorite_toggle {"exercise_id": "<decimal>"}: the server flips its own flag.
void exerciseFavoriteToggle(APIClient& api, qint64 exerciseId, QObject* context, ChangeDone done);
// Any 200 reply is a success unless it is a JSON object whose `success` is false (or 0); the
// refusal shows the reply's `error` text.
std::optional<QString> favoriteToggleFailure(const QByteArray& body);

// How a screen writes the id of custom_exercise_delete: the library lists send a JSON number,
// the personal exercise form a decimal text.
enum class IdEncoding { Number, Text };

// POST custom_exercise_delete {"id": id}.
void customExerciseDelete(APIClient& api, qint64 id, IdEncoding encoding, QObject* context, ChangeDone done);
QJsonObject customExerciseDeleteBody(qint64 id, IdEncoding encoding);
// A 200 reply must be a JSON object; one whose `success` is false (false, 0, "0", "false") is a
// refusal, shown with its `error` or `message` text when it has one. Anything else succeeds.
std::optional<QString> customExerciseDeleteFailure(const QByteArray& body);

// The values of a personal exercise as the form sends them.
struct CustomExerciseFields {
    QString name;
    QString muscleGroup;
    QString equipment;
    QString description;
};

// The multipart form of a create or an update: the text fields and the optional photo part.
struct CustomExerciseUpload {
    QString action;
    QueryItems fields;
    std::optional<QString> fileField;
    std::optional<QByteArray> fileData;
    QString fileName = QStringLiteral("photo.jpg");
    QString mediaType = QStringLiteral("image/jpeg");
};
CustomExerciseUpload customExerciseCreateForm(const CustomExerciseFields& fields, const std::optional<QByteArray>& photo);
CustomExerciseUpload customExerciseUpdateForm(qint64 id, const CustomExerciseFields& fields, bool removePhoto,
                                              const std::optional<QByteArray>& photo);

// Multipart POST custom_exercise_create / custom_exercise_update; any 2xx is a success and the
// body is not read. A transport failure comes back unconverted (the form tells a time-out apart).
void customExerciseCreate(APIClient& api, const CustomExerciseFields& fields, const std::optional<QByteArray>& photo,
                          QObject* context, APIClient::UploadDone done, APIClient::UploadProgress progress = {});
void customExerciseUpdate(APIClient& api, qint64 id, const CustomExerciseFields& fields, bool removePhoto,
                          const std::optional<QByteArray>& photo, QObject* context, APIClient::UploadDone done,
                          APIClient::UploadProgress progress = {});

} // namespace ztl
