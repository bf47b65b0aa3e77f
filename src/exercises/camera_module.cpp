#include "exercises/camera_module.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QStringList>

namespace ztl {

CameraModule* cameraModule()
{
    // Next to the program when installed there, else where the build put it.
    static CameraModule* const module = []() -> CameraModule* {
        const QStringList places{QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(ZTL_CAMERA_MODULE_NAME),
                                 QString::fromUtf8(ZTL_CAMERA_MODULE_PATH)};
        for (const QString& place : places) {
            QPluginLoader loader(place);
            if (auto* found = qobject_cast<CameraModule*>(loader.instance()))
                return found;
        }
        qWarning("The camera module could not be loaded from %s", ZTL_CAMERA_MODULE_PATH);
        return nullptr;
    }();
    return module;
}

} // namespace ztl
