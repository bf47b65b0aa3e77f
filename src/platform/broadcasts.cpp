/*
 * Holds the one process-wide broadcaster, constructed on the first call to shared().
 */
#include "platform/broadcasts.h"

namespace ztl {

Broadcasts& Broadcasts::shared()
{
    static Broadcasts instance;
    return instance;
}

} // namespace ztl
