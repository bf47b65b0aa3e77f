#include "services/service_graph.h"

#include "platform/app_lifecycle.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/health_kit_manager.h"
#include "platform_gui/desktop_notifications.h"
#include "platform/push_platform.h"
#include "platform_gui/app_lifecycle_qt.h"
#include "ui/image_cache.h"

namespace ztl {

ServiceGraph::ServiceGraph(Preferences& prefs, SecretStore& secrets) : ServiceGraph(prefs, secrets, Options())
{
}

ServiceGraph::ServiceGraph(Preferences& prefs, SecretStore& secrets, Options options)
    : m_api(prefs), m_auth(m_api, prefs, secrets),
      m_services{prefs,
                 secrets,
                 m_api,
                 m_auth,
                 m_rest,
                 MemoryImageCache::shared(),
                 Broadcasts::shared(),
                 Clock::system(),
                 appLifecycle(),
                 DesktopNotifications::shared(),
                 PushPlatform::shared(),
                 Haptics::none(),
                 HealthKitManager::unavailable(),
                 m_navigator}
{
    // Code that cannot be handed the services (platform callbacks, the update check) still
    // finds this client while the graph lives.
    APIClient::setShared(&m_api);
    m_rest.setLifecycle(m_services.lifecycle);
    m_services.images.setClient(&m_api);
    // The web service's own replies never go to disk (the request path says so per request).
    if (options.diskCacheDirectory)
        m_api.setDiskCache(*options.diskCacheDirectory, options.diskCacheBytes);
}

ServiceGraph::~ServiceGraph()
{
    m_services.images.setClient(nullptr);
}

} // namespace ztl
