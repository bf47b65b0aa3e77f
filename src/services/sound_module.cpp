/*
 * Loads the sound plugin once; a failed load stays null and is never retried.
 */
#include "services/sound_module.h"

#include "platform/modules.h"

namespace ztl {

SoundModule* soundModule()
{
    static SoundModule* const module = qobject_cast<SoundModule*>(loadModule(ZTL_SOUND_MODULE_NAME, ZTL_SOUND_MODULE_PATH));
    return module;
}

} // namespace ztl
