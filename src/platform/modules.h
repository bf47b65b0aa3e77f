#pragma once

#include <QObject>
#include <QStringList>

namespace ztl {

// Where a plugin module of the application is looked for, in order. An installed program finds
// its modules in its private folder, at the same place relative to the program wherever it was
// installed; a program of the build tree (the application, tests, benchmarks) where the build
// put them. An installed program never reads the build folder.
QStringList modulePlaces(const char* fileName, const char* buildPath);

// Loads a plugin module of the application (the camera, the sound) the first time it is
// needed, from the first of its places that loads. Its root object, or nullptr (with a warning
// naming the module).
QObject* loadModule(const char* fileName, const char* buildPath);

} // namespace ztl
