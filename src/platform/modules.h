#pragma once

#include <QObject>

namespace ztl {

// Loads a plugin module of the application (the camera, the sound) the first time it is
// needed: next to the program when installed there, else where the build put it. The root
// object of the first that loads, or nullptr (with a warning naming the module).
QObject* loadModule(const char* fileName, const char* buildPath);

} // namespace ztl
