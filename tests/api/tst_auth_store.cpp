/*
 * Drives a real AuthStore and API client against an in-process test server and checks sign-in,
 * sign-out, restore at start, personal mode and the shared relogin after a refusal. A test
 * prepares the server's faults and delays, the preferences and the secret store, triggers one
 * operation, then compares the store's state and signals with the server's request log and with
 * what is stored. QtTest calls init before and cleanup after each data row, so a row starts with a
 * new server, preferences, secret store, client and AuthStore. The helpers turn callback
 * operations into blocking calls by running the event loop until the callback has fired. Because
 * the checks count requests and signals, the order in which a test clears the log, creates its
 * spies and acts is part of what it proves.
 */
#include "api/auth_store.h"
#include "api/network_transport.h"
#include "api/stored_credentials.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/server/test_server.h"
#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace ztl;
namespace sample = ztl::test::sample;

// Data table cells travel through Qt's meta-type system; this is what lets the two enums be used
// as column types in addColumn and QFETCH.
Q_DECLARE_METATYPE(ztl::APIError::Kind)
Q_DECLARE_METATYPE(ztl::AuthStore::State)

namespace {

// The data tables name the method as text.
Method methodNamed(const QString& name) { return name == u"POST" ? Method::Post : Method::Get; }

using State = AuthStore::State;

// Compared with errorDescription() character by character, diacritics included, so it has to match
// the server's reply to a wrong password exactly.
const QString kIncorrect = QStringLiteral("Email sau parolă incorectă.");
// The body given to injected faults. The tests expect the text under its error key, not the HTTP
// status, as the description of the resulting error.
const QByteArray kUnavailable = QByteArrayLiteral("{\"error\":\"Serviciu indisponibil.\"}");

// Preferences whose every stored name and value the test can inspect.
class VisibleBackend final : public PreferencesBackend {
public:
    // Keeps a reference, not a copy, so the hash has to outlive the backend. The fixture passes
    // its storedPrefs member, which is how a test can look at raw values behind the Preferences
    // API.
    explicit VisibleBackend(QVariantHash& values) : m_values(values) {}
    std::optional<QVariant> read(const QString& name) const override
    {
        // A name that was never written gives nullopt, which differs from a stored false. The
        // sign-out test depends on that: personal mode must be present as false while the
        // free-session entries must be absent.
        const auto it = m_values.constFind(name);
        return it == m_values.cend() ? std::nullopt : std::optional(*it);
    }
    void write(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    void remove(const QString& name) override { m_values.remove(name); }

private:
    QVariantHash& m_values;
};

// Counts the reads: each one may be a round trip to the desktop's keyring.
class CountingSecretStore final : public SecretStore {
public:
    // Counts reads alone, not writes or removals. It also grows with the test's own
    // storedCredentials() calls, so tests compare a difference taken around the operation instead
    // of the total.
    int reads = 0;
    void read(const QString& account, QObject* context, ReadDone done) override
    {
        ++reads;
        m_inner->read(account, context, std::move(done));
    }
    void write(const QString& account, const QByteArray& data) override { m_inner->write(account, data); }
    void remove(const QString& account) override { m_inner->remove(account); }

private:
    // Created together with the wrapper, so a new CountingSecretStore begins with its own inner
    // store and nothing carries over between rows.
    std::unique_ptr<SecretStore> m_inner = SecretStore::inMemory();
};

// The one completion of a store operation; an empty error is a success.
struct Completion {
    // Needed beside the error because an empty error already means success; without the flag, a
    // callback that never came would look like a good result.
    bool arrived = false;
    std::optional<APIError> error;
    // The returned callback writes through this, so the Completion must stay where it is, neither
    // moved nor destroyed, until the callback has run.
    AuthStore::Done callback()
    {
        return [this](std::optional<APIError> e) {
            arrived = true;
            error = std::move(e);
        };
    }
};

// Gives QVERIFY2 a readable reason, so a failed row shows the error's text and not just a false
// condition.
QString describe(const std::optional<APIError>& error)
{
    return error ? QStringLiteral("failed: %1").arg(error->errorDescription()) : QStringLiteral("succeeded");
}

QString describe(const Result<QByteArray>& reply)
{
    return reply ? QStringLiteral("succeeded") : QStringLiteral("failed: %1").arg(reply.error().errorDescription());
}

// Builds what the store is expected to keep after a sign-in with the login helper's default access
// type. The server address is part of the value, so the same account on two servers compares as
// different.
StoredCredentials credentialsOf(const sample::Credentials& account, const QString& server)
{
    return {QString::fromUtf8(account.email), QString::fromUtf8(account.password), QStringLiteral("trainer"), server};
}

} // namespace

// The private slots are what QtTest runs; a slot ending in _data fills the table for the slot of
// the same name. The helpers above them are ordinary members and therefore are not taken for
// tests.
class TestAuthStore : public QObject {
    Q_OBJECT

    QVariantHash storedPrefs;
    // Held by pointer so that init can rebuild them and a test can destroy the server halfway to
    // make it unreachable. After that, helpers that dereference server, such as cookies() and
    // sessionToken(), must not be called.
    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<CountingSecretStore> secrets;
    std::unique_ptr<APIClient> api;
    std::unique_ptr<AuthStore> store;

    // Helpers: each waits for its completion.

    std::optional<APIError> login(const QString& email, const QString& password,
                                  const QString& accessType = QStringLiteral("trainer"))
    {
        // Lives on this stack frame while the callback points to it. That holds because the
        // function leaves only after the callback has arrived, or ends the whole process.
        Completion done;
        store->login(email, password, accessType, this, done.callback());
        // QVERIFY cannot be used here since it returns without a value, so a timeout aborts
        // through qFatal. The 15000 ms limit is well above the 3000 given to the client as
        // timeouts in init, so a request that times out still completes as an error and not as an
        // abort.
        if (!QTest::qWaitFor([&] { return done.arrived; }, 15000))
            qFatal("no completion for the sign-in of %s", qPrintable(email));
        return done.error;
    }
    std::optional<APIError> login(const sample::Credentials& account)
    {
        return login(QString::fromUtf8(account.email), QString::fromUtf8(account.password));
    }

    std::optional<APIError> setPersonalMode(bool on)
    {
        Completion done;
        store->setPersonalMode(on, this, done.callback());
        if (!QTest::qWaitFor([&] { return done.arrived; }, 15000))
            qFatal("no completion for the personal-mode switch");
        return done.error;
    }

    // Reads through the same counting store as the AuthStore, so a call adds to secrets->reads.
    // Nullopt means that no usable sign-in is stored.
    std::optional<StoredCredentials> storedCredentials()
    {
        bool arrived = false;
        std::optional<StoredCredentials> result;
        StoredCredentials::load(*secrets, this, [&](std::optional<StoredCredentials> loaded) {
            arrived = true;
            result = std::move(loaded);
        });
        if (!QTest::qWaitFor([&] { return arrived; }, 5000))
            qFatal("no completion for the credentials load");
        return result;
    }

    Result<QByteArray> send(const QString& method, const QString& action,
                            const std::optional<QJsonObject>& body = std::nullopt)
    {
        // Two layers: the outer optional says whether the reply has come, the inner Result whether
        // it succeeded. Waiting on the Result alone could not tell a failure from a pending
        // request.
        std::optional<Result<QByteArray>> result;
        api->request(methodNamed(method), action, {}, body, this, [&](Result<QByteArray> r) { result = std::move(r); });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 15000))
            qFatal("no completion for %s", qPrintable(action));
        return *result;
    }

    // What an earlier run of the application leaves: a session on the server, its cookie and
    // token in the client, the credentials in the secret store. Then the request log restarts.
    void signedInEarlier(const sample::Credentials& account)
    {
        std::optional<Result<AuthResponse>> reply;
        const QJsonObject body{{"email", account.email}, {"password", account.password}, {"access_type", "trainer"}};
        // Posts through the client and not through the store, so the session exists on the server
        // while the store still believes it has just started. This also lets accounts that the
        // store would refuse, such as a client, get a session.
        api->post<AuthResponse>("auth_login", body, this, [&](Result<AuthResponse> r) { reply = std::move(r); });
        if (!QTest::qWaitFor([&] { return reply.has_value(); }, 15000) || !*reply)
            qFatal("the earlier sign-in of %s failed", account.email);
        // No AuthStore took part in this sign-in, so the token has to be handed to the client
        // here. A reply without one gives an empty token.
        api->setCsrfToken((*reply)->csrfToken.value_or(QString()));
        StoredCredentials::save(*secrets, credentialsOf(account, api->baseURL()));
        // Cleared last, so that later checks such as an empty auth_login list speak only of what
        // restore() sent.
        server->clearRequests();
        (*server)->resetLoginCount();
    }

    // Moves the store from Loading to LoggedOut. It requires an empty secret store, so tests that
    // want stored credentials save them after this call; otherwise restore() would try to use
    // them.
    void restoreToSignedOut()
    {
        store->restore();
        if (!QTest::qWaitFor([&] { return store->state() == State::LoggedOut; }, 5000))
            qFatal("restore without credentials did not sign out");
    }

    // Returns the token only if the server holds exactly one session. With none or with two it is
    // empty, so comparing it with a non-empty client token also proves that no extra session was
    // opened.
    QString sessionToken() const
    {
        const auto sessions = (*server)->sessions();
        return sessions.size() == 1 ? QString::fromLatin1(sessions.first().csrfToken) : QString();
    }

    // A signed-in trainer whose session (or only its CSRF token) the server has just dropped.
    void signedInThenRefused(bool csrfOnly)
    {
        // The helper returns the error, so a value here means failure and an empty optional
        // success.
        if (login(sample::trainer))
            qFatal("the sign-in failed");
        // The log is emptied between the sign-in and the refusal, so entry 0 is the first request
        // of the test and the login count includes relogins alone.
        server->clearRequests();
        (*server)->resetLoginCount();
        // Two ways to be refused: with the session kept, only requests that need the CSRF token
        // fail, which is why the tables pair csrfOnly with POST; with expired sessions a GET fails
        // too.
        if (csrfOnly)
            (*server)->invalidateCsrfTokens();
        else
            (*server)->expireSessions();
    }

    // Sends request i of a storm; its outcome lands in results[i].
    void sendStormRequest(const QString& method, const QString& action, int i,
                          QList<std::optional<Result<QByteArray>>>& results)
    {
        // A GET goes out without a body. Request 3 of a POST storm carries the token tok-3, so the
        // bodies differ from one another.
        const std::optional<QJsonObject> body =
            method == u"POST"
                ? std::optional(QJsonObject{{"token", QStringLiteral("tok-%1").arg(i)}, {"platform", "linux"}})
                : std::nullopt;
        // The list is captured by reference and the index by value. The caller must size the list
        // beforehand and keep it alive until all answers are in; growing it while requests are
        // pending is not allowed for.
        api->request(methodNamed(method), action, {}, body, this, [&results, i](Result<QByteArray> r) { results[i] = r; });
    }

    // Asks the client's own cookie jar what it would send to the test server. It needs a live
    // server for the address, so the sign-out test, which may have destroyed it, queries the jar
    // with a saved URL.
    QList<QNetworkCookie> cookies() const { return networkManagerOf(api->transport())->cookieJar()->cookiesForUrl(server->baseUrl()); }

private slots:
    // Builds from the bottom up: what a later object is given must exist first.
    void init()
    {
        server = std::make_unique<test::TestServer>();
        // The hash behind the backend belongs to the fixture and outlives this Preferences object,
        // so tests can read it at any time.
        prefs = std::make_unique<Preferences>(std::make_unique<VisibleBackend>(storedPrefs));
        // Passes a plain pointer while prefs keeps the ownership, so cleanup has to withdraw it
        // before prefs is destroyed.
        Preferences::setShared(prefs.get());
        secrets = std::make_unique<CountingSecretStore>();
        api = std::make_unique<APIClient>(*prefs);
        api->setBaseURL(server->baseUrlText());
        // Short limits, so that a request nobody answers ends in an error within the waiting times
        // used by the tests.
        api->setTimeouts(3000, 3000);
        // Built from the three objects above, hence created last here and destroyed first in
        // cleanup.
        store = std::make_unique<AuthStore>(*api, *prefs, *secrets);
    }
    // Takes things down in dependency order: the store before the client, both before the
    // preferences and secrets they were given, and the server at the end. It runs after a failed
    // row as well, so it copes with a server the test has already reset.
    void cleanup()
    {
        store.reset();
        api.reset();
        Preferences::setShared(nullptr);
        prefs.reset();
        secrets.reset();
        server.reset();
        // The hash is a member and survives from row to row. Without this a personal mode stored
        // by one row would still be on in the next.
        storedPrefs.clear();
    }

    // --- Sign-in ---------------------------------------------------------------------------

    void acceptedSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("accessType");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canPersonal");
        // A cell must have exactly the type of its column, so ids are written as qint64(1) and not
        // as 1, which would be an int and stop the test. Plain character strings are accepted for
        // QString columns.
        QTest::newRow("trainer") << sample::trainer.email << sample::trainer.password << "trainer" << qint64(1)
                                 << "ADMIN" << true;
        QTest::newRow("superadmin") << sample::superadmin.email << sample::superadmin.password << "trainer"
                                    << qint64(2) << "SUPERADMIN" << true;
        // The access type is passed on as given and stored with the credentials, while the role in
        // the reply decides who may enter: coach still signs in as ADMIN.
        QTest::newRow("trainer without personal mode, other access type")
            << sample::trainer2.email << sample::trainer2.password << "coach" << qint64(6) << "ADMIN" << false;
    }
    void acceptedSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, accessType);
        QFETCH(qint64, id);
        QFETCH(QString, role);
        QFETCH(bool, canPersonal);
        // Leaves Loading before the spy exists, so the single change counted below is the step
        // from LoggedOut to LoggedIn.
        restoreToSignedOut();
        QSignalSpy states(store.get(), &AuthStore::stateChanged);

        const auto error = login(email, password, accessType);
        QVERIFY2(!error, qPrintable(describe(error)));
        QCOMPARE(store->state(), State::LoggedIn);
        QCOMPARE(states.count(), 1);
        QVERIFY(store->user());
        QCOMPARE(store->user()->id, id);
        QCOMPARE(store->user()->email, email);
        QCOMPARE(store->user()->role, role);
        QVERIFY(store->profile() && store->profile()->contains("first_name"));
        QCOMPARE(store->canPersonal(), canPersonal);
        QVERIFY(!store->personalMode());
        QVERIFY(!sessionToken().isEmpty());
        // The token in the client must be that of the one session on the server; the check before
        // it excludes the case in which both are empty.
        QCOMPARE(api->csrfToken(), sessionToken());

        const auto sent = server->requests("auth_login");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(),
                 (QJsonObject{{"email", email}, {"password", password}, {"access_type", accessType}}));
        // The user, profile and permission all come from the sign-in reply, so no second request
        // for them is expected.
        QVERIFY(server->requests("auth_me").isEmpty());
        QVERIFY(server->requests("auth_logout").isEmpty());

        // The credentials go to the secret store only: no preference holds any part of them.
        QCOMPARE(storedCredentials(), (StoredCredentials{email, password, accessType, server->baseUrlText()}));
        // Goes through the raw stored values and not through known keys, so a leak under an
        // unexpected name is found too.
        for (auto it = storedPrefs.cbegin(); it != storedPrefs.cend(); ++it) {
            // Both conversions are needed: a string list with several entries becomes an empty
            // string under toString(), while a plain value is sure to show there.
            const QString value = it.value().toStringList().join(u'\n') + it.value().toString();
            QVERIFY2(!value.contains(password) && !value.contains(email), qPrintable(it.key()));
        }
    }

    void refusedSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        // Zero lets the test server answer for itself. Any other value makes the next sign-in get
        // this status together with faultBody, whatever the password was.
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<QByteArray>("faultBody");
        QTest::addColumn<APIError::Kind>("kind");
        QTest::addColumn<QString>("text");
        // True where the server accepted the password and the store then refused the account.
        // Those are the rows in which a real session, and so a cookie, came into being.
        QTest::addColumn<bool>("sessionCookie");
        QTest::addColumn<bool>("personal"); // stored before the sign-in
        const QString trainerOnly = AuthStore::trainerOnlyText();
        const QString trainer = sample::trainer.email;
        using K = APIError::Kind;
        // The password is right and the server opens a session; the refusal comes from the store.
        // It is still reported with kind Server, but with the store's own text.
        QTest::newRow("client") << sample::client.email << sample::client.password << 0 << QByteArray() << K::Server
                                << trainerOnly << true << false;
        QTest::newRow("solo") << sample::solo.email << sample::solo.password << 0 << QByteArray() << K::Server
                              << trainerOnly << true << false;
        // A 200 reply carrying a token but no user is refused, and the later check for an empty
        // CSRF token shows that the t in it was not kept.
        QTest::newRow("reply without a user")
            << trainer << sample::trainer.password << 200 << QByteArray("{\"success\":true,\"csrf_token\":\"t\"}")
            << K::Server << trainerOnly << false << false;
        QTest::newRow("user without a role")
            << trainer << sample::trainer.password << 200 << QByteArray("{\"user\":{\"id\":1,\"email\":\"a@b.ro\"}}")
            << K::Server << trainerOnly << false << false;
        // Roles are matched with their case: admin is not ADMIN.
        QTest::newRow("role in lower case")
            << trainer << sample::trainer.password << 200 << QByteArray("{\"user\":{\"id\":1,\"role\":\"admin\"}}")
            << K::Server << trainerOnly << false << false;
        QTest::newRow("e-mail not verified") << sample::unverified.email << sample::unverified.password << 0
                                             << QByteArray() << K::EmailNotVerified << "Emailul nu este verificat."
                                             << false << false;
        QTest::newRow("wrong password") << trainer << QStringLiteral("Greșită-2024!") << 0 << QByteArray()
                                        << K::Server << kIncorrect << false << false;
        QTest::newRow("server error") << trainer << sample::trainer.password << 500 << kUnavailable << K::Server
                                      << "Serviciu indisponibil." << false << false;
        // Only an account that may use personal mode passes as a trainer in it.
        QTest::newRow("solo, personal mode stored") << sample::solo.email << sample::solo.password << 0
                                                    << QByteArray() << K::Server << trainerOnly << true << true;
        // The reply claims SOLO with personal mode on but says nothing of can_personal. The
        // missing permission counts as not granted, so the mode alone does not open the way.
        QTest::newRow("solo role, personal mode without can_personal")
            << trainer << sample::trainer.password << 200
            << QByteArray("{\"user\":{\"id\":1,\"role\":\"SOLO\"},\"personal_mode\":true}") << K::Server
            << trainerOnly << false << true;
    }
    void refusedSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, faultStatus);
        QFETCH(QByteArray, faultBody);
        QFETCH(APIError::Kind, kind);
        QFETCH(QString, text);
        QFETCH(bool, sessionCookie);
        QFETCH(bool, personal);
        // Stored before the sign-in and compared again at the end: a refused sign-in must not
        // touch the preference, whether it was on or off.
        prefs->set(prefs::personalMode, personal);
        restoreToSignedOut();
        // Belongs to another account and is saved after the restore above, which needs an empty
        // store. Finding it unchanged later proves that a refusal neither overwrites nor removes
        // an earlier sign-in.
        const StoredCredentials earlier{"earlier@zentrel.example", "Veche-2023!", "trainer", server->baseUrlText()};
        StoredCredentials::save(*secrets, earlier);
        if (faultStatus)
            (*server)->failNext("auth_login", faultStatus, faultBody);
        QSignalSpy states(store.get(), &AuthStore::stateChanged);
        // A refusal must be invisible to listeners: neither the state nor the session signal may
        // fire.
        QSignalSpy session(store.get(), &AuthStore::sessionChanged);

        const auto error = login(email, password);
        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
        QCOMPARE(error->errorDescription(), text);

        QCOMPARE(store->state(), State::LoggedOut);
        QCOMPARE(states.count(), 0);
        QCOMPARE(session.count(), 0);
        QVERIFY(!store->user() && !store->profile() && !store->canPersonal());
        QVERIFY(api->csrfToken().isEmpty());
        QCOMPARE(storedCredentials(), earlier);
        // One attempt without a retry, and neither a sign-out nor an auth_me follows it.
        QCOMPARE(server->requests("auth_login").size(), 1);
        QVERIFY(server->requests("auth_logout").isEmpty());
        QVERIFY(server->requests("auth_me").isEmpty());
        QCOMPARE(prefs->get(prefs::personalMode), personal);
        // A refused trainer-only sign-in leaves the cookie the server set.
        QCOMPARE(!cookies().isEmpty(), sessionCookie);
    }

    void concurrentSignIns_data()
    {
        QTest::addColumn<QString>("firstPassword");
        QTest::addColumn<QString>("secondEmail");
        QTest::addColumn<QString>("secondPassword");
        // 1 when the second call takes over the outcome of the first, 2 when it sends a request of
        // its own after the first has succeeded.
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("error"); // of both; empty when both succeed
        // The id of the user signed in at the end; 0 stands for nobody.
        QTest::addColumn<qint64>("signedIn");
        const QString wrong = QStringLiteral("Greșită-2024!");
        QTest::newRow("same credentials") << sample::trainer.password << sample::trainer.email
                                          << sample::trainer.password << 1 << QString() << qint64(1);
        QTest::newRow("same credentials, first fails")
            << wrong << sample::trainer.email << wrong << 1 << kIncorrect << qint64(0);
        // The second caller has a correct password but still gets the first caller's error: once
        // the sign-in it waited for fails, its own is not sent.
        QTest::newRow("other credentials, first fails")
            << wrong << sample::trainer2.email << sample::trainer2.password << 1 << kIncorrect << qint64(0);
        QTest::newRow("other password, first fails") << wrong << sample::trainer.email << sample::trainer.password
                                                     << 1 << kIncorrect << qint64(0);
        // Different credentials are not answered with the first caller's success. The second
        // sign-in goes out afterwards and replaces the first, so the end user is 6 and not 1.
        QTest::newRow("other credentials, first succeeds")
            << sample::trainer.password << sample::trainer2.email << sample::trainer2.password << 2 << QString()
            << qint64(6);
    }
    void concurrentSignIns()
    {
        QFETCH(QString, firstPassword);
        QFETCH(QString, secondEmail);
        QFETCH(QString, secondPassword);
        QFETCH(int, sends);
        QFETCH(QString, error);
        QFETCH(qint64, signedIn);
        restoreToSignedOut();
        (*server)->delayNext("auth_login", 200);

        // Both live until the test function ends, since the two callbacks write into them.
        Completion first;
        Completion second;
        store->login(sample::trainer.email, firstPassword, "trainer", this, first.callback());
        // Called while the first reply is held back for 200 ms, so the store has a sign-in under
        // way when this one arrives.
        store->login(secondEmail, secondPassword, "trainer", this, second.callback());
        QTRY_VERIFY(first.arrived && second.arrived);

        QCOMPARE(server->requests("auth_login").size(), sends);
        // The first request carries the first caller's password, so the calls are served in the
        // order in which they were made.
        QCOMPARE(server->requests("auth_login").first().json().value("password").toString(), firstPassword);
        for (const auto& outcome : {first.error, second.error}) {
            QCOMPARE(outcome.has_value(), !error.isEmpty());
            if (outcome)
                QCOMPARE(outcome->errorDescription(), error);
        }
        // After a failure nothing may be stored, not even the second caller's correct credentials,
        // because they were never tried.
        if (!signedIn) {
            QCOMPARE(store->state(), State::LoggedOut);
            QCOMPARE(storedCredentials(), std::nullopt);
            return;
        }
        QCOMPARE(store->state(), State::LoggedIn);
        QCOMPARE(store->user()->id, signedIn);
        // With two sign-ins the later one wins in the secret store as well.
        QCOMPARE(storedCredentials(), (StoredCredentials{secondEmail, secondPassword, "trainer", server->baseUrlText()}));
        // One session on the server, whose token the client holds: both callers got its reply.
        QCOMPARE((*server)->loginCount(), sends);
        // Only checked for a single sign-in, because sessionToken() needs exactly one session on
        // the server and a second sign-in may have opened another.
        if (sends == 1)
            QCOMPARE(api->csrfToken(), sessionToken());
    }

    void storedPersonalModeAtSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("loginReply"); // replaces the server's when given
        QTest::addColumn<int>("meStatus");          // a fault for auth_me when not 0
        // 1 only where personal mode was stored and the sign-in reply allows it; then the account
        // is asked for again in that mode. In the other rows the sign-in reply is enough.
        QTest::addColumn<int>("meRequests");
        QTest::addColumn<bool>("storedAfter");
        QTest::addColumn<bool>("personalMode");
        QTest::addColumn<QString>("role");
        const QString trainer = sample::trainer.email;
        const QString password = sample::trainer.password;
        QTest::newRow("off") << trainer << password << false << QByteArray() << 0 << 0 << false << false << "ADMIN";
        QTest::newRow("on") << trainer << password << true << QByteArray() << 0 << 1 << true << true << "SOLO";
        // A failing auth_me does not undo the sign-in: the user stays signed in, in personal mode,
        // with the SOLO role.
        QTest::newRow("on, auth_me fails")
            << trainer << password << true << QByteArray() << 500 << 1 << true << true << "SOLO";
        // The stored wish does not outlive an account that may not use the mode: the preference is
        // switched off and no auth_me is sent.
        QTest::newRow("on, account without personal mode") << sample::trainer2.email << sample::trainer2.password
                                                            << true << QByteArray() << 0 << 0 << false << false
                                                            << "ADMIN";
        // The reply names a valid trainer but leaves can_personal out, which is treated like a
        // refusal of the mode and not of the sign-in.
        QTest::newRow("on, reply without can_personal")
            << trainer << password << true << QByteArray("{\"user\":{\"id\":1,\"role\":\"ADMIN\"},\"csrf_token\":\"t\"}")
            << 0 << 0 << false << false << "ADMIN";
    }
    void storedPersonalModeAtSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, stored);
        QFETCH(QByteArray, loginReply);
        QFETCH(int, meStatus);
        QFETCH(int, meRequests);
        QFETCH(bool, storedAfter);
        QFETCH(bool, personalMode);
        QFETCH(QString, role);
        prefs->set(prefs::personalMode, stored);
        // Despite its name failNext can also stand in for a success: with status 200 the given
        // body simply replaces the server's own reply.
        if (!loginReply.isEmpty())
            (*server)->failNext("auth_login", 200, loginReply);
        if (meStatus)
            (*server)->failNext("auth_me", meStatus, kUnavailable);

        // No restore comes first here, so this also covers a sign-in that starts directly from
        // Loading.
        const auto error = login(email, password);
        QVERIFY2(!error, qPrintable(describe(error)));
        QCOMPARE(store->state(), State::LoggedIn);
        const auto me = server->requests("auth_me");
        QCOMPARE(me.size(), meRequests);
        // Shows that the mode was already applied to the request that fetches the account, and not
        // just set afterwards.
        for (const auto& r : me)
            QCOMPARE(r.header("X-Ztl-Mode"), "personal");
        QCOMPARE(prefs->get(prefs::personalMode), storedAfter);
        QCOMPARE(store->personalMode(), personalMode);
        QCOMPARE(store->user()->role, role);
        QCOMPARE(store->isSolo(), role == u"SOLO");
    }

    // --- Personal mode ---------------------------------------------------------------------

    void personalModeSwitch_data()
    {
        QTest::addColumn<bool>("from");
        QTest::addColumn<bool>("to");
        QTest::addColumn<bool>("fails");
        // Equals the target when the switch succeeds and the starting mode when it fails. For the
        // row "off, server error", from true to false with a failure gives true.
        QTest::addColumn<bool>("after"); // the stored preference, the session's mode
        QTest::addColumn<QString>("role");
        QTest::newRow("on") << false << true << false << true << "SOLO";
        QTest::newRow("off") << true << false << false << false << "ADMIN";
        QTest::newRow("on, server error") << false << true << true << false << "ADMIN";
        QTest::newRow("off, server error") << true << false << true << true << "SOLO";
    }
    void personalModeSwitch()
    {
        QFETCH(bool, from);
        QFETCH(bool, to);
        QFETCH(bool, fails);
        QFETCH(bool, after);
        QFETCH(QString, role);
        QVERIFY(!login(sample::trainer));
        // Reaches the starting mode through a real switch, so preference, session and role agree
        // before the part under test. The log is cleared afterwards to hide that auth_me.
        if (from)
            QVERIFY(!setPersonalMode(true));
        QCOMPARE(store->personalMode(), from);
        server->clearRequests();
        if (fails)
            (*server)->failNext("auth_me", 500, kUnavailable);
        QSignalSpy states(store.get(), &AuthStore::stateChanged);

        const auto error = setPersonalMode(to);
        QCOMPARE(error.has_value(), fails);
        if (error)
            QCOMPARE(error->errorDescription(), "Serviciu indisponibil.");
        const auto me = server->requests("auth_me");
        QCOMPARE(me.size(), 1);
        // The request has to be made in the mode that is being asked for, also when it is going to
        // fail: switching on sends the header, switching off leaves it out.
        QCOMPARE(me.first().hasHeader("X-Ztl-Mode"), to);

        // After a failure the preference, the session's mode and the role must all be back at the
        // starting mode; one of them left at the target would make the next request disagree with
        // what is displayed.
        QCOMPARE(prefs->get(prefs::personalMode), after);
        QCOMPARE(store->personalMode(), after);
        QCOMPARE(store->user()->role, role);
        QCOMPARE(store->isSolo(), after);
        QCOMPARE(store->isClientSide(), after);
        QCOMPARE(store->isAdmin(), !after);
        QCOMPARE(store->roleSubtitle(), after ? QStringLiteral("Zizazaze · mod personal") : QStringLiteral("Zizazaze"));
        QVERIFY(store->canPersonal());
        QCOMPARE(store->state(), State::LoggedIn);
        // Listeners of the state must not see a mode switch as a new sign-in: the user is LoggedIn
        // throughout.
        QCOMPARE(states.count(), 0);
    }

    // --- Sign-out --------------------------------------------------------------------------

    // A sign-out while a relogin's sign-in is on the way: its late success must not bring the
    // session, or the stored credentials, back.
    void logoutDuringReloginWins()
    {
        // Sets up the race: the session is dropped, so the request below is refused and starts a
        // relogin whose sign-in reply is held for 500 ms.
        QVERIFY(!login(sample::trainer));
        (*server)->expireSessions();
        (*server)->delayNext("auth_login", 500);
        bool answered = false;
        QObject context;
        api->request(Method::Get, "auth_me", {}, std::nullopt, &context, [&](Result<QByteArray>) { answered = true; });
        // Waits for the second sign-in in the log, the first being the test's own at the top,
        // which was not cleared. Only then is the relogin really on its way when logout() is
        // called.
        QVERIFY(server->waitForRequests("auth_login", 2));
        store->logout();
        // The waiting request must be completed in any case; whether it succeeded is left open, as
        // only a callback that never comes would be wrong here.
        QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
        QTest::qWait(200);
        QCOMPARE(store->state(), State::LoggedOut);
        QVERIFY(!store->user());
        // A late success that saved its credentials again would sign the user in at the next start
        // in spite of the sign-out.
        QCOMPARE(storedCredentials(), std::nullopt);
    }


    void logoutClearsEverything_data()
    {
        QTest::addColumn<QString>("answer"); // how the web service takes auth_logout
        QTest::newRow("answers") << "answers";
        QTest::newRow("server error") << "error";
        QTest::newRow("unreachable") << "unreachable";
    }
    void logoutClearsEverything()
    {
        QFETCH(QString, answer);
        QVERIFY(!login(sample::trainer));
        // Copied while the server is still there; the unreachable row destroys it, and the cookie
        // check needs the address afterwards.
        const QUrl base = server->baseUrl();
        // Turned on so that its reset can be observed; with the mode off from the start, the
        // checks on it below would pass without logout() doing anything.
        QVERIFY(!setPersonalMode(true));
        // Both entries belong to the signed-in account and have to disappear with it, so that the
        // next user does not inherit them.
        prefs->set(prefs::freeSession, QByteArray("{\"id\":7}"));
        prefs->set(prefs::freeWorkoutID, qint64(42));
        // The cookie and token are noted before logout(), which clears the client's copies; the
        // request in the log is later compared with these.
        const QByteArray sessionId = (*server)->sessions().first().id;
        const QByteArray token = sessionToken().toLatin1();
        if (answer == u"error")
            (*server)->failNext("auth_logout", 500, kUnavailable);
        // Destroying the server closes its port, so the sign-out request meets no listener.
        if (answer == u"unreachable")
            server.reset();
        QSignalSpy states(store.get(), &AuthStore::stateChanged);
        QSignalSpy ended(store.get(), &AuthStore::sessionEnded);

        store->logout();
        // At once, without waiting for the web service.
        auto verifyCleared = [&] {
            QCOMPARE(store->state(), State::LoggedOut);
            QCOMPARE(states.count(), 1);
            QCOMPARE(ended.count(), 1);
            QVERIFY(!store->user() && !store->profile());
            QVERIFY(!store->canPersonal() && !store->personalMode());
            QCOMPARE(prefs->find(prefs::personalMode), std::optional(false));
            QVERIFY(!prefs->contains(prefs::freeSession));
            QVERIFY(!prefs->contains(prefs::freeWorkoutID));
            QVERIFY(api->csrfToken().isEmpty());
            QVERIFY(networkManagerOf(api->transport())->cookieJar()->cookiesForUrl(base).isEmpty());
        };
        // Called directly after logout(), with no return to the event loop between, so that it
        // sees what the call did on its own.
        verifyCleared();
        // A failed QCOMPARE inside the lambda returns from the lambda only. Without this check the
        // test would run on after a failure.
        if (QTest::currentTestFailed())
            return;
        // Comes after the immediate checks because the helper may run the event loop while it
        // waits.
        QCOMPARE(storedCredentials(), std::nullopt);

        if (server) {
            // Sent with the session's cookie and token: the server really ends the session.
            QVERIFY(server->waitForRequests("auth_logout"));
            const auto sent = server->requests("auth_logout").first();
            // The client's cookies and token are already gone at this point, yet the request
            // carries both: it must have been given them before they were cleared.
            QCOMPARE(sent.sessionCookie, sessionId);
            QCOMPARE(sent.header("X-CSRF-Token"), token);
            QCOMPARE(sent.body, "{}");
            // Only this row lets the server handle the sign-out itself; in the error row the
            // injected 500 answers in its place.
            if (answer == u"answers")
                QTRY_VERIFY((*server)->sessions().isEmpty());
        }
        // Whatever arrives later changes nothing back.
        QTest::qWait(1000);
        // The same counts again: the spies still show one signal of each kind after any late
        // reply, so the sign-out was not repeated or reverted.
        verifyCleared();
        QCOMPARE(storedCredentials(), std::nullopt);
        // The one sign-in is the test's own. A second would mean that the failed sign-out had set
        // off a relogin.
        if (server)
            QCOMPARE(server->requests("auth_login").size(), 1);
    }

    // --- Restore ---------------------------------------------------------------------------

    void restoreWithoutCredentials_data()
    {
        QTest::addColumn<QByteArray>("item"); // the raw secret-store item; empty for none
        QTest::newRow("nothing stored") << QByteArray();
        // Valid JSON, but without the access type and server that belong to stored credentials. An
        // incomplete item is treated like none at all.
        QTest::newRow("damaged item") << QByteArray("{\"email\":\"a@b.ro\",\"password\":\"x\"}");
    }
    void restoreWithoutCredentials()
    {
        QFETCH(QByteArray, item);
        // Writes below StoredCredentials, straight to the account name it uses, because its save
        // function could not produce an incomplete item.
        if (!item.isEmpty())
            secrets->write("credentials", item);
        // The state before restore() is Loading, not LoggedOut, so a start can be told apart from
        // a finished check. The display name already has a placeholder then.
        QCOMPARE(store->state(), State::Loading);
        QVERIFY(!store->user());
        QCOMPARE(store->displayName(), "Utilizator");
        QSignalSpy states(store.get(), &AuthStore::stateChanged);

        store->restore();
        QTRY_COMPARE(store->state(), State::LoggedOut);
        // Gives a stray request or a second state change time to appear before the counts are
        // taken.
        QTest::qWait(200);
        QCOMPARE(states.count(), 1);
        // With nothing to restore, the server is not contacted at all.
        QVERIFY(server->requests().isEmpty());
    }

    void restoreChecksTheSession_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("personal"); // the stored preference
        QTest::addColumn<QByteArray>("meReply"); // replaces the server's when given
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("personalMode");
        const QString trainer = sample::trainer.email;
        const QString password = sample::trainer.password;
        QTest::newRow("trainer") << trainer << password << false << QByteArray() << State::LoggedIn << "ADMIN"
                                 << false;
        QTest::newRow("superadmin") << sample::superadmin.email << sample::superadmin.password << false
                                    << QByteArray() << State::LoggedIn << "SUPERADMIN" << false;
        // The role comes back as SOLO, which passes here because the account may use personal
        // mode; the solo rows below have the same stored preference or role and are turned away.
        QTest::newRow("trainer in personal mode")
            << trainer << password << true << QByteArray() << State::LoggedIn << "SOLO" << true;
        QTest::newRow("client") << sample::client.email << sample::client.password << false << QByteArray()
                                << State::LoggedOut << QString() << false;
        QTest::newRow("solo") << sample::solo.email << sample::solo.password << false << QByteArray()
                              << State::LoggedOut << QString() << false;
        QTest::newRow("solo with personal mode stored") << sample::solo.email << sample::solo.password << true
                                                        << QByteArray() << State::LoggedOut << QString() << false;
        // Both flags are granted, but without a user they count for nothing.
        QTest::newRow("reply without a user")
            << trainer << password << true << QByteArray("{\"success\":true,\"can_personal\":true,\"personal_mode\":true}")
            << State::LoggedOut << QString() << false;
        QTest::newRow("solo role, personal mode the account may not use")
            << trainer << password << true << QByteArray("{\"user\":{\"id\":1,\"role\":\"SOLO\"},\"personal_mode\":true}")
            << State::LoggedOut << QString() << false;
    }
    void restoreChecksTheSession()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, personal);
        QFETCH(QByteArray, meReply);
        QFETCH(State, state);
        QFETCH(QString, role);
        QFETCH(bool, personalMode);
        prefs->set(prefs::personalMode, personal);
        // The sample type holds character pointers, so the encoded bytes need named owners that
        // last through the call below. The id 0 in it is never read by the helper.
        const QByteArray account = email.toUtf8();
        const QByteArray secret = password.toUtf8();
        signedInEarlier({0, account.constData(), secret.constData()});
        // Kept to show later that a restored session goes on with the token it had.
        const QString token = api->csrfToken();
        if (!meReply.isEmpty())
            (*server)->failNext("auth_me", 200, meReply);
        QSignalSpy states(store.get(), &AuthStore::stateChanged);

        store->restore();
        QTRY_VERIFY(store->state() != State::Loading);
        QCOMPARE(store->state(), state);
        QCOMPARE(states.count(), 1);
        const auto me = server->requests("auth_me");
        // One auth_me decides the matter. The session is still valid, so the stored password is
        // not sent, and the request carries the mode header exactly if the preference was on.
        QCOMPARE(me.size(), 1);
        QCOMPARE(me.first().hasHeader("X-Ztl-Mode"), personal);
        QVERIFY(server->requests("auth_login").isEmpty());

        if (state == State::LoggedIn) {
            QCOMPARE(store->user()->role, role);
            QCOMPARE(store->personalMode(), personalMode);
            // Personal mode takes the admin view away even from a trainer, so the two values are
            // opposite in the signed-in rows.
            QCOMPARE(store->isAdmin(), !personalMode);
            QCOMPARE(storedCredentials(), (StoredCredentials{email, password, "trainer", server->baseUrlText()}));
            QCOMPARE(api->csrfToken(), token);
            QVERIFY(server->requests("auth_logout").isEmpty());
            return;
        }
        // Not a trainer's session: signed out on both sides.
        QVERIFY(server->waitForRequests("auth_logout"));
        QTRY_VERIFY((*server)->sessions().isEmpty());
        QCOMPARE(storedCredentials(), std::nullopt);
        QVERIFY(!store->user());
        // Also holds for the rows that began with the preference on, so the mode does not carry
        // over to the next account.
        QCOMPARE(prefs->get(prefs::personalMode), false);
        QVERIFY(cookies().isEmpty());
    }

    void restoreLeftToRelogin_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<State>("state");
        // Whether the stored sign-in survives. It is dropped when the server rejects the password
        // and kept when the server could not give a proper answer, so that a later start can try
        // again.
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("reason"); // the start's failure told to the sign-in
        QTest::newRow("session expired") << "expired" << State::LoggedIn << true << QString();
        QTest::newRow("auth_me server error") << "me error" << State::LoggedIn << true << QString();
        // No reason is told here: a rejected password ends in a plain signed-out state, unlike the
        // two rows below.
        QTest::newRow("password changed meanwhile") << "password" << State::LoggedOut << false << QString();
        QTest::newRow("sign-in refused by a server error") << "login error" << State::LoggedOut << true
                                                           << QStringLiteral("Serviciu indisponibil.");
        // Only the beginning of the message, up to its bracket, because the text that follows
        // comes from the network layer and varies.
        QTest::newRow("server unreachable") << "unreachable" << State::LoggedOut << true
                                            << QStringLiteral("Nu m-am putut conecta la server. Verifică internetul. (");
    }
    void restoreLeftToRelogin()
    {
        QFETCH(QString, cause);
        QFETCH(State, state);
        QFETCH(bool, kept);
        QFETCH(QString, reason);
        signedInEarlier(sample::trainer);
        // In the "me error" row the session stays valid, so the relogin there is caused by the 500
        // alone. The other rows are refused because the session has gone.
        if (cause != u"me error")
            (*server)->expireSessions();
        if (cause == u"me error")
            (*server)->failNext("auth_me", 500, kUnavailable);
        if (cause == u"password")
            (*server)->data().accountById(sample::trainer.id)->password = QStringLiteral("Alta-Parolă-2025!");
        // Two faults, so that a second attempt would fail like the first. One left unused would
        // hit the sign-in at the end of the test, which is why the faults are cleared before it.
        if (cause == u"login error")
            (*server)->failNext("auth_login", 500, kUnavailable, 2);
        if (cause == u"unreachable")
            server.reset();
        QSignalSpy ended(store.get(), &AuthStore::sessionEnded);

        store->restore();
        // The longer limit allows for the unreachable row, in which several connection attempts
        // may have to fail first.
        QTRY_VERIFY_WITH_TIMEOUT(store->state() != State::Loading, 10000);
        QCOMPARE(store->state(), state);
        QCOMPARE(storedCredentials(), kept ? std::optional(credentialsOf(sample::trainer, api->baseURL())) : std::nullopt);
        // A forgotten sign-in ends the account's session; one kept for the next start does not.
        QCOMPARE(ended.count(), kept ? 0 : 1);
        if (state == State::LoggedIn) {
            QCOMPARE(store->user()->id, sample::trainer.id);
            QCOMPARE(server->requests("auth_login").size(), 1);
            // The token must be the one from the relogin, not the one the earlier session left in
            // the client.
            QCOMPARE(api->csrfToken(), sessionToken());
        } else {
            QVERIFY(!store->user());
            QVERIFY(api->csrfToken().isEmpty());
        }
        if (cause == u"password")
            QCOMPARE(server->requests("auth_login").size(), 1); // nothing left to try after that
        const QString told = store->restoreFailure() ? store->restoreFailure()->errorDescription() : QString();
        // An empty reason demands that nothing was told, since every text starts with an empty
        // string and startsWith alone would then prove nothing.
        QVERIFY2(reason.isEmpty() ? told.isEmpty() : told.startsWith(reason), qPrintable(told));
        if (!reason.isEmpty()) {
            // Gone with the next sign-in.
            if (cause == u"unreachable") {
                // The old server is gone for good in this row, so a new one takes its place and
                // the client must be given its address before the sign-in below can work.
                server = std::make_unique<test::TestServer>();
                api->setBaseURL(server->baseUrlText());
            }
            (*server)->clearFaults();
            QVERIFY(!login(sample::trainer));
            QVERIFY(!store->restoreFailure());
        }
    }

    // --- One server's sign-in -------------------------------------------------------------

    // The stored password goes only to the server it was typed for: a start (the address
    // edited in the preferences meanwhile) or an expired session on another server signs out
    // and forgets it, and that server hears no sign-in.
    void storedSignInStaysWithItsServer_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("restore at start") << "restore";
        QTest::newRow("relogin after a refusal") << "relogin";
    }
    void storedSignInStaysWithItsServer()
    {
        QFETCH(QString, road);
        // A second live server, so a wrongly sent password would be received and logged and not
        // merely fail to connect.
        test::TestServer other;
        if (road == u"restore") {
            // The credentials are saved with the first server's address and the client is then
            // pointed at the other, as if the address had been edited between two runs.
            signedInEarlier(sample::trainer);
            api->setBaseURL(other.baseUrlText());
            store->restore();
        } else {
            QVERIFY(!login(sample::trainer));
            api->setBaseURL(other.baseUrlText());
            // The other server knows no session of this client and refuses the request. That
            // starts the relogin, which has to stop when it sees that the stored sign-in names a
            // different server.
            QVERIFY(!send("GET", "auth_me"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(store->state(), State::LoggedOut, 5000);
        // Leaves time for a late sign-in to reach the other server, as the check that follows
        // proves an absence.
        QTest::qWait(100);
        QCOMPARE(other.requests("auth_login").size(), 0);
        QCOMPARE(storedCredentials(), std::nullopt);
        QVERIFY(!store->user());
    }

    // Before the client goes to another server, the session ends on the one it leaves (signed
    // in: with a sign-out sent there) and the stored sign-in is forgotten; the same server, on
    // another path, keeps both.
    void leavingTheServerSignsOut_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out, sign-in kept") << false;
    }
    void leavingTheServerSignsOut()
    {
        QFETCH(bool, signedIn);
        if (signedIn) {
            QVERIFY(!login(sample::trainer));
        } else {
            restoreToSignedOut();
            // Saved after the restore, which would otherwise have used it. The result is a
            // signed-out store with a sign-in still kept for the next start.
            StoredCredentials::save(*secrets, credentialsOf(sample::trainer, api->baseURL()));
        }
        server->clearRequests();
        QSignalSpy ended(store.get(), &AuthStore::sessionEnded);
        // The same server under a longer path. It does not count as leaving, so session,
        // credentials and signals must be untouched.
        store->leaveServerFor(server->baseUrlText() + "/zentrel");
        QCOMPARE(ended.count(), 0);
        QCOMPARE(storedCredentials(), std::optional(credentialsOf(sample::trainer, api->baseURL())));
        QCOMPARE(store->state(), signedIn ? State::LoggedIn : State::LoggedOut);

        // Only the name differs in kind here: the call is told where the client will go, and all
        // its visible work concerns the server being left.
        store->leaveServerFor("https://api.zentrel.example");
        QCOMPARE(ended.count(), 1); // signed out before too: the forgotten sign-in ends it
        QCOMPARE(store->state(), State::LoggedOut);
        QCOMPARE(storedCredentials(), std::nullopt);
        QVERIFY(api->csrfToken().isEmpty());
        QVERIFY(cookies().isEmpty());
        if (signedIn)
            QVERIFY(server->waitForRequests("auth_logout"));
        QTest::qWait(100);
        // The sign-out goes to the old server only if there was a session to end; forgetting a
        // kept sign-in needs no request.
        QCOMPARE(server->requests("auth_logout").size(), signedIn ? 1 : 0);
    }

    // --- Relogin ---------------------------------------------------------------------------

    void manyRequestsShareOneRelogin_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("csrfOnly"); // the session lives on, only its token changed
        QTest::newRow("GET, session expired") << "GET" << "auth_me" << false;
        QTest::newRow("POST, session expired") << "POST" << "push_register" << false;
        QTest::newRow("POST, CSRF token renewed") << "POST" << "push_register" << true;
    }
    void manyRequestsShareOneRelogin()
    {
        QFETCH(QString, method);
        QFETCH(QString, action);
        QFETCH(bool, csrfOnly);
        signedInThenRefused(csrfOnly);
        // Taken after the refusal but before the storm, so the comparison below shows that the
        // relogin really brought a different token.
        const QString oldToken = api->csrfToken();

        // Remembered because the sign-in in the setup may have read the store too; only the reads
        // caused by the storm are of interest.
        const int readsBefore = secrets->reads;
        constexpr int count = 10;
        // Sized in advance, so that results[i] exists when a callback writes to it and no element
        // moves.
        QList<std::optional<Result<QByteArray>>> results(count);
        for (int i = 0; i < count; ++i)
            sendStormRequest(method, action, i, results);
        // The requests may finish in any order, so the test waits until all slots are filled and
        // only then looks at them.
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::all_of(results, [](const auto& r) { return r.has_value(); }), 10000);
        for (const auto& r : results)
            QVERIFY2(r->has_value(), qPrintable(describe(*r)));
        // Ten refusals, one read: a relogin per request could ask the desktop's keyring ten times.
        QCOMPARE(secrets->reads - readsBefore, 1);

        QCOMPARE(server->requests("auth_login").size(), 1);
        QCOMPARE((*server)->loginCount(), 1);
        QCOMPARE(server->requests("auth_login").first().json().value("password").toString(),
                 QString::fromUtf8(sample::trainer.password));
        const auto sent = server->requests(action);
        // Each request is logged twice, once refused and once resent, which makes 20 entries for
        // 10 requests.
        QCOMPARE(sent.size(), 2 * count);
        const dev::Session session = (*server)->sessions().first();
        QCOMPARE(api->csrfToken(), QString::fromLatin1(session.csrfToken));
        QVERIFY(api->csrfToken() != oldToken);
        // Entries 0 to 9 are the refused requests and 10 to 19 the resent ones. The latter must
        // carry the new session's cookie and, for POST, its token; resending with the old values
        // would be refused again.
        for (int i = count; i < 2 * count; ++i) {
            QCOMPARE(sent[i].sessionCookie, session.id);
            if (method == u"POST")
                QCOMPARE(sent[i].header("X-CSRF-Token"), session.csrfToken);
        }
        QCOMPARE(store->state(), State::LoggedIn);
        QCOMPARE(storedCredentials(), credentialsOf(sample::trainer, api->baseURL()));
    }

    // 401s (or CSRF 403s) that arrive after the relogin they belong to has finished: each such
    // request carried the old session and is resent at once, with no second relogin.
    void lateRefusalsOfOneStormShareItsRelogin_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("csrfOnly");
        QTest::newRow("GET, session expired") << "GET" << "auth_me" << false;
        QTest::newRow("POST, CSRF token renewed") << "POST" << "push_register" << true;
    }
    void lateRefusalsOfOneStormShareItsRelogin()
    {
        QFETCH(QString, method);
        QFETCH(QString, action);
        QFETCH(bool, csrfOnly);
        signedInThenRefused(csrfOnly);
        // Three requests give six log entries: 0 to 2 refused, 3 to 5 resent.
        constexpr int count = 3;
        QList<std::optional<Result<QByteArray>>> results(count);
        // The first refusal comes at once and starts a relogin that takes a while; the other
        // two were sent before it finished, and are refused only after it has.
        (*server)->delayNext("auth_login", 400);
        sendStormRequest(method, action, 0, results);
        // The delay set next must hit only the two later requests, so the first has to be at the
        // server before it is installed.
        QVERIFY(server->waitForRequests(action));
        (*server)->delayNext(action, 1200, count - 1);
        // These leave with the old session while the relogin waits out its 400 ms, and are
        // answered after 1200 ms. By then the client has a new session, so their refusals are
        // about an old one and call for a resend, not for another sign-in.
        for (int i = 1; i < count; ++i)
            sendStormRequest(method, action, i, results);
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::all_of(results, [](const auto& r) { return r.has_value(); }), 10000);
        for (const auto& r : results)
            QVERIFY2(r->has_value(), qPrintable(describe(*r)));

        // A second login here would mean that a late refusal had been held against the new
        // session.
        QCOMPARE((*server)->loginCount(), 1);
        QCOMPARE(server->requests("auth_login").size(), 1);
        const auto sent = server->requests(action);
        QCOMPARE(sent.size(), 2 * count);
        const dev::Session session = (*server)->sessions().first();
        for (int i = count; i < 2 * count; ++i) {
            QCOMPARE(sent[i].sessionCookie, session.id);
            if (method == u"POST")
                QCOMPARE(sent[i].header("X-CSRF-Token"), session.csrfToken);
        }
    }

    void failedRelogin_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The rows show the rule: the stored sign-in is forgotten when the refusal's message
        // contains the word for incorrect, and kept otherwise.
        QTest::addColumn<bool>("kept");
        QTest::newRow("password changed on the server") << "server password" << 0 << QByteArray() << false;
        QTest::newRow("stored password changed") << "stored password" << 0 << QByteArray() << false;
        // The word is recognised in capitals and with a longer ending too.
        QTest::newRow("message in capitals")
            << "fault" << 401 << QByteArray("{\"error\":\"PAROLĂ INCORECTĂ.\"}") << false;
        // The message decides, not the status: a 400 with the word is enough to forget the
        // password.
        QTest::newRow("message with the word, other status")
            << "fault" << 400 << QByteArray("{\"error\":\"Cont configurat Incorect.\"}") << false;
        QTest::newRow("server message without the word") << "fault" << 500 << kUnavailable << true;
        // The word is in the message, but the code says that the e-mail is not verified, and the
        // code takes precedence: the password may well be right, so it is kept.
        QTest::newRow("e-mail not verified")
            << "fault" << 400 << QByteArray("{\"error\":\"Email incorect verificat.\",\"code\":\"EMAIL_NOT_VERIFIED\"}")
            << true;
        // The counterpart: a 401 alone, without a message, is not taken as proof that the password
        // is wrong.
        QTest::newRow("401 without a message") << "fault" << 401 << QByteArray("{}") << true;
        QTest::newRow("connection dropped") << "drop" << 0 << QByteArray() << true;
    }
    void failedRelogin()
    {
        QFETCH(QString, cause);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, kept);
        QVERIFY(!login(sample::trainer));
        QVERIFY(store->canPersonal());
        const StoredCredentials before =
            cause == u"stored password" ? StoredCredentials{sample::trainer.email, "Veche-2023!", "trainer", server->baseUrlText()}
                                        : credentialsOf(sample::trainer, server->baseUrlText());
        // Replaces what the sign-in has just stored. In the "stored password" row this puts an
        // outdated password there, while the server still has the current one.
        StoredCredentials::save(*secrets, before);
        if (cause == u"server password")
            (*server)->data().accountById(sample::trainer.id)->password = QStringLiteral("Alta-Parolă-2025!");
        if (cause == u"fault")
            (*server)->failNext("auth_login", status, body);
        if (cause == u"drop")
            (*server)->dropNext("auth_login");
        (*server)->expireSessions();
        // After this, the first auth_login in the log is the relogin's, not that of the test's own
        // sign-in.
        server->clearRequests();
        QSignalSpy states(store.get(), &AuthStore::stateChanged);
        QSignalSpy ended(store.get(), &AuthStore::sessionEnded);

        const auto reply = send("GET", "auth_me");
        QVERIFY(!reply);
        // The caller gets the refusal of its own request and not the error of the failed sign-in
        // behind it.
        QCOMPARE(reply.error().kind(), APIError::Kind::Unauthorized);
        // Without a new session there is no point in resending, so the request appears once.
        QCOMPARE(server->requests("auth_me").size(), 1);
        // The password comes from the secret store at the time of the relogin; the outdated one in
        // the "stored password" row would not be sent if the store reused what was typed at
        // sign-in.
        QCOMPARE(server->requests("auth_login").first().json().value("password").toString(), before.password);

        QCOMPARE(store->state(), State::LoggedOut);
        QCOMPARE(states.count(), 1);
        QCOMPARE(ended.count(), 1); // the signed-in session is over, whether the sign-in is kept or not
        QVERIFY(!store->user() && !store->profile());
        QVERIFY(api->csrfToken().isEmpty());
        QVERIFY(store->canPersonal()); // left for the next sign-in to decide
        QCOMPARE(storedCredentials(), kept ? std::optional(before) : std::nullopt);
    }

    void reloginDuringSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stored"); // the trainer's credentials from an earlier run
        // 1 when the relogin is settled by the sign-in already under way, 2 when it has to send
        // the stored credentials itself.
        QTest::addColumn<int>("sends");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<qint64>("signedIn");
        QTest::newRow("sign-in succeeds")
            << sample::trainer.email << sample::trainer.password << true << 1 << true << sample::trainer.id;
        // A relogin accepts whichever trainer signs in, even if the stored credentials name
        // another; the result is trainer2 with a single request.
        QTest::newRow("another trainer signs in")
            << sample::trainer2.email << sample::trainer2.password << true << 1 << true << sample::trainer2.id;
        // The client's password is accepted but the account refused, so the relogin goes on with
        // the stored trainer: two requests, the trainer signed in, and the relogin reports
        // success.
        QTest::newRow("client refused, stored trainer signs in")
            << sample::client.email << sample::client.password << true << 2 << true << sample::trainer.id;
        // The sign-in it waited for fails and there is nothing stored to fall back on, so the
        // relogin reports false without sending anything.
        QTest::newRow("sign-in fails, nothing stored")
            << sample::trainer.email << QStringLiteral("Greșită-2024!") << false << 1 << false << qint64(0);
    }
    void reloginDuringSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, stored);
        QFETCH(int, sends);
        QFETCH(bool, renewed);
        QFETCH(qint64, signedIn);
        if (stored)
            StoredCredentials::save(*secrets, credentialsOf(sample::trainer, server->baseUrlText()));
        (*server)->delayNext("auth_login", 200);

        Completion signIn;
        std::optional<bool> relogin;
        store->login(email, password, "trainer", this, signIn.callback());
        // Issued while the sign-in's reply is held back. Without joining it, the relogin would
        // send a second request at once and the two sessions would compete.
        store->relogin([&](bool ok) { relogin = ok; });
        QTRY_VERIFY(signIn.arrived && relogin.has_value());

        QCOMPARE(*relogin, renewed);
        QCOMPARE(server->requests("auth_login").size(), sends);
        // No restore has been run, so the failing row also shows that the store ends in LoggedOut
        // and does not stay in Loading.
        QCOMPARE(store->state(), renewed ? State::LoggedIn : State::LoggedOut);
        if (renewed)
            QCOMPARE(store->user()->id, signedIn);
    }

    // --- Role predicates and display values -----------------------------------------------

    void displayValues_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("audioRest");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<qint64>("profileID"); // -1 for none
        QTest::addColumn<bool>("solo");
        QTest::addColumn<bool>("clientSide");
        QTest::addColumn<bool>("admin");
        // Puts an auth_me reply together. A null role or profile leaves the whole key out, so
        // reply("admin", nullptr) has a user with a role and no profile, which is not the same as
        // an empty profile.
        auto reply = [](const char* role, const char* profile) {
            QByteArray json = "{\"user\":{\"id\":1,\"email\":\"ana@zentrel.example\"";
            if (role)
                json += QByteArray(",\"role\":\"") + role + '"';
            json += '}';
            if (profile)
                json += QByteArray(",\"profile\":") + profile;
            return json + '}';
        };
        const QString email = QStringLiteral("ana@zentrel.example");
        QTest::newRow("trainer") << reply("ADMIN", "{\"id\":101,\"first_name\":\"Andrei\",\"last_name\":\"Popescu\","
                                                   "\"audio_rest\":1}")
                                 << "Andrei Popescu" << true << "Zizazaze" << qint64(101) << false << false << true;
        // The id arrives as the text "102" and is read as the number 102. With no last name the
        // display name is the first name without a trailing space.
        QTest::newRow("superadmin, id as text")
            << reply("SUPERADMIN", "{\"id\":\"102\",\"first_name\":\"Mihai\"}") << "Mihai" << true << "Superadmin"
            << qint64(102) << false << false << true;
        // The text "0" switches the audio rest off just like the number 0. There is no id in the
        // profile, so the -1 stands for an absent profile id.
        QTest::newRow("client, audio_rest text 0")
            << reply("CLIENT", "{\"last_name\":\"Dumitrescu\",\"audio_rest\":\"0\"}") << "Dumitrescu" << false
            << "Client" << qint64(-1) << false << true << false;
        // Zero as a decimal also counts as off. Without any name in the profile, the e-mail is
        // displayed.
        QTest::newRow("solo, audio_rest 0.0") << reply("SOLO", "{\"audio_rest\":0.0}") << email << false
                                              << "Fitness Solo" << qint64(-1) << true << true << false;
        QTest::newRow("audio_rest false") << reply("ADMIN", "{\"audio_rest\":false}") << email << false << "Zizazaze"
                                          << qint64(-1) << false << false << true;
        // Any number other than zero is on; the value need not be exactly 1.
        QTest::newRow("audio_rest 2") << reply("ADMIN", "{\"audio_rest\":2}") << email << true << "Zizazaze"
                                      << qint64(-1) << false << false << true;
        // Text that is no number leaves the audio rest at its default, on, whereas the same kind
        // of text as id means no id.
        QTest::newRow("audio_rest not a number") << reply("ADMIN", "{\"audio_rest\":\"nu\",\"id\":\"abc\"}") << email
                                                 << true << "Zizazaze" << qint64(-1) << false << false << true;
        QTest::newRow("audio_rest null") << reply("ADMIN", "{\"audio_rest\":null}") << email << true << "Zizazaze"
                                         << qint64(-1) << false << false << true;
        QTest::newRow("first name only blanks") << reply("ADMIN", "{\"first_name\":\" \\t  \"}") << email << true
                                                << "Zizazaze" << qint64(-1) << false << false << true;
        // The names are joined by one space before the outer blanks are cut: a tab, Ana and a
        // space, the joining space, then a space, Pop and a tab. The ends go and three spaces
        // remain in the middle.
        QTest::newRow("names padded with blanks")
            << reply("ADMIN", "{\"first_name\":\"\\tAna \",\"last_name\":\" Pop\\t\"}") << "Ana   Pop" << true
            << "Zizazaze" << qint64(-1) << false << false << true;
        // Only spaces and tabs are cut, so the trailing line break stays in the displayed name.
        QTest::newRow("line break is no blank") << reply("ADMIN", "{\"first_name\":\"Ana\\n\"}") << "Ana\n" << true
                                                << "Zizazaze" << qint64(-1) << false << false << true;
        // A null name is skipped like a missing one, while a number is used as its text, 42.
        QTest::newRow("first name null, numeric last name")
            << reply("ADMIN", "{\"first_name\":null,\"last_name\":42}") << "42" << true << "Zizazaze" << qint64(-1)
            << false << false << true;
        // The last resort in the order of names: profile, then e-mail, then a fixed placeholder.
        QTest::newRow("no profile, user without e-mail")
            << QByteArray("{\"user\":{\"id\":9,\"role\":\"ADMIN\"}}") << "Utilizator" << true << "Zizazaze"
            << qint64(-1) << false << false << true;
        // An unrecognised role matches none of the predicates and gets the neutral subtitle, but
        // it does not end the session.
        QTest::newRow("role in lower case") << reply("admin", nullptr) << email << true << "Utilizator" << qint64(-1)
                                            << false << false << false;
        QTest::newRow("no role") << reply(nullptr, nullptr) << email << true << "Utilizator" << qint64(-1) << false
                                 << false << false;
        QTest::newRow("no user, no profile") << QByteArray("{}") << "Utilizator" << true << "Utilizator" << qint64(-1)
                                             << false << false << false;
        // The subtitle follows what the reply says: the test asks for personal mode off, the
        // answer says on, and the answer is displayed.
        QTest::newRow("personal mode")
            << QByteArray("{\"user\":{\"id\":1,\"role\":\"SOLO\"},\"profile\":{\"id\":101,\"first_name\":\"Andrei\"},"
                          "\"can_personal\":true,\"personal_mode\":true}")
            << "Andrei" << true << QStringLiteral("Zizazaze · mod personal") << qint64(101) << true << true << false;
    }
    void displayValues()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, displayName);
        QFETCH(bool, audioRest);
        QFETCH(QString, subtitle);
        QFETCH(qint64, profileID);
        QFETCH(bool, solo);
        QFETCH(bool, clientSide);
        QFETCH(bool, admin);
        QVERIFY(!login(sample::trainer));
        // Noted before the replaced reply, none of which carries a token, to check below that its
        // absence does not clear the client's.
        const QString token = api->csrfToken();
        // The switch applies whatever auth_me answers.
        (*server)->failNext("auth_me", 200, reply);
        // Used here only as a way to feed the prepared reply into the signed-in store; the values
        // below are all derived from it.
        QVERIFY(!setPersonalMode(false));

        QCOMPARE(store->displayName(), displayName);
        QCOMPARE(store->audioRestEnabled(), audioRest);
        QCOMPARE(store->roleSubtitle(), subtitle);
        // Turns the table's -1 into the empty optional that the store returns for a missing or
        // unreadable id.
        QCOMPARE(store->profileID(), profileID < 0 ? std::nullopt : std::optional(profileID));
        QCOMPARE(store->isSolo(), solo);
        QCOMPARE(store->isClientSide(), clientSide);
        QCOMPARE(store->isAdmin(), admin);
        // A reply without a token keeps the session's.
        QCOMPARE(api->csrfToken(), token);
        // Holds for the empty reply too: losing the user's data in an auth_me answer to a switch
        // is not a sign-out.
        QCOMPARE(store->state(), State::LoggedIn);
    }
};

// Runs with a core application, which supplies the event loop the network and timers need without
// requiring a display. The generated moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAuthStore)
#include "tst_auth_store.moc"
