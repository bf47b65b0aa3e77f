#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/progress.h"
#include "models/progress_advanced.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

// The web operations of progress and measurements (the exercise library's list is the
// exercises subsystem's exercisesList).
namespace ztl::progress {

using ztl::Done;
using ztl::Sent;

// GET progress_data: the signed-in user's charts, records, measurements and exercise history.
void progressData(APIClient& api, QObject* context, Done<ProgressData> done);

// GET progress_advanced: the analytics; any defect of the reply is "Răspuns invalid de la server.".
void progressAdvanced(APIClient& api, QObject* context, Done<AdvancedProgress> done);

// What my_measurements_add saves: every value already read (0 for a field that did not read),
// the day, and for a change the entry it replaces.
struct MeasurementSave {
    enum class Kind { Add, ChangeWeight, ChangeBody };
    Kind kind = Kind::Add;
    qint64 editID = 0; // the entry changed; unused when adding
    std::optional<qint64> clientID;
    QDate measuredAt;
    double weight = 0;
    double bodyFat = 0;
    double chest = 0;
    double waist = 0;
    double hips = 0;
    double leftArm = 0;
    double rightArm = 0;
    double leftThigh = 0;
    double rightThigh = 0;
    double neck = 0;
};

// The body of my_measurements_add: the ten value keys always present as numbers, "measured_at"
// as the local day in Gregorian ASCII digits, "client_id" for a client, "edit_id" and "type"
// for a change (a body change sends "weight" 0).
QJsonObject measurementsAddBody(const MeasurementSave& save);
void myMeasurementsAdd(APIClient& api, const MeasurementSave& save, QObject* context, Done<Sent> done);

enum class MeasurementKind { Weight, Body };
// POST my_measurements_delete {"id": id, "type": "weight" | "body"} and, for a client's entry,
// "client_id"; the reply is not read.
QJsonObject measurementsDeleteBody(qint64 id, MeasurementKind kind, std::optional<qint64> clientID = std::nullopt);
void myMeasurementsDelete(APIClient& api, qint64 id, MeasurementKind kind, QObject* context, Done<Sent> done);
void myMeasurementsDelete(APIClient& api, qint64 id, MeasurementKind kind, std::optional<qint64> clientID,
                          QObject* context, Done<Sent> done);

} // namespace ztl::progress
