#include "progress/charts_module.h"

#include "platform/modules.h"

namespace ztl {

ChartsModule* chartsModule()
{
    static ChartsModule* const module = qobject_cast<ChartsModule*>(loadModule(ZTL_CHARTS_MODULE_NAME, ZTL_CHARTS_MODULE_PATH));
    return module;
}

} // namespace ztl
