/*
 * Loads the camera module once and keeps the result, even a null one.
 */
#include "exercises/camera_module.h"

#include "platform/modules.h"

namespace ztl {

CameraModule* cameraModule()
{
    static CameraModule* const module = qobject_cast<CameraModule*>(loadModule(ZTL_CAMERA_MODULE_NAME, ZTL_CAMERA_MODULE_PATH));
    return module;
}

} // namespace ztl
