/*
 * Tests the macOS update check in three layers: the version comparison, the decision on one
 * manifest reply, and the whole check against a local web service. The end-to-end tests go through
 * runCheck, which waits for the reply and then lets the event loop deliver the alert. Alerts and
 * opened links are caught by two process-wide hooks, which record them in the object's lists and
 * answer with a preset button. Each test and data row starts with fresh preferences, because an
 * offered version leaves a flag there that silences the next offer of it.
 */
#include "api/language_bundle.h"
#include "api/network_transport.h"
#include "app/update_check.h"
#include "platform_gui/external_links.h"
#include "platform/preference_keys.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using namespace ztl;

namespace {

const QString kManifest = QStringLiteral("/downloads/mac/latest.json");
// Expected when the manifest has no usable notes. The tests comparing with it install no language
// bundle, so the text is the built-in Romanian one.
const QString kDefaultMessage = QStringLiteral("Descarcă actualizarea și înlocuiește aplicația din Applications.");

// What the responder was given, copied so that a test can compare it once the alert has been
// answered.
struct ShownAlert {
    QString title;
    QString message;
    QStringList buttons;
    QList<AlertButton::Role> roles;
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScopedPreferences> prefs;
    QList<ShownAlert> alerts;
    // The index of the button the responder presses: with the buttons "Descarcă", "Mai târziu", 0
    // downloads and 1 puts it off.
    int answer = 1; // "Mai târziu" unless a test says otherwise
    QList<QUrl> opened;

    // One check against the server through a network manager of the test's own, waited for to
    // its end (the decision runs in the reply's own completion, before the manager's signal
    // reaches the event loop).
    void runCheck(const QString& baseURL, QWidget* parent)
    {
        // The manager is declared before the transport that points to it, so it is destroyed after
        // it. The spy is connected before the check starts, so no completion can be missed.
        QNetworkAccessManager network;
        NetworkTransport transport(&network);
        QSignalSpy finished(&network, &QNetworkAccessManager::finished);
        checkMacUpdate(baseURL, parent, &transport);
        QVERIFY(finished.wait(10000));
        QTest::qWait(0); // the alert's answer is delivered from the event loop
        QCoreApplication::processEvents();
    }

    // False both when the flag was never stored and when it was stored as false. The version is
    // part of the name exactly as spelled, so "1.1" and "1.1.0" are separate flags.
    bool prompted(const QString& version) const
    {
        // The stored name itself, spelled out: other versions of the application read it.
        return (*prefs)->get(PrefKey<bool>{QStringLiteral("macUpdatePrompted-") + version, false});
    }

private slots:
    void initTestCase()
    {
        // runCheck passes no version, so the running one is fixed here: 1.0.0, below the 1.1.0 the
        // service can announce.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // Both hooks capture this object and are set once for all tests. They read the members at
        // the time of the call, so a test can change the answer just before its check.
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            ShownAlert shown{title, message, {}, {}};
            for (const AlertButton& b : buttons) {
                shown.buttons << b.text;
                shown.roles << b.role;
            }
            alerts << shown;
            return answer;
        });
        ExternalLinks::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The hooks are static and hold a pointer to this object, so they are emptied before it
        // goes.
        Alerts::setResponder({});
        ExternalLinks::setOpener({});
    }
    // Runs before each data row too. Many rows of replyDecision offer version 1.1 or 1.1.0, and a
    // flag kept from one row would turn the next offer into a refusal.
    void init()
    {
        prefs = std::make_unique<test::ScopedPreferences>();
        alerts.clear();
        opened.clear();
        answer = 1;
    }
    // Ends the scoped preferences before init makes the next ones; otherwise the new ones would be
    // created while the old still existed.
    void cleanup() { prefs.reset(); }

    // Versions are split at the dots and compared piece by piece as numbers. A piece that is not
    // wholly a number counts as 0, so a misspelled version tends to lose and no offer is made.
    void newerVersion_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.10 over 1.9: numbers, not text") << "1.10" << "1.9" << true;
        QTest::newRow("1.2 against 1.2.0: missing pieces are 0") << "1.2" << "1.2.0" << false;
        QTest::newRow("1.2.0.1 over 1.2") << "1.2.0.1" << "1.2" << true;
        QTest::newRow("2 over 1.9.9") << "2" << "1.9.9" << true;
        QTest::newRow("older") << "1.0.9" << "1.1" << false;
        QTest::newRow("equal") << "1.1.0" << "1.1.0" << false;
        // Read as 1.0 against 1.2, hence older. The next row compares the same 1.0 with 1.0, which
        // is equal and so not newer either.
        QTest::newRow("1.2b against 1.2: 2b counts as 0") << "1.2b" << "1.2" << false;
        QTest::newRow("1.2b against 1.0") << "1.2b" << "1.0" << false;
        // Leaves 1 and 3, compared with 1 and 2. Were the empty piece kept as 0, it would be 1.0.3
        // and lose.
        QTest::newRow("empty pieces dropped") << "1..3" << "1.2" << true;
        QTest::newRow("leading and trailing dots") << ".1.2." << "1.2" << false;
        QTest::newRow("current without version is 0") << "0.0.1" << "0" << true;
        QTest::newRow("plus sign allowed") << "+2" << "1" << true;
        // Not newer whether the piece is read as -1 or as 0.
        QTest::newRow("negative piece") << "1.-1" << "1.0" << false;
        QTest::newRow("beyond 64 bits counts as 0") << "99999999999999999999" << "1" << false;
        // The two differ only in the last digit, which a double cannot hold: the comparison has to
        // stay in integers.
        QTest::newRow("largest 64-bit piece") << "9223372036854775807" << "9223372036854775806" << true;
        // Trimmed, it would be 2 and newer than 1; the blank makes it 0.
        QTest::newRow("blank inside a piece") << "2 " << "1" << false;
        QTest::newRow("sign alone") << "+" << "0" << false;
    }
    void newerVersion()
    {
        QFETCH(QString, offered);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(isNewerVersion(offered, current), newer);
    }

    // The manifest decision: each row changes one thing of an acceptable reply.
    void replyDecision_data()
    {
        QTest::addColumn<int>("status"); // -1: no response
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("message"); // empty: no offer

        const QByteArray good = "{\"version\":\"1.1.0\",\"url\":\"https://zentrel.example/d/z.tar.gz\",\"notes\":\"<b>Nou</b>\"}";
        QTest::newRow("offered, notes as message") << 200 << good << "1.0.0" << "<b>Nou</b>";
        QTest::newRow("without notes: the built-in message")
            << 200 << QByteArray("{\"version\":\"1.1.0\",\"url\":\"https://zentrel.example/z\"}") << "1.0.0"
            << kDefaultMessage;
        QTest::newRow("notes of another type: the built-in message")
            << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"https://zentrel.example/z\",\"notes\":5}") << "1.0"
            << kDefaultMessage;
        // QUrl lower-cases the host, so the two spellings compare equal.
        QTest::newRow("host differing only in letter case")
            << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"https://Zentrel.EXAMPLE/z\",\"notes\":\"n\"}") << "1.0"
            << "n";
        QTest::newRow("current version 0") << 200 << good << "0" << "<b>Nou</b>";

        QTest::newRow("http") << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"http://zentrel.example/z\"}")
                              << "1.0" << "";
        // QUrl lower-cases a scheme as well, so this refusal depends on looking at the address as
        // the manifest wrote it.
        QTest::newRow("HTTPS in capitals: letter case counts")
            << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"HTTPS://zentrel.example/z\"}") << "1.0" << "";
        QTest::newRow("another scheme") << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"ftp://zentrel.example/z\"}")
                                        << "1.0" << "";
        QTest::newRow("another host") << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"https://evil.example/z\"}")
                                      << "1.0" << "";
        QTest::newRow("a subdomain is another host")
            << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"https://cdn.zentrel.example/z\"}") << "1.0" << "";
        QTest::newRow("no host") << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"https:/z\"}") << "1.0" << "";
        // The port is above 65535, which makes the QUrl invalid although the scheme and host would
        // pass.
        QTest::newRow("url not an address") << 200 << QByteArray("{\"version\":\"1.1\",\"url\":\"https://zentrel.example:99999/z\"}")
                                            << "1.0" << "";
        QTest::newRow("url missing") << 200 << QByteArray("{\"version\":\"1.1\"}") << "1.0" << "";
        QTest::newRow("url not a string") << 200 << QByteArray("{\"version\":\"1.1\",\"url\":[\"https://zentrel.example/z\"]}")
                                          << "1.0" << "";
        QTest::newRow("version a number") << 200 << QByteArray("{\"version\":1.1,\"url\":\"https://zentrel.example/z\"}")
                                          << "1.0" << "";
        QTest::newRow("not newer") << 200 << good << "1.1.0" << "";
        QTest::newRow("status 304") << 304 << good << "1.0.0" << "";
        QTest::newRow("status 500") << 500 << good << "1.0.0" << "";
        QTest::newRow("status 201") << 201 << good << "1.0.0" << "";
        QTest::newRow("no response") << -1 << good << "1.0.0" << "";
        QTest::newRow("an array") << 200 << QByteArray("[" + good + "]") << "1.0.0" << "";
        // The good reply without its closing brace.
        QTest::newRow("malformed JSON") << 200 << good.left(good.size() - 1) << "1.0.0" << "";
        QTest::newRow("empty body") << 200 << QByteArray() << "1.0.0" << "";
    }
    void replyDecision()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, current);
        QFETCH(QString, message);
        // A status of -1 drops the body as well as the status, so that row's good manifest never
        // reaches the decision.
        const auto httpStatus = status < 0 ? std::nullopt : std::optional<int>(status);
        const auto data = status < 0 ? std::nullopt : std::optional<QByteArray>(body);

        const auto offer = handleMacUpdateReply(data, httpStatus, QStringLiteral("zentrel.example"), current, **prefs);
        QCOMPARE(offer.has_value(), !message.isEmpty());
        if (!offer) {
            // A refusal must leave no flag, or a later correct manifest for that version would not
            // be offered. These are the two spellings the rows use.
            QVERIFY(!prompted(QStringLiteral("1.1.0")) && !prompted(QStringLiteral("1.1")));
            return;
        }
        QCOMPARE(offer->message, message);
        QVERIFY(prompted(offer->version));
        // Asked again (the next start): never a second time for that version.
        QVERIFY(!handleMacUpdateReply(data, httpStatus, QStringLiteral("zentrel.example"), current, **prefs));
    }

    void eachVersionHasItsOwnFlag()
    {
        // Only the version varies; the host matches and the preferences stay the same across the
        // calls, so each result depends on the flags left by the earlier ones.
        const auto reply = [&](const char* version) {
            const QByteArray body = QByteArray("{\"version\":\"") + version + "\",\"url\":\"https://h.example/z\"}";
            return handleMacUpdateReply(body, 200, QStringLiteral("h.example"), QStringLiteral("1.0"), **prefs);
        };
        QVERIFY(reply("1.1"));
        QVERIFY(!reply("1.1"));
        // Spelled differently, the same number is another flag, as the manifest spells it.
        QCOMPARE(reply("1.1.0"), (MacUpdateOffer{"1.1.0", kDefaultMessage, QUrl("https://h.example/z")}));
        QVERIFY(reply("1.2"));
    }

    // Against the local web service, in both languages: the dialog's texts and buttons, and
    // "Descarcă" opening the release address.
    void offerFromTheService_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("ro") << "ro" << "Versiune nouă 1.1.0" << QStringList{"Descarcă", "Mai târziu"};
        QTest::newRow("en") << "en" << "New version 1.1.0" << QStringList{"Download", "Later"};
    }
    void offerFromTheService()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QVERIFY(LanguageBundle::install());
        // Runs also when a failed comparison returns early, so the installed language does not
        // reach the tests after this one.
        auto uninstall = qScopeGuard([] { LanguageBundle::uninstall(); });
        (*prefs)->set(prefs::appLanguage, language);
        test::TestServer server;
        server->setAnnouncesNewerRelease(true);
        QWidget window;
        answer = 0;

        runCheck(server.baseUrlText(), &window);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0].title, title);
        // The service's own notes, shown as sent: they stay Romanian in the English row, while the
        // title and buttons follow the language.
        QCOMPARE(alerts[0].message, QStringLiteral("Versiunea 1.1.0 aduce grafice de progres mai rapide și remedieri la "
                                                   "cronometrul de pauză."));
        QCOMPARE(alerts[0].buttons, buttons);
        QCOMPARE(alerts[0].roles, (QList<AlertButton::Role>{AlertButton::Role::Default, AlertButton::Role::Cancel}));
        QTRY_COMPARE(opened, (QList<QUrl>{QUrl("https://127.0.0.1/downloads/mac/Zentrel-1.1.0.tar.gz")}));

        const auto sent = server.requests(kManifest);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("GET"));
        QVERIFY(sent[0].query.isEmpty());
        // Outside the request path: none of its headers.
        QVERIFY(!sent[0].hasHeader("X-CSRF-Token"));
        QVERIFY(!sent[0].hasHeader("X-Ztl-Mode"));
    }

    void laterIsOncePerVersionToo()
    {
        test::TestServer server;
        server->setAnnouncesNewerRelease(true);
        QWidget window;
        runCheck(server.baseUrlText(), &window);
        QCOMPARE(alerts.size(), 1);
        QVERIFY(prompted(QStringLiteral("1.1.0")));

        // The manifest is fetched again, making two requests, but the flag from the first run
        // keeps the alerts at one.
        runCheck(server.baseUrlText(), &window); // the next start
        QCOMPARE(server.requests(kManifest).size(), 2);
        QCOMPARE(alerts.size(), 1);
        QVERIFY(opened.isEmpty());
    }

    // The version is remembered when the alert is scheduled, also when there is no window to
    // show it over any more.
    void noWindowStillCountsAsOffered()
    {
        test::TestServer server;
        server->setAnnouncesNewerRelease(true);
        auto* window = new QWidget;
        QNetworkAccessManager network;
        NetworkTransport transport(&network);
        QSignalSpy finished(&network, &QNetworkAccessManager::finished);
        // The delay holds the reply back until the window is gone. runCheck cannot be used here,
        // since the window has to be deleted between the request and the wait.
        server->delayNext(kManifest, 200);
        checkMacUpdate(server.baseUrlText(), window, &transport);
        delete window;
        QVERIFY(finished.wait(10000));
        QVERIFY(alerts.isEmpty());
        QVERIFY(prompted(QStringLiteral("1.1.0")));
    }

    // A first start against the local service meets no prompt: it announces this very version
    // unless asked to announce the sample's newer release.
    void localServiceAnnouncesOwnVersion()
    {
        test::TestServer server;
        QWidget window;
        runCheck(server.baseUrlText(), &window);
        // Shows that the check did ask, so the silence below comes from the version and not from a
        // request that was never sent.
        QCOMPARE(server.requests(kManifest).size(), 1);
        QVERIFY(alerts.isEmpty());
        QVERIFY(!prompted(QStringLiteral("1.1.0")));
    }

    void failuresAreSilent_data()
    {
        QTest::addColumn<int>("fault"); // 0 status 500, 1 dropped connection, 2 status 404 (no release)
        QTest::newRow("status 500") << 0;
        QTest::newRow("connection dropped") << 1;
        QTest::newRow("no release published") << 2;
    }
    void failuresAreSilent()
    {
        QFETCH(int, fault);
        test::TestServer server;
        server->setAnnouncesNewerRelease(true);
        // The body sent with status 500 would be a valid offer of 9.0 on the right host, so only
        // the status can refuse it.
        if (fault == 0)
            server->failNext(kManifest, 500, "{\"version\":\"9.0\",\"url\":\"https://127.0.0.1/z\"}");
        else if (fault == 1)
            server->dropNext(kManifest);
        else
            server->data().release = {};
        QWidget window;
        // The manager signals finished for failed requests too, so the wait works the same for a
        // dropped connection.
        runCheck(server.baseUrlText(), &window);
        QVERIFY(alerts.isEmpty());
        QVERIFY(!prompted(QStringLiteral("1.1.0")) && !prompted(QStringLiteral("9.0")));
    }
};

// The tests create widgets as alert parents, so they need the full QApplication this macro makes.
QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
