/*
 * Builds the application's services against a local test server and gives screen tests direct
 * access to the parts. AppTestCase owns one AppFixture from startApp() to stopApp(), and its raw
 * pointers refer into that fixture.
 */
#include "support/app_fixture.h"

#include "app/screen_destinations.h"

#include <QtTest>

namespace ztl::test {

// context is taken from graph, and api, auth and rest from context, so the members' declaration
// order matters.
AppFixture::AppFixture()
    : secrets(SecretStore::inMemory()), graph(*prefs, *secrets), context(graph.services()), api(context.api),
      auth(context.auth), rest(context.rest)
{
    api.setBaseURL(server.baseUrlText());
    registerScreens(context);
}

AppFixture::~AppFixture() = default;

bool AppFixture::signIn(const sample::Credentials& account)
{
    bool done = false;
    std::optional<APIError> failure;
    QObject context;
    auth.login(QString::fromUtf8(account.email), QString::fromUtf8(account.password), QStringLiteral("trainer"),
               &context, [&](std::optional<APIError> error) {
                   failure = std::move(error);
                   done = true;
               });
    // Waiting runs the event loop, which lets the reply arrive. After 10 s without one, failure is
    // still empty and the warning says "no answer".
    if (!QTest::qWaitFor([&] { return done; }, 10000) || failure) {
        qWarning("sign-in of %s failed: %s", account.email,
                 failure ? qPrintable(failure->errorDescription()) : "no answer");
        return false;
    }
    return true;
}

void AppTestCase::startApp()
{
    fixture = std::make_unique<AppFixture>();
    server = &fixture->server;
    prefs = &*fixture->prefs;
    secrets = fixture->secrets.get();
    api = &fixture->api;
    auth = &fixture->auth;
    rest = &fixture->rest;
    context = &fixture->context;
}

void AppTestCase::stopApp()
{
    // Cleared before the fixture they point into is destroyed, so none is left dangling.
    server = nullptr;
    prefs = nullptr;
    secrets = nullptr;
    api = nullptr;
    auth = nullptr;
    rest = nullptr;
    context = nullptr;
    fixture.reset();
}

} // namespace ztl::test
