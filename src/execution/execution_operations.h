#pragma once

#include "core/text.h"

#include "api/api_client.h"
#include "api/operations.h"
#include "models/session.h"
#include "models/shared_workouts.h"
#include "models/workout.h"
#include "session/session_logic.h"

#include <functional>
#include <variant>

// The web operations of a workout session, one typed function each. Coach Mode adds
// `coach_client_id` (absent, never null, outside it) to every operation but rest_log.
namespace ztl::execution {

using ztl::Done;
using ztl::Sent;

void sessionStart(APIClient& api, qint64 workoutID, std::optional<qint64> coachClientID, QObject* context,
                  Done<SessionStartResponse> done);
void sessionGet(APIClient& api, qint64 workoutID, std::optional<qint64> coachClientID, QObject* context,
                Done<PreparedSession> done);

// What a tick sends: the set, and the reps and weight when known.
struct SetCompletion {
    qint64 setID = 0;
    std::optional<qint64> reps;
    std::optional<double> weight;
};
QJsonObject setCompleteBody(const SetCompletion& completion, std::optional<qint64> coachClientID);
void setComplete(APIClient& api, const SetCompletion& completion, std::optional<qint64> coachClientID,
                 QObject* context, Done<Sent> done);
void setUncomplete(APIClient& api, qint64 setID, std::optional<qint64> coachClientID, QObject* context,
                   Done<Sent> done);
// A fresh random id in upper-case canonical form (8-4-4-4-12 hexadecimal digits).
QString newRestID();
void restLog(APIClient& api, qint64 sessionID, int seconds, const QString& restID, QObject* context, Done<Sent> done);
void sessionComplete(APIClient& api, qint64 sessionID, std::optional<qint64> coachClientID, QObject* context,
                     Done<SessionCompleteResponse> done);

// The joint workouts (SharedOverview) the execution screen and the workouts hub look into, read
// from partners::sharedOverview.
using ztl::SharedItem;
using ztl::SharedOverview;

// The reps and weight a tick sends, from the typed texts and the set's targets. Typed reps are
// an integer with an optional sign and nothing else; a typed weight may use "," and blanks
// around it (spaces and tabs in guided execution, every space separator in the free workout);
// only finite numbers count.
SetCompletion completionFor(const SetResult& set, const std::optional<QString>& typedReps,
                            const std::optional<QString>& typedWeight, Blanks blanks = Blanks::SpacesAndTabs);

} // namespace ztl::execution
