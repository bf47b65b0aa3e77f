#pragma once

#include "devserver.h"

namespace ztl::dev {

// One function per subsystem, each in its own handlers_<subsystem>.cpp, called by the DevServer
// constructor (see README.md).
void registerAuthHandlers(DevServer& server);
void registerAppHandlers(DevServer& server);
void registerExerciseHandlers(DevServer& server);
void registerPlanningHandlers(DevServer& server);

} // namespace ztl::dev
