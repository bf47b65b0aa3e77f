/*
 * Follows a push token from its delivery, through the stored preference, to its upload, and a
 * notification from the decision to show it to the D-Bus call that carries it. The registrar is a
 * process-wide object, so each test gives it a fresh local web service, preferences and session,
 * then reads the outcome from the stored values and from the requests the service recorded. The
 * platform and the application's foreground state are fakes that the tests drive by hand. The
 * notification tests build their own centre and capture its messages, or send them over a private
 * bus.
 */
#include "api/auth_store.h"
#include "app/push_registrar.h"
#include "platform/app_lifecycle.h"
#include "platform/broadcasts.h"
#include "platform_gui/desktop_notifications.h"
#include "platform/preference_keys.h"
#include "platform/push_platform.h"
#include "platform/secret_store.h"
#include "support/private_bus.h"
#include "support/server/test_server.h"
#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace ztl;
namespace sample = ztl::test::sample;
using ztl::test::FakeNotificationServer;
using ztl::test::PrivateBus;

using Auth = NotificationAuthorization;
// Needed for the status column of settings_data, which keeps its values as QVariant.
Q_DECLARE_METATYPE(ztl::NotificationAuthorization)

namespace {

// Records whether a completion came and with what error; arrived is kept apart because a success
// also leaves error empty. The callback captures this object, so the object has to outlive the
// upload it is handed to.
struct Completion {
    bool arrived = false;
    std::optional<APIError> error;
    PushRegistrar::Done callback()
    {
        return [this](std::optional<APIError> e) {
            arrived = true;
            error = std::move(e);
        };
    }
};

// The presentation the delegate chose, seen from a test.
class AnsweringDelegate final : public NotificationCenterDelegate {
public:
    PresentationOptions options;
    int asked = 0;
    // Answers inside the call, which lets presentation() check the messages straight after post()
    // without running the event loop.
    void willPresent(const DesktopNotification&, std::function<void(PresentationOptions)> done) override
    {
        ++asked;
        done(options);
    }
};

} // namespace

// The smart pointers are rebuilt for each test, while the platform and lifecycle fakes live for
// the whole run. What those two remember, such as the number of registration requests, therefore
// carries over from one test to the next.
class TestPushRegistrar : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<test::ScopedPreferences> prefs;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<APIClient> api;
    std::unique_ptr<AuthStore> auth;
    FakePushPlatform platform;
    FakeAppLifecycle lifecycle{true};

    PushRegistrar& registrar() { return PushRegistrar::shared(); }
    QString pending() const { return (*prefs)->get(prefs::pendingPushToken); }
    bool hasPending() const { return (*prefs)->contains(prefs::pendingPushToken); }

    // Brings the session up in the order the store needs: restore() has to settle on LoggedOut
    // before the login starts.
    void signIn()
    {
        bool done = false;
        auth->restore();
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
        auth->login(sample::trainer.email, sample::trainer.password, "trainer", this,
                    [&](std::optional<APIError> e) {
                        done = true;
                        QVERIFY(!e);
                    });
        QTRY_VERIFY(done);
        // Drops the requests of the login itself, so the tests count only what they cause.
        server->clearRequests();
    }

    // Turns the asynchronous upload into a plain call: it runs the event loop until the completion
    // arrives and returns its error, or nothing on success. A timeout aborts the run, because
    // returning would destroy the Completion that the pending callback still points to.
    std::optional<APIError> upload()
    {
        Completion c;
        registrar().uploadPendingToken(*api, this, c.callback());
        if (!QTest::qWaitFor([&] { return c.arrived; }, 15000))
            qFatal("no completion for the upload");
        return c.error;
    }

    // The diagnostic texts sent so far; every push_diag carries its text twice.
    QStringList diagnostics() const
    {
        QStringList texts;
        for (const auto& r : server->requests("push_diag")) {
            // A body of any other shape aborts the run with qFatal; QVERIFY returns without a
            // value and so cannot be used in a function that returns a list.
            const QJsonObject body = r.json();
            if (body.value("state") != body.value("error") || body.size() != 2)
                qFatal("push_diag body not {state, error} with one text: %s", r.body.constData());
            texts << body.value("state").toString();
        }
        return texts;
    }

    // Lists the tokens of the recorded register requests in order, refused ones included, so a
    // token that was sent twice appears twice.
    QStringList uploadedTokens() const
    {
        QStringList tokens;
        for (const auto& r : server->requests("push_register")) {
            if (r.json().value("platform") != QJsonValue("ios") || r.json().size() != 2)
                qFatal("push_register body: %s", r.body.constData());
            tokens << r.json().value("token").toString();
        }
        return tokens;
    }

private slots:
    void initTestCase()
    {
        // The shared pointer refers to a member of this test object, so cleanupTestCase() clears
        // it before the member goes away.
        PushPlatform::setShared(&platform);
        // This name comes back as the first argument of the Notify call, which notifyMessage() and
        // throughTheBus() compare.
        QCoreApplication::setApplicationName("Zentrel Zizazaze");
    }
    void cleanupTestCase()
    {
        PushPlatform::setShared(nullptr);
    }
    void init()
    {
        server = std::make_unique<test::TestServer>();
        prefs = std::make_unique<test::ScopedPreferences>();
        secrets = SecretStore::inMemory();
        api = std::make_unique<APIClient>(**prefs);
        api->setBaseURL(server->baseUrlText());
        api->setTimeouts(3000, 3000);
        // didRegister() and the other registrar entry points take no client, so their diagnostics
        // reach this test's service through the shared one.
        APIClient::setShared(api.get());
        auth = std::make_unique<AuthStore>(*api, **prefs, *secrets);
        lifecycle.setActive(true);
    }
    void cleanup()
    {
        // Takes things down against the order of init(): the store was built on the client, the
        // preferences and the secrets, and the client on the preferences. The shared pointer is
        // cleared before the client it names is deleted.
        auth.reset();
        APIClient::setShared(nullptr);
        api.reset();
        secrets.reset();
        prefs.reset();
        server.reset();
    }

    // --- Registration ----------------------------------------------------------------------

    void hexToken_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("hex");
        QTest::newRow("0A FF") << QByteArray("\x0a\xff", 2) << "0aff";
        // The length is passed explicitly, because a literal that starts with a zero byte would
        // otherwise be read as an empty string.
        QTest::newRow("leading zero byte kept") << QByteArray("\x00\x01", 2) << "0001";
        QTest::newRow("32 bytes give 64 characters") << QByteArray(32, '\xab') << QString("ab").repeated(32);
        QTest::newRow("empty") << QByteArray() << "";
    }
    void hexToken()
    {
        QFETCH(QByteArray, token);
        QFETCH(QString, hex);
        QCOMPARE(PushRegistrar::hexToken(token), hex);
    }

    void deliveredTokenIsKeptAndAnnounced()
    {
        (*prefs)->set(prefs::pendingPushToken, QStringLiteral("older"));
        (*prefs)->set(prefs::pushLastError, QStringLiteral("an earlier failure"));
        // The spy has to exist before the token is delivered, since the broadcast is posted within
        // the call.
        QSignalSpy broadcasts(&Broadcasts::shared(), &Broadcasts::posted);

        registrar().didRegister(QByteArray("\x0a\xff", 2));
        // The token, the cleared error and the broadcast are checked without waiting: all three
        // are done when didRegister() returns. Only the diagnostic needs the network and is polled
        // for.
        QCOMPARE(pending(), QStringLiteral("0aff"));
        QVERIFY(!(*prefs)->contains(prefs::pushLastError));
        QCOMPARE(broadcasts.count(), 1);
        QCOMPARE(broadcasts.first().first().toString(), QStringLiteral("ztlPushTokenReady"));
        // The length counts hex characters, not bytes: the two bytes 0A FF become "0aff", hence 4.
        QTRY_COMPARE(diagnostics(), QStringList{"registered token_len=4"});
        // Announced only: the upload belongs to the signed-in session.
        QVERIFY(server->requests("push_register").isEmpty());
    }

    void failureIsKeptForDiagnosis()
    {
        // The quotes and angle brackets show that the text reaches both the preference and the
        // JSON body unaltered.
        registrar().didFailToRegister(QStringLiteral("no valid \"aps-environment\" <entitlement>"));
        QCOMPARE((*prefs)->get(prefs::pushLastError), QStringLiteral("no valid \"aps-environment\" <entitlement>"));
        QTRY_COMPARE(diagnostics(), QStringList{"FAILED | no valid \"aps-environment\" <entitlement>"});
        QVERIFY(!hasPending());

        // Until the next successful registration.
        registrar().didRegister(QByteArray(4, '\x01'));
        QVERIFY(!(*prefs)->contains(prefs::pushLastError));
    }

    // The number in the diagnostic is the status value, and only 2 and 3 lead to a registration.
    // The other statuses are still reported, so a refusal can be seen in the diagnostics.
    void settings_data()
    {
        QTest::addColumn<NotificationAuthorization>("status");
        QTest::addColumn<QString>("diagnostic");
        QTest::addColumn<int>("registrations");
        QTest::newRow("not determined") << Auth::NotDetermined << "state=0" << 0;
        QTest::newRow("denied") << Auth::Denied << "state=1" << 0;
        QTest::newRow("authorised") << Auth::Authorized << "state=2" << 1;
        QTest::newRow("provisional registers too") << Auth::Provisional << "state=3" << 1;
        QTest::newRow("ephemeral") << Auth::Ephemeral << "state=4" << 0;
    }
    void settings()
    {
        QFETCH(NotificationAuthorization, status);
        QFETCH(QString, diagnostic);
        QFETCH(int, registrations);
        // The fake counts over the whole run, so only the difference from here on belongs to this
        // row.
        const int before = platform.registrationRequests();
        registrar().handleNotificationSettings({status});
        QTRY_COMPARE(diagnostics(), QStringList{diagnostic});
        // Lets a registration that is still queued run before the count is read; without it a
        // wrong request in a row that expects 0 could be missed.
        QCoreApplication::processEvents();
        QCOMPARE(platform.registrationRequests() - before, registrations);
    }

    // The notification centre may answer on any thread: the request and the registration still
    // leave from the main thread.
    void settingsFromAnotherThread()
    {
        const int before = platform.registrationRequests();
        std::unique_ptr<QThread> worker(
            QThread::create([this] { registrar().handleNotificationSettings({Auth::Authorized}); }));
        worker->start();
        // Blocks the main thread, so work the worker has queued for it runs only once the polling
        // below spins the event loop.
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(diagnostics(), QStringList{"state=2"});
        QTRY_COMPARE(platform.registrationRequests(), before + 1);
        // The fake noted the thread on which it was asked; a direct call from the worker would
        // show up here.
        QCOMPARE(platform.requestThread(), QThread::currentThread());
    }

    // --- Upload ----------------------------------------------------------------------------

    void nothingPendingSendsNothing()
    {
        signIn();
        // With no stored token the upload still completes, without an error and without a request;
        // a caller that waits for it is not left hanging.
        QVERIFY(!upload());
        QVERIFY(server->requests("push_register").isEmpty());
        QVERIFY(server->requests("push_diag").isEmpty());
    }

    // The first upload sends the token and removes it from the preferences. The second finds none,
    // so it succeeds without sending and the count of register requests stays at 1.
    void pendingTokenGoesOutOnce()
    {
        signIn();
        (*prefs)->set(prefs::pendingPushToken, QStringLiteral("0aff"));
        QVERIFY(!upload());
        QCOMPARE(uploadedTokens(), QStringList{"0aff"});
        QVERIFY(!hasPending());
        // The outcome is the diagnostic's: it was sent before the upload finished.
        QCOMPARE(diagnostics(), QStringList{"token_sent ok"});

        // The next sign-in finds nothing left to send.
        QVERIFY(!upload());
        QCOMPARE(uploadedTokens().size(), 1);
    }

    // The token is removed only after the service has accepted it. A refused upload reports the
    // server error and keeps "beef" stored, which is all the next attempt needs.
    void failedUploadKeepsTheToken()
    {
        signIn();
        (*prefs)->set(prefs::pendingPushToken, QStringLiteral("beef"));
        (*server)->failNext("push_register", 500, "{\"error\":\"Indisponibil.\"}");
        const auto error = upload();
        QVERIFY(error);
        QCOMPARE(error->kind(), APIError::Kind::Server);
        QCOMPARE(pending(), QStringLiteral("beef"));
        // The "token_sent ok" text follows a successful registration, so a refused one leaves no
        // diagnostic behind.
        QVERIFY(server->requests("push_diag").isEmpty());

        // The next sign-in sends the same token again.
        QVERIFY(!upload());
        // The scripted failure applies to one request: the first "beef" is the refused attempt,
        // the second the accepted one.
        QCOMPARE(uploadedTokens(), (QStringList{"beef", "beef"}));
        QVERIFY(!hasPending());
    }

    // The upload is a request of the session: an expired one is renewed and the upload resent.
    void expiredSessionIsRenewed()
    {
        signIn();
        (*prefs)->set(prefs::pendingPushToken, QStringLiteral("cafe"));
        (*server)->expireSessions();
        (*server)->resetLoginCount();
        QVERIFY(!upload());
        // The counter was set back after signIn(), so this 1 is the renewal alone, with no login
        // repeated.
        QCOMPARE((*server)->loginCount(), 1);
        QCOMPARE(uploadedTokens(), (QStringList{"cafe", "cafe"}));
        QVERIFY(!hasPending());
    }

    // Removing the pending token after an upload must not remove a newer one. Here 0001 is on its
    // way and its reply is held for 300 ms, 0002 is stored meanwhile, and when the reply for 0001
    // arrives 0002 has to be left in place.
    void tokenDeliveredDuringTheUploadStaysPending()
    {
        signIn();
        (*prefs)->set(prefs::pendingPushToken, QStringLiteral("0001"));
        (*server)->delayNext("push_register", 300);
        Completion c;
        registrar().uploadPendingToken(*api, this, c.callback());
        // Once the request is at the service the old token has been read, so the next delivery
        // surely falls between the sending and the reply.
        QVERIFY(server->waitForRequests("push_register"));
        registrar().didRegister(QByteArray("\x00\x02", 2));
        QTRY_VERIFY(c.arrived);
        QVERIFY(!c.error);
        QCOMPARE(pending(), QStringLiteral("0002"));
    }

    // The upload has two steps, register and then the diagnostic, and its completion carries the
    // error of the second. The pending token is already gone by then, so an error here does not
    // mean that the token will be sent again.
    void failedDiagnosticIsTheOutcome()
    {
        signIn();
        (*prefs)->set(prefs::pendingPushToken, QStringLiteral("0aff"));
        (*server)->failNext("push_diag", 500, "{\"error\":\"x\"}");
        QVERIFY(upload());
        // The token itself reached the service.
        QVERIFY(!hasPending());
    }

    // --- Launch and the Linux desktop ------------------------------------------------------

    void launchWiring()
    {
        configurePushLaunchServices();
        QCOMPARE(DesktopNotifications::shared().delegate(),
                 static_cast<NotificationCenterDelegate*>(&PushCenterDelegate::shared()));
        // The desktop reports notifications as authorised: the registrar asks for a token.
        QTRY_COMPARE(diagnostics(), QStringList{"state=2"});
        QTRY_COMPARE(platform.registrationRequests() > 0, true);
        platform.deliverToken(QByteArray("\xde\xad", 2));
        // No waiting here: the fake's delivery reaches the registrar's slot within the call, which
        // shows that the launch code connected the two.
        QCOMPARE(pending(), QStringLiteral("dead"));
        platform.deliverFailure(QStringLiteral("gone"));
        QCOMPARE((*prefs)->get(prefs::pushLastError), QStringLiteral("gone"));
    }

    // A desktop without remote push answers each request with a failure, which then takes the same
    // path as a real registration error: stored text, a FAILED diagnostic and no token.
    void linuxDesktopNeverDeliversAToken()
    {
        LinuxPushPlatform linuxPlatform;
        QVERIFY(!linuxPlatform.remotePushAvailable());
        QSignalSpy tokens(&linuxPlatform, &PushPlatform::registered);
        QSignalSpy failures(&linuxPlatform, &PushPlatform::registrationFailed);
        // Connected by hand, because the launch wiring belongs to the shared platform, which is
        // the fake one in this test.
        connect(&linuxPlatform, &PushPlatform::registrationFailed, &registrar(), &PushRegistrar::didFailToRegister);
        linuxPlatform.registerForRemoteNotifications();
        QCOMPARE(failures.count(), 0); // later, not inside the call
        QTRY_COMPARE(failures.count(), 1);
        QCOMPARE(tokens.count(), 0);
        QCOMPARE((*prefs)->get(prefs::pushLastError), LinuxPushPlatform::unavailableDescription());
        QTRY_COMPARE(diagnostics(), QStringList{"FAILED | " + LinuxPushPlatform::unavailableDescription()});
        QVERIFY(!hasPending());
    }

    // --- Foreground notifications ----------------------------------------------------------

    void centreDelegateAnswersBannerAndSound()
    {
        std::optional<PresentationOptions> answer;
        int answers = 0;
        // The callback writes to local variables by reference, so the answer has to come before
        // this function returns.
        PushCenterDelegate::shared().willPresent({"Pauză gata", "Următorul set"}, [&](PresentationOptions o) {
            answer = o;
            ++answers;
        });
        // The delegate does not answer inside the call. Whoever posts a notification has to cope
        // with a later answer.
        QVERIFY(!answer);
        QTRY_VERIFY(answer);
        // 18 is 16 plus 2. The presentation rows use the parts alone: 16 gives a banner without
        // sound, 2 gives nothing to show.
        QCOMPARE(answer->toInt(), 18);
        // Leaves time for a second answer, which would raise the count above 1.
        QTest::qWait(20);
        QCOMPARE(answers, 1);
    }

    void notifyMessage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain Romanian text unchanged") << "Pauza s-a încheiat: ține-te bine!" << "Pauza s-a încheiat: ține-te bine!";
        QTest::newRow("tags") << "<b>Andrei</b> <a href=\"x\">a</a>" << "&lt;b&gt;Andrei&lt;/b&gt; &lt;a href=\"x\"&gt;a&lt;/a&gt;";
        // An ampersand is escaped even where it already starts an entity, so "&amp;" goes out as
        // "&amp;amp;" and the reader sees the text that was written.
        QTest::newRow("ampersand, entity text") << "A & B &amp; C" << "A &amp; B &amp;amp; C";
        QTest::newRow("comparison") << "1 < 2 > 0" << "1 &lt; 2 &gt; 0";
        // Quotes matter only inside attributes, and escaped text has no tags left to hold any.
        QTest::newRow("quotes stay") << "'a' \"b\"" << "'a' \"b\"";
    }
    void notifyMessage()
    {
        QFETCH(QString, body);
        QFETCH(QString, sent);
        const QString title = "Mesaj <nou> & important";
        // Building the message is separate from sending it, so the whole call can be checked here
        // without a bus.
        const QDBusMessage m = DesktopNotifications::notifyMessage({title, body}, PushCenterDelegate::foregroundOptions);
        QCOMPARE(m.type(), QDBusMessage::MethodCallMessage);
        QCOMPARE(m.service(), QStringLiteral("org.freedesktop.Notifications"));
        QCOMPARE(m.path(), QStringLiteral("/org/freedesktop/Notifications"));
        QCOMPARE(m.interface(), QStringLiteral("org.freedesktop.Notifications"));
        QCOMPARE(m.member(), QStringLiteral("Notify"));
        const QVariantList a = m.arguments();
        // The protocol's signature "susssasa{sv}i": a server refuses any other.
        QStringList types;
        for (const QVariant& v : a)
            types << v.metaType().name();
        QCOMPARE(types, (QStringList{"QString", "uint", "QString", "QString", "QString", "QStringList", "QVariantMap", "int"}));
        QCOMPARE(a[0].toString(), QStringLiteral("Zentrel Zizazaze"));
        // 0 means that the call replaces no earlier notification.
        QCOMPARE(a[1].toUInt(), 0u);
        QCOMPARE(a[3].toString(), title); // the summary is plain text by the protocol
        QCOMPARE(a[4].toString(), sent);
        // Actions come as pairs of key and label. "default" is the click on the notification
        // itself, so its label can be empty.
        QCOMPARE(a[5].toStringList(), (QStringList{"default", ""}));
        // -1 leaves the display time to the notification server.
        QCOMPARE(a[7].toInt(), -1);
    }

    // Who decides the presentation, and how it is asked of the server.
    void presentation_data()
    {
        QTest::addColumn<bool>("inFront");
        QTest::addColumn<bool>("withDelegate");
        QTest::addColumn<int>("delegateAnswer");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QVariantMap>("hints");
        // "transient" keeps a notification out of the server's list. It is set when the answer
        // asks for a banner but no list entry, as 18 does, and is absent in the background row,
        // which wants the list as well.
        const QVariantMap bannerAndSound{{"sound-name", "message-new-instant"}, {"transient", true}};
        QTest::newRow("in front: the delegate's banner with sound, no list entry")
            << true << true << 18 << true << bannerAndSound;
        QTest::newRow("in front without sound") << true << true << 16 << true
                                                << QVariantMap{{"suppress-sound", true}, {"transient", true}};
        // Sound alone is not enough to send a message: without a banner or a list entry the call
        // is left out altogether.
        QTest::newRow("in front, neither banner nor list") << true << true << 2 << false << QVariantMap{};
        QTest::newRow("in front without a delegate: not shown") << true << false << 0 << false << QVariantMap{};
        QTest::newRow("in the background: banner, sound and list, no delegate asked")
            << false << true << 0 << true << QVariantMap{{"sound-name", "message-new-instant"}};
    }
    void presentation()
    {
        QFETCH(bool, inFront);
        QFETCH(bool, withDelegate);
        QFETCH(int, delegateAnswer);
        QFETCH(bool, sent);
        QFETCH(QVariantMap, hints);
        lifecycle.setActive(inFront);
        // Declared before the centre, so it is destroyed after it and the centre's pointer stays
        // valid throughout.
        AnsweringDelegate delegate;
        delegate.options = PresentationOptions::fromInt(delegateAnswer);
        DesktopNotifications centre;
        centre.setLifecycle(&lifecycle);
        if (withDelegate)
            centre.setDelegate(&delegate);
        QList<QDBusMessage> messages;
        // Takes the messages in place of the bus, so this test runs on machines without one.
        centre.setTransport([&](const QDBusMessage& m) { messages << m; });

        centre.post({"Pauză gata", "Set 2 <din> 4"});
        QCOMPARE(messages.size(), sent ? 1 : 0);
        // The delegate is asked once in the foreground and not at all in the background, where the
        // options are fixed.
        QCOMPARE(delegate.asked, inFront && withDelegate ? 1 : 0);
        // The hints may be held as a plain map or as a D-Bus argument; qdbus_cast reads both.
        if (sent)
            QCOMPARE(qdbus_cast<QVariantMap>(messages[0].arguments().at(6)), hints);
    }

    void missingBusIsSilent()
    {
        lifecycle.setActive(false);
        // Connecting to a path that does not exist gives a connection object that is not
        // connected. It is registered under its name, which the last line releases.
        DesktopNotifications centre(QDBusConnection::connectToBus("unix:path=/nonexistent/ztl-bus", "ztl-missing"));
        centre.setLifecycle(&lifecycle);
        QSignalSpy dropped(&centre, &DesktopNotifications::dropped);
        // From here to the end of the test function any warning fails it, so this has to come
        // before post().
        QTest::failOnWarning(QRegularExpression(".*"));
        centre.post({"Titlu", "Text"});
        QCOMPARE(dropped.count(), 1);
        QDBusConnection::disconnectFromBus("ztl-missing");
    }

    // On a real bus: the call as the notification service receives it, a missing service, and
    // clicks on our notifications only.
    void throughTheBus()
    {
        PrivateBus bus;
        // A machine without the daemon skips the test, while a daemon that is installed but does
        // not start fails it.
        if (!bus.installed())
            QSKIP("dbus-daemon is not installed");
        QVERIFY2(bus.error().isEmpty(), qPrintable(bus.error()));
        lifecycle.setActive(false);
        DesktopNotifications centre(bus.connect("ztl-app"));
        centre.setLifecycle(&lifecycle);
        QSignalSpy delivered(&centre, &DesktopNotifications::delivered);
        QSignalSpy dropped(&centre, &DesktopNotifications::dropped);
        QSignalSpy activated(&centre, &DesktopNotifications::activated);

        QTest::failOnWarning(QRegularExpression(".*"));
        centre.post({"Titlu", "Nimeni nu ascultă"});
        // The bus is up but nobody owns the service name, so the failure comes back later as a
        // reply and has to be waited for.
        QVERIFY(dropped.wait(10000));
        QCOMPARE(delivered.count(), 0);

        FakeNotificationServer fake;
        // A second connection, so the call really travels across the bus instead of staying within
        // one connection.
        QDBusConnection serverSide = bus.connect("ztl-notification-server");
        QVERIFY(fake.serveOn(serverSide));

        centre.post({"Antrenament", "Ana & Mihai <azi>"});
        QVERIFY(delivered.wait(10000));
        // The id is the one from the server's reply; the click further down is matched against it.
        QCOMPARE(delivered.first().first().toUInt(), 41u);
        QCOMPARE(fake.calls.size(), 1);
        const auto& call = fake.calls.first();
        QCOMPARE(call.appName, QStringLiteral("Zentrel Zizazaze"));
        QCOMPARE(call.summary, QStringLiteral("Antrenament"));
        QCOMPARE(call.body, QStringLiteral("Ana &amp; Mihai &lt;azi&gt;"));
        QCOMPARE(call.actions, (QStringList{"default", ""}));
        QCOMPARE(call.hints.value("sound-name").toString(), QStringLiteral("message-new-instant"));
        QCOMPARE(call.expireTimeout, -1);

        // Both signals leave on one connection, and the bus keeps their order: had the foreign id
        // 7 been accepted, it would be the first activation and the comparison with 41 would fail.
        emit fake.ActionInvoked(7, "default"); // another program's notification
        emit fake.ActionInvoked(41, "default");
        QVERIFY(activated.wait(10000));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toUInt(), 41u);
    }
};

QTEST_MAIN(TestPushRegistrar)
#include "tst_push_registrar.moc"
