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
};
std::shared_ptr<PlannedWorkouts> registerPlanningHandlers(DevServer& server);
void registerExecutionHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts);
void registerWorkoutsHandlers(DevServer& server);

} // namespace ztl::dev
