#pragma once

// The local stand-in for the Zentrel web service: "/api.php?action=..." on loopback, with
// in-memory state seeded from the JSON files of devserver/sample/, the session cookie and CSRF
// token checked as the real service checks them. Tests run it in-process (see
// tests/support/server/test_server.h), record every request and script faults; the `devserver`
// program serves it for trying the application.
//
// This file is the core: routing, replies, sessions, recorded requests, faults. Each subsystem's
// operations live in one handlers_<subsystem>.cpp; README.md says how to add one.
//
// Wire rules common to every operation:
// - The session travels in the cookie `PHPSESSID` (set by auth_login: HttpOnly, Path=/).
// - An operation registered with Access::Session answers 401 {"error": ...} without a valid
//   session, and, for POST, 403 {"error": "CSRF token invalid."} unless the header X-CSRF-Token
//   equals the session's token.
// - `X-Ztl-Mode: personal` from an account that may use personal mode (can_personal) makes the
//   request a personal-mode one: the user is reported with role "SOLO".
// - Query items are decoded as PHP decodes them: "+" is a blank, "%2B" is a plus sign.
// - Errors are JSON objects {"error": text[, "code": text]}; unknown action 404, missing action
//   400, wrong method 405, a POST body that is not a JSON object 400.

#include "sample_data.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class QTcpSocket;

namespace ztl::dev {

enum class Method { Get, Post };

enum class Access {
    Public,  // answered without a session; a valid session cookie is still resolved
    Session, // needs a valid session; POST also needs the CSRF token
};

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    QString fileName; // null when the part is not a file
    QByteArray data;
};

// One request as it arrived, in arrival order. Tests read these; handlers get one too.
struct RecordedRequest {
    QByteArray method;                                // "GET", "POST", ...
    QString path;                                     // "/api.php"
    QString action;                                   // the `action` query item; empty when none
    QByteArray rawQuery;                              // the query exactly as sent (percent-encoded)
    QList<std::pair<QString, QString>> query;         // every item in order, `action` included
    QList<std::pair<QByteArray, QByteArray>> headers; // as sent
    QByteArray body;
    QByteArray sessionCookie; // value of PHPSESSID sent with the request; empty when none
    QString host;             // host the client addressed, lower case
    quint16 port = 0;

    // The route faults and filters match: the action for "/api.php", the path otherwise.
    QString route() const;
    // Header value by case-insensitive name; empty when absent (use hasHeader to tell apart).
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // First value of a query item; a null QString when absent.
    QString queryValue(const QString& name) const;
    // The body parsed as a JSON object; empty when it is not one.
    QJsonObject json() const;
    // The parts of a multipart/form-data body; nullopt when the body is not one.
    std::optional<QList<FormPart>> formParts() const;
};

// A valid sign-in. The CSRF token is per session, as the real service keeps it.
struct Session {
    QByteArray id;
    QByteArray csrfToken;
    qint64 accountId = 0;
    QString accessType; // `access_type` sent at sign-in
};

// What a handler answers.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers; // extra headers, such as Set-Cookie

    static Reply json(const QJsonObject& object, int status = 200);
    static Reply jsonArray(const QJsonArray& array);
    static Reply success(); // {"success": true}
    static Reply bytes(const QByteArray& body, const QByteArray& contentType);
    // {"error": message} plus "code" when given.
    static Reply error(int status, const QString& message, const QString& code = {});
    static Reply unauthenticated(); // 401 for a missing or expired session
    static Reply csrfInvalid();     // 403 whose body contains "CSRF"
};

class DevServer;

// Everything a handler needs about the request it answers.
struct RequestContext {
    RequestContext(const RecordedRequest& r, DevServer& s) : request(r), server(s) {}

    const RecordedRequest& request;
    DevServer& server;
    Session* session = nullptr; // the valid session of the cookie, or null
    Account* account = nullptr; // its account, or null
    bool personal = false;      // personal mode in effect for this request
    QJsonObject body;           // the POST body (empty for GET)

    QString query(const QString& name) const { return request.queryValue(name); }
    bool csrfValid() const;
    // "http://host:port" as the client addressed the server (no trailing "/").
    QString baseUrl() const;
    // The account's role as this request sees it: "SOLO" in personal mode.
    QString role() const;
    // Sample texts name the server's own address as "{base}" ("http://host:port") and its host
    // as "{host}", since the port is known only once the server listens.
    QJsonObject expand(const QJsonObject& object) const;
    QString expand(QString text) const;
};

using Handler = std::function<Reply(RequestContext&)>;

// A positive id sent as a JSON number or as decimal text ("17"), as clients send either.
std::optional<qint64> readId(const QJsonValue& value);

// A scripted answer for one route (an action, or a path such as "/downloads/mac/latest.json").
// Faults of a route queue up and apply to its next matching requests in order; the request is
// recorded either way.
struct Fault {
    static constexpr int Always = -1;
    int times = 1;               // requests it applies to; Always never runs out
    int status = 0;              // answer with this status and `body`; 0 keeps the normal answer
    QByteArray body;             // sent as application/json
    int delayMs = 0;             // wait before answering (the normal answer is computed then)
    bool dropConnection = false; // close the connection without any answer
    // The request takes effect on arrival; only its answer waits (or never comes): a service
    // that stored a change and then hung.
    bool actsAtOnce = false;
};

class DevServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr QLatin1StringView sessionCookieName{"PHPSESSID"};

    // Registers the built-in handlers; the data starts empty until loadData().
    explicit DevServer(QObject* parent = nullptr);
    ~DevServer() override;

    // "sample" selects the embedded sample set, anything else a folder of JSON files.
    // Replaces the data, ends every session and runs the reset hooks.
    std::expected<void, QString> loadData(const QString& source);
    bool loadSampleData();

    // Listens on the address and port (0 picks a free one); returns the port, 0 on failure.
    quint16 start(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    // "http://127.0.0.1:PORT", no trailing "/"; empty before start().
    QUrl baseUrl() const;

    // The dispatch table; a later registration of the same route replaces the earlier one.
    void addHandler(const QString& action, Method method, Access access, Handler handler);
    // Routes outside "/api.php" (the release manifest, pages); public, exact path.
    void addPathHandler(const QString& path, Method method, Handler handler);
    // Public routes for every path below `prefix` ("/uploads/exercises/"); an exact path wins,
    // then the longest prefix. The handler reads the rest of the path from the request.
    void addPrefixHandler(const QString& prefix, Method method, Handler handler);
    // Answers an action as its handler would for this request (a reply built from another
    // subsystem's records); 404 when there is none.
    Reply answerAs(const QString& action, Method method, RequestContext& ctx) const;
    // Run after loadData() has replaced the data: a subsystem rebuilds its state from it.
    void addResetHook(std::function<void()> hook);

    SampleData& data() { return m_data; }
    const SampleData& data() const { return m_data; }

    // Sessions.
    Session& createSession(const Account& account, const QString& accessType);
    Session* findSession(QByteArrayView id);
    void endSession(QByteArrayView id);
    QList<Session> sessions() const;
    // Whether the request runs in personal mode for this account.
    static bool personalModeFor(const RecordedRequest& request, const Account& account);
    // Forgets every session: the next request with the old cookie gets 401.
    void expireSessions();
    // Gives every session a new CSRF token: the next POST with the old one gets 403 "CSRF".
    void invalidateCsrfTokens();
    // Sessions created (successful auth_login answers) since start or the last reset.
    int loginCount() const { return m_loginCount; }
    void resetLoginCount() { m_loginCount = 0; }

    // Recorded requests, oldest first; `route` filters by action (or path) when not empty.
    QList<RecordedRequest> requests(const QString& route = {}) const;
    void clearRequests();

    // Scripted faults (see Fault).
    void addFault(const QString& route, const Fault& fault);
    void failNext(const QString& route, int status, const QByteArray& body = {}, int times = 1);
    void delayNext(const QString& route, int delayMs, int times = 1);
    // Qt's network access resends a request once by itself when the connection closes before
    // any answer (both attempts are recorded), so one drop goes unnoticed by the client: script
    // 2 per failure the client should see (or Always).
    void dropNext(const QString& route, int times = 2);
    void clearFaults();

    // One line per request on stderr (the program turns it on).
    void setVerbose(bool on) { m_verbose = on; }
    // The release manifest announces the application's own version, so that the update prompt
    // does not meet every first start; on, it announces the sample's newer release instead.
    void setAnnouncesNewerRelease(bool on) { m_announcesNewerRelease = on; }
    bool announcesNewerRelease() const { return m_announcesNewerRelease; }

signals:
    // Emitted when a request has been recorded, before it is answered.
    void requestReceived(const ztl::dev::RecordedRequest& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Entry {
        Access access = Access::Public;
        Handler handler;
    };
    using Routes = std::map<std::pair<QString, Method>, Entry>;

    std::optional<Fault> takeFault(const QString& route);
    void answer(const RecordedRequest& request, QTcpSocket* socket);
    const Entry* route(const QString& route, Method method) const;
    Reply dispatch(const RecordedRequest& request); // serve() plus the headers of every API answer
    Reply serve(const RecordedRequest& request);
    void write(QTcpSocket* socket, const RecordedRequest& request, const Reply& reply);

    SampleData m_data;
    QHostAddress m_address;
    quint16 m_port = 0;
    Routes m_routes;   // actions, and paths (which start with "/")
    Routes m_prefixes; // path prefixes
    QList<std::function<void()>> m_resetHooks;
    QHash<QByteArray, Session> m_sessions;
    QList<RecordedRequest> m_requests;
    QHash<QString, std::deque<Fault>> m_faults;
    int m_loginCount = 0;
    bool m_verbose = false;
    bool m_announcesNewerRelease = false;
};

} // namespace ztl::dev
