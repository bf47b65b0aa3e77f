#pragma once

#include "devserver.h"

#include <memory>

namespace ztl::dev {

// One function per subsystem, each in its own handlers_<subsystem>.cpp, called by the DevServer
// constructor (see README.md).
void registerAuthHandlers(DevServer& server);
void registerAppHandlers(DevServer& server);
void registerExerciseHandlers(DevServer& server);
// Planning's stored workouts as the session handlers reach them.
class PlannedWorkouts {
public:
    virtual ~PlannedWorkouts() = default;
    // The workout as workout_get sends it, when the request may see it.
    virtual std::optional<QJsonObject> visibleWorkout(const RequestContext& ctx, qint64 id) = 0;
    // Sets these stored fields of the workout (a finished session: status, times, volume).
    virtual void updateWorkout(qint64 id, const QJsonObject& fields) = 0;
    // Stores a new workout with these fields; its id.
    virtual qint64 addWorkout(const QJsonObject& fields) = 0;
};
std::shared_ptr<PlannedWorkouts> registerPlanningHandlers(DevServer& server);
// Execution's sessions as the free workout's handlers reach them.
class SessionStore {
public:
    virtual ~SessionStore() = default;
    // Opens a new session of the workout (as session_start does); its id.
    virtual qint64 openNewSession(const QJsonObject& workout) = 0;
    // The stored session record, edited in place; null when there is none.
    virtual QJsonObject* session(qint64 sessionId) = 0;
    // A session exercise made from a workout line, with its pending sets.
    virtual QJsonObject sessionExercise(const QJsonObject& line) = 0;
    // The finished sessions of one client (a profile id), oldest first.
    virtual QList<QJsonObject> finishedSessions(qint64 clientId) const = 0;
};
std::shared_ptr<SessionStore> registerExecutionHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts);
void registerFreeHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts, std::shared_ptr<SessionStore> sessions);
void registerWorkoutsHandlers(DevServer& server);
// Progress figures are computed from the sample history and the sessions finished since.
void registerProgressHandlers(DevServer& server, std::shared_ptr<SessionStore> sessions);
// The dashboard is built from the workouts and progress that the other handlers answer.
void registerHomeHandlers(DevServer& server);

} // namespace ztl::dev
