/*
 * Sends the progress and measurement requests; each function names its operation and hands
 * `context` and `done` on to the API call. The two reads pass no parameters and expect a typed
 * reply, while adding and deleting first build their JSON in separate functions that depend only
 * on their arguments.
 */
#include "progress/progress_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::progress {

void progressData(APIClient& api, QObject* context, Done<ProgressData> done)
{
    api.get<ProgressData>(u"progress_data"_s, {}, context, std::move(done));
}

void progressAdvanced(APIClient& api, QObject* context, Done<AdvancedProgress> done)
{
    api.get<AdvancedProgress>(u"progress_advanced"_s, {}, context, std::move(done));
}

QJsonObject measurementsAddBody(const MeasurementSave& s)
{
    using Kind = MeasurementSave::Kind;
    // With s.weight at 82.5, a body change still sends 0, while an add or a weight change sends
    // 82.5. The other nine values go out as they stand for each kind, zeros included. An invalid
    // measuredAt becomes an empty string.
    QJsonObject body{
        {u"weight"_s, s.kind == Kind::ChangeBody ? QJsonValue(0) : QJsonValue(s.weight)},
        {u"body_fat"_s, s.bodyFat},
        {u"chest"_s, s.chest},
        {u"waist"_s, s.waist},
        {u"hips"_s, s.hips},
        {u"left_arm"_s, s.leftArm},
        {u"right_arm"_s, s.rightArm},
        {u"left_thigh"_s, s.leftThigh},
        {u"right_thigh"_s, s.rightThigh},
        {u"neck"_s, s.neck},
        // QDate writes the proleptic Gregorian day in ASCII digits whatever the locale.
        {u"measured_at"_s, s.measuredAt.toString(u"yyyy-MM-dd")},
    };
    // Without a client the key is absent, not null.
    if (s.clientID)
        body.insert(u"client_id"_s, *s.clientID);
    // An add carries neither key, so an editID left set on it has no effect.
    if (s.kind != Kind::Add) {
        body.insert(u"edit_id"_s, s.editID);
        body.insert(u"type"_s, s.kind == Kind::ChangeWeight ? u"weight"_s : u"body"_s);
    }
    return body;
}

void myMeasurementsAdd(APIClient& api, const MeasurementSave& save, QObject* context, Done<Sent> done)
{
    postUnread(api, u"my_measurements_add"_s, measurementsAddBody(save), context, std::move(done));
}

QJsonObject measurementsDeleteBody(qint64 id, MeasurementKind kind, std::optional<qint64> clientID)
{
    QJsonObject body{{u"id"_s, id}, {u"type"_s, kind == MeasurementKind::Weight ? u"weight"_s : u"body"_s}};
    if (clientID)
        body.insert(u"client_id"_s, *clientID);
    return body;
}

void myMeasurementsDelete(APIClient& api, qint64 id, MeasurementKind kind, QObject* context, Done<Sent> done)
{
    // The empty client id keeps "client_id" out of the body.
    myMeasurementsDelete(api, id, kind, std::nullopt, context, std::move(done));
}

void myMeasurementsDelete(APIClient& api, qint64 id, MeasurementKind kind, std::optional<qint64> clientID,
                          QObject* context, Done<Sent> done)
{
    postUnread(api, u"my_measurements_delete"_s, measurementsDeleteBody(id, kind, clientID), context, std::move(done));
}

} // namespace ztl::progress
