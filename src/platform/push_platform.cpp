#include "platform/push_platform.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
std::atomic<PushPlatform*> g_installed{nullptr};
} // namespace

PushPlatform& PushPlatform::shared()
{
    if (PushPlatform* installed = g_installed.load())
        return *installed;
    static PushPlatform* linuxPlatform = [] {
        auto* platform = new LinuxPushPlatform;
        if (QCoreApplication* app = QCoreApplication::instance())
            platform->moveToThread(app->thread());
        return platform;
    }();
    return *linuxPlatform;
}

void PushPlatform::setShared(PushPlatform* platform)
{
    g_installed = platform;
}

QString LinuxPushPlatform::unavailableDescription()
{
    // A platform error description (kept for diagnosis, never shown), as the original
    // platform reports a device without a push service.
    return u"remote notifications are not supported on this desktop (no push service on Linux)"_s;
}

void LinuxPushPlatform::registerForRemoteNotifications()
{
    // Later, as a real outcome would be: the caller is not re-entered.
    QTimer::singleShot(0, this, [this] { emit registrationFailed(unavailableDescription()); });
}

} // namespace ztl
