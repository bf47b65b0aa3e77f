#include "services/sound_module.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QStringList>

namespace ztl {

SoundModule* soundModule()
{
    // Next to the program when installed there, else where the build put it.
    static SoundModule* const module = []() -> SoundModule* {
        const QStringList places{QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(ZTL_SOUND_MODULE_NAME),
                                 QString::fromUtf8(ZTL_SOUND_MODULE_PATH)};
        for (const QString& place : places) {
            QPluginLoader loader(place);
            if (auto* found = qobject_cast<SoundModule*>(loader.instance()))
                return found;
        }
        qWarning("The sound module could not be loaded from %s", ZTL_SOUND_MODULE_PATH);
        return nullptr;
    }();
    return module;
}

} // namespace ztl
