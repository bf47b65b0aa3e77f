#pragma once

#include "api/api_client.h"
#include "api/auth_store.h"
#include "services/rest_timer.h"
#include "services/services.h"
#include "ui/navigator.h"

#include <QString>

#include <optional>

namespace ztl {

// Owns the application-wide objects and hands them out as one Services. The application and
// the test fixture build the same graph; only what differs (where preferences and secrets
// live, the disk cache) is chosen by the caller.
class ServiceGraph {
public:
    struct Options {
        // Pictures and other cacheable replies are kept here (none in tests).
        std::optional<QString> diskCacheDirectory;
        qint64 diskCacheBytes = 150'000'000;
    };

    ServiceGraph(Preferences& prefs, SecretStore& secrets);
    ServiceGraph(Preferences& prefs, SecretStore& secrets, Options options);
    ~ServiceGraph();
    ServiceGraph(const ServiceGraph&) = delete;
    ServiceGraph& operator=(const ServiceGraph&) = delete;

    Services& services() { return m_services; }

private:
    APIClient m_api;
    AuthStore m_auth;
    RestTimer m_rest;
    Navigator m_navigator;
    Services m_services;
};

} // namespace ztl
