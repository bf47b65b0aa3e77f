#pragma once

#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/health_kit_manager.h"
#include "platform/secret_store.h"
#include "services/service_graph.h"
#include "support/server/test_server.h"
#include "support/test_support.h"

#include <QApplication>

#include <memory>

namespace ztl::test {

// What a screen test needs: the local web service with its sample data, in-memory preferences
// and secrets, and the application's own service graph with the client pointed at the
// service. Torn down in reverse order.
struct AppFixture {
    AppFixture();
    ~AppFixture();

    TestServer server;
    ScopedPreferences prefs;
    std::unique_ptr<SecretStore> secrets;
    ServiceGraph graph;
    Services& context;
    APIClient& api;
    AuthStore& auth;
    RestTimer& rest;

    // Signs the account in as the sign-in screen does ("trainer"); false (with a warning)
    // when it failed or took too long.
    bool signIn(const sample::Credentials& account = sample::trainer);
};

// The visible top-level window of type T (an open sheet or dialog), if any.
template <typename T>
T* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// A test class of screens: startApp() in init(), stopApp() in cleanup(); in between the
// members name the parts of the fixture.
class AppTestCase : public QObject {
protected:
    void startApp();
    void stopApp();

    std::unique_ptr<AppFixture> fixture;
    TestServer* server = nullptr;
    Preferences* prefs = nullptr;
    SecretStore* secrets = nullptr;
    APIClient* api = nullptr;
    AuthStore* auth = nullptr;
    RestTimer* rest = nullptr;
    Services* context = nullptr;
};

// The fixture's services with some of them replaced (a clock, haptics that count, a health
// store); the others are the fixture's.
struct ServiceSwaps {
    const Clock* clock = nullptr;
    Haptics* haptics = nullptr;
    HealthKitManager* health = nullptr;
    LocalNotifications* localNotifications = nullptr;
};
inline Services withSwapped(const Services& s, ServiceSwaps swaps)
{
    return Services{s.prefs, s.secrets, s.api, s.auth, s.rest, s.images, s.broadcasts,
                    swaps.clock ? *swaps.clock : s.clock, s.lifecycle, s.notifications, s.push,
                    swaps.haptics ? *swaps.haptics : s.haptics, swaps.health ? *swaps.health : s.health,
                    s.workoutDetails, s.navigator, swaps.localNotifications ? *swaps.localNotifications : s.localNotifications,
                    s.exerciseLibrary};
}

} // namespace ztl::test
