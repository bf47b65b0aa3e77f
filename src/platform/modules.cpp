/*
 * Finds and loads the application's plugin modules: modulePlaces picks the path by where the
 * program runs, and loadModule tries it.
 */
#include "platform/modules.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace ztl {

QStringList modulePlaces(const char* fileName, const char* buildPath)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString buildRoot = QStringLiteral(ZTL_BUILD_ROOT "/");
    // The trailing slash in the root keeps a sibling such as "build-old" from matching "build".
    if (programDir.startsWith(buildRoot))
        return {QString::fromUtf8(buildPath)};
    return {programDir + QStringLiteral("/" ZTL_MODULE_DIR_FROM_PROGRAM "/") + QLatin1StringView(fileName)};
}

QObject* loadModule(const char* fileName, const char* buildPath)
{
    const QStringList places = modulePlaces(fileName, buildPath);
    for (const QString& place : places) {
        QPluginLoader loader(place);
        // The loader's destructor does not unload the plugin, so the root object outlives it.
        if (QObject* root = loader.instance())
            return root;
    }
    qWarning("The module %s could not be loaded from %s", fileName, qPrintable(places.join(u", ")));
    return nullptr;
}

} // namespace ztl
