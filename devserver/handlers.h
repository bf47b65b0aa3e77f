#pragma once

#include "devserver.h"

#include <QJsonObject>

namespace ztl::dev {

// Each group of operations registers itself from its own handlers_*.cpp; a new group adds its
// function here and one line to registerBuiltinHandlers (handlers.cpp).
void registerBuiltinHandlers(DevServer& server);
void registerAuthHandlers(DevServer& server);
void registerAppHandlers(DevServer& server);
void registerExerciseHandlers(DevServer& server);

// Sample texts name the server's own address as "{base}" ("http://host:port") and its host as
// "{host}", since the port is known only once the server listens.
QJsonObject expandPlaceholders(const QJsonObject& object, const RequestContext& ctx);

} // namespace ztl::dev
