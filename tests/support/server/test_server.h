#pragma once

// The local web service (devserver/devserver.h) started in-process for a test.
//
//   test::TestServer server;                       // sample data, 127.0.0.1, a free port
//   api.setBaseURL(server.baseUrlText());
//   server->failNext("dashboard", 500, R"({"error":"boom"})");
//   ... run the client ...
//   QCOMPARE(server.requests("dashboard").size(), 2);
//   QCOMPARE(server.requests("auth_login").first().json()["email"], test::sample::trainer.email);
//
// Everything of DevServer is reachable through operator->: faults (failNext, delayNext,
// dropNext, addFault with Fault::Always), sessions (expireSessions, invalidateCsrfTokens,
// loginCount), the in-memory data (data().accounts ...) and extra handlers (addHandler,
// addPathHandler, addPrefixHandler).
// The server answers on the test's own thread: wait with QTRY_* or waitForRequests, never with
// a blocking call.

#include "devserver/devserver.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace ztl::test {

// The accounts of devserver/sample/accounts.json.
namespace sample {
struct Credentials {
    qint64 id;
    const char* email;
    const char* password;
};
inline constexpr Credentials trainer{1, "trainer@zentrel.example", "Antrenor-2024!"};  // ADMIN, can_personal
inline constexpr Credentials superadmin{2, "admin@zentrel.example", "Superadmin-2024!"}; // SUPERADMIN
inline constexpr Credentials client{3, "client@zentrel.example", "Client-2024!"};       // CLIENT
inline constexpr Credentials solo{4, "solo@zentrel.example", "Solo-Zentrel-2024"};      // SOLO
inline constexpr Credentials unverified{5, "unverified@zentrel.example", "Neverificat-2024!"}; // ADMIN, e-mail not verified
inline constexpr Credentials trainer2{6, "trainer2@zentrel.example", "Antrenoare-2024!"}; // ADMIN, no personal mode
} // namespace sample

class TestServer {
public:
    // Loads the sample data and listens on 127.0.0.1 with a free port; aborts the test program
    // when either fails (nothing of the test could run).
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    dev::DevServer& server() { return *m_server; }
    dev::DevServer* operator->() { return m_server.get(); }

    // "http://127.0.0.1:PORT", without a trailing "/".
    QUrl baseUrl() const { return m_server->baseUrl(); }
    QString baseUrlText() const { return m_server->baseUrl().toString(); }
    quint16 port() const { return quint16(m_server->baseUrl().port()); }

    // Recorded requests, oldest first; `route` is an action ("auth_login") or a path
    // ("/downloads/mac/latest.json"); empty gives all.
    QList<dev::RecordedRequest> requests(const QString& route = {}) const
    {
        return m_server->requests(route);
    }
    void clearRequests() { m_server->clearRequests(); }

    // Runs the event loop until `count` requests of the route have been recorded in all (not
    // necessarily answered); false after the timeout.
    bool waitForRequests(const QString& route, int count = 1, int timeoutMs = 5000);

private:
    std::unique_ptr<dev::DevServer> m_server;
};

} // namespace ztl::test
