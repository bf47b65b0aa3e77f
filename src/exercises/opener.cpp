/*
 * Makes a call's context object, falling back to the screen once the opener's context is
 * destroyed.
 */
#include "exercises/opener.h"

namespace ztl {

QObject* Opener::newCallContext(QObject* screen) const
{
    return new QObject(context ? context.data() : screen);
}

} // namespace ztl
