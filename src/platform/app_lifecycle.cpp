/*
 * Holds an active flag that is set by hand and signals only when it flips, after storing it, so
 * slots that read isActive() see the new value.
 */
#include "platform/app_lifecycle.h"

namespace ztl {

FakeAppLifecycle::FakeAppLifecycle(bool active, QObject* parent) : AppLifecycle(parent), m_active(active) {}

void FakeAppLifecycle::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        emit becameActive();
    else
        emit becameInactive();
}

void FakeAppLifecycle::returnToForeground()
{
    // Silent when already inactive; then only becameActive is emitted.
    setActive(false);
    setActive(true);
}

} // namespace ztl
