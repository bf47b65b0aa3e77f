#pragma once

#include "api/api_client.h"
#include "api/auth_store.h"
#include "platform/broadcasts.h"
#include "platform/health_kit_manager.h"
#include "platform_gui/desktop_notifications.h"
#include "platform_gui/local_notifications.h"
#include "services/exercise_library.h"
#include "services/rest_beep.h"
#include "services/rest_timer.h"
#include "services/services.h"
#include "services/workout_detail_cache.h"
#include "ui/image_cache.h"
#include "ui/navigator.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ztl {

// Owns the application-wide objects and hands them out as one Services. The application and
// the test fixture build the same graph; only what differs (where preferences and secrets
// live, the disk cache, the process-wide objects the application shares) is chosen by the
// caller. While the graph lives, the interface language reads its preferences and image views
// built without a cache use its cache.
class ServiceGraph {
public:
    struct Options {
        // Pictures and other cacheable replies are kept here (none in tests).
        std::optional<QString> diskCacheDirectory;
        qint64 diskCacheBytes = 150'000'000;
        // Folders of the account's own files (the data export), removed when its session ends.
        QStringList accountFolders;
        // What the application shares with code outside the graph (push registration, the
        // notification delegate); each one left empty is the graph's own (a test's: nothing
        // leaks into the next), the lifecycle the desktop's. Not owned.
        Broadcasts* broadcasts = nullptr;
        DesktopNotifications* notifications = nullptr;
        PushPlatform* push = nullptr;
        AppLifecycle* lifecycle = nullptr;
    };

    ServiceGraph(Preferences& prefs, SecretStore& secrets);
    ServiceGraph(Preferences& prefs, SecretStore& secrets, Options options);
    ~ServiceGraph();
    ServiceGraph(const ServiceGraph&) = delete;
    ServiceGraph& operator=(const ServiceGraph&) = delete;

    Services& services() { return m_services; }

private:
    // What a signed-out account leaves on a shared computer: its files, the web cache (its
    // clients' photos), the decoded pictures and the last announcement.
    void forgetAccount();

    Preferences& m_prefs;
    QStringList m_accountFolders;
    APIClient m_api;
    AuthStore m_auth;
    RestTimer m_rest;
    MemoryImageCache m_images;
    WorkoutDetailCache m_workoutDetails;
    ExerciseLibrary m_exerciseLibrary;
    // No health store on this desktop: the gateway reports it unavailable.
    HealthGateway m_health;
    DesktopLocalNotifications m_restNotifications;
    RestBeep m_beep;
    std::unique_ptr<Broadcasts> m_ownBroadcasts;
    std::unique_ptr<DesktopNotifications> m_ownNotifications;
    std::unique_ptr<PushPlatform> m_ownPush;
    Navigator m_navigator;
    Services m_services;
};

} // namespace ztl
