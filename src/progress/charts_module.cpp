#include "progress/charts_module.h"

#include "platform/modules.h"

#include <QLibrary>
#include <QThreadPool>

#include <atomic>

namespace ztl {

ChartsModule* chartsModule()
{
    static ChartsModule* const module = qobject_cast<ChartsModule*>(loadModule(ZTL_CHARTS_MODULE_NAME, ZTL_CHARTS_MODULE_PATH));
    return module;
}

void preloadChartsModule()
{
    static std::atomic_bool started = false;
    if (started.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        // Loaded and left loaded: the plugin loader's own load then only counts a reference.
        for (const QString& place : modulePlaces(ZTL_CHARTS_MODULE_NAME, ZTL_CHARTS_MODULE_PATH)) {
            QLibrary library(place);
            if (library.load())
                return;
        }
    });
}

} // namespace ztl
