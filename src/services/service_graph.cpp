#include "services/service_graph.h"

#include "services/workout_reminders.h"

#include "core/interface_language.h"
#include "platform/app_lifecycle.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/health_kit_manager.h"
#include "platform/push_platform.h"
#include "platform_gui/app_lifecycle_qt.h"
#include "ui/accessible_parts.h"
#include "ui/cached_image.h"

#include <QDir>
#include <QPixmapCache>

namespace ztl {

namespace {

// The one handed in, else a new one kept in `own`.
template <typename T, typename Own = T>
T& handedOrOwn(T* handed, std::unique_ptr<T>& own)
{
    if (handed)
        return *handed;
    own = std::make_unique<Own>();
    return *own;
}

} // namespace

ServiceGraph::ServiceGraph(Preferences& prefs, SecretStore& secrets) : ServiceGraph(prefs, secrets, Options())
{
}

ServiceGraph::ServiceGraph(Preferences& prefs, SecretStore& secrets, Options options)
    : m_prefs(prefs), m_accountFolders(options.accountFolders), m_api(prefs), m_auth(m_api, prefs, secrets),
      m_workoutDetails(m_auth), m_exerciseLibrary(m_api, m_auth), m_health(HealthStore::none(), prefs),
      m_services{prefs,
                 secrets,
                 m_api,
                 m_auth,
                 m_rest,
                 m_images,
                 handedOrOwn(options.broadcasts, m_ownBroadcasts),
                 Clock::system(),
                 options.lifecycle ? *options.lifecycle : appLifecycle(),
                 handedOrOwn(options.notifications, m_ownNotifications),
                 handedOrOwn<PushPlatform, LinuxPushPlatform>(options.push, m_ownPush),
                 Haptics::none(),
                 m_health,
                 m_workoutDetails,
                 m_navigator,
                 m_restNotifications,
                 m_exerciseLibrary}
{
    // Code that cannot be handed the services (platform callbacks, the update check) still
    // finds this client while the graph lives.
    APIClient::setShared(&m_api);
    StringsStore::usePreferences(&m_prefs);
    CachedImage::setDefaultCache(&m_images);
    m_rest.setLifecycle(m_services.lifecycle);
    m_rest.setNotifications(m_restNotifications);
    m_restNotifications.setPreferences(&prefs);
    // A previous account's workout titles are never announced.
    QObject::connect(&m_auth, &AuthStore::stateChanged, &m_restNotifications, [this](AuthStore::State state) {
        if (state == AuthStore::State::LoggedOut)
            reminders::withdraw(m_restNotifications, &m_restNotifications);
    });
    QObject::connect(&m_auth, &AuthStore::sessionEnded, &m_auth, [this] { forgetAccount(); });
    m_rest.setBeepPlayer(m_beep);
    if (m_ownNotifications)
        m_ownNotifications->setLifecycle(&m_services.lifecycle);
    m_images.setClient(&m_api);
    // The web service's own replies never go to disk (the request path says so per request).
    if (options.diskCacheDirectory)
        m_api.setDiskCache(*options.diskCacheDirectory, options.diskCacheBytes);
}

void ServiceGraph::forgetAccount()
{
    // Copies the user saved elsewhere are theirs; these folders hold only what the account's
    // session wrote.
    for (const QString& folder : std::as_const(m_accountFolders))
        QDir(folder).removeRecursively();
    m_api.clearDiskCache();
    m_images.clear();
    QPixmapCache::clear(); // the pictures scaled for drawing
    clearAnnouncements();
}

ServiceGraph::~ServiceGraph()
{
    m_images.setClient(nullptr);
    CachedImage::releaseDefaultCache(&m_images);
    StringsStore::releasePreferences(&m_prefs);
}

} // namespace ztl
