#include "platform/modules.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QStringList>

namespace ztl {

QObject* loadModule(const char* fileName, const char* buildPath)
{
    const QStringList places{QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(fileName),
                             QString::fromUtf8(buildPath)};
    for (const QString& place : places) {
        QPluginLoader loader(place);
        if (QObject* root = loader.instance())
            return root;
    }
    qWarning("The module %s could not be loaded from %s", fileName, buildPath);
    return nullptr;
}

} // namespace ztl
