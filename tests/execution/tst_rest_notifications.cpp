// The rest-end notification as the desktop's notification service receives it, on a bus of
// the test's own: the Notify of a rest, the replacement of a shown one, its closing when the
// rest ends, and nothing at all when no service runs.
#include "platform/app_lifecycle.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_beep.h"
#include "services/rest_timer.h"
#include "support/private_bus.h"

#include <QDBusArgument>
#include <QRegularExpression>
#include <QtTest>

using namespace ztl;
using ztl::test::FakeNotificationServer;
using ztl::test::PrivateBus;

namespace {

class SilentBeep final : public BeepPlayer {
public:
    void playBeep() override {}
};

} // namespace

class TestRestNotifications : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopLocalNotifications> notifications;
    FakeClock clock;
    SilentBeep beep;
    CountingVibration vibration;

    // A rest timer that talks to the private bus.
    std::unique_ptr<RestTimer> restTimer()
    {
        auto rest = std::make_unique<RestTimer>();
        rest->setClock(clock);
        rest->setNotifications(*notifications);
        rest->setBeepPlayer(beep);
        rest->setVibration(vibration);
        return rest;
    }

private slots:
    void init()
    {
        bus = std::make_unique<PrivateBus>();
        if (!bus->installed())
            QSKIP("dbus-daemon is not installed");
        QVERIFY2(bus->error().isEmpty(), qPrintable(bus->error()));
        notifications = std::make_unique<DesktopLocalNotifications>(bus->connect("ztl-app"));
        server = std::make_unique<FakeNotificationServer>();
        QVERIFY(server->serveOn(bus->connect("ztl-notification-server")));
    }
    void cleanup()
    {
        notifications.reset();
        server.reset();
        bus.reset();
    }

    // The rest's end notification with the sound setting, replaced by a later one under the
    // same id, and closed by the service's own id when the rest stops.
    void restEndNotification_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("soundHint");
        QTest::newRow("sound on") << true << "sound-name";
        QTest::newRow("sound off") << false << "suppress-sound";
    }
    void restEndNotification()
    {
        QFETCH(bool, sound);
        QFETCH(QString, soundHint);
        auto rest = restTimer();
        rest->start(1, "Împins la piept", sound);
        QTRY_COMPARE_WITH_TIMEOUT(server->calls.size(), 1, 5000);
        const FakeNotificationServer::Call& call = server->calls.first();
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.summary, QString("Pauza s-a terminat"));
        QCOMPARE(call.body, QString("Seria următoare te așteaptă 💪"));
        QVERIFY2(call.hints.contains(soundHint), qPrintable(call.hints.keys().join(", ")));
        QVERIFY(!call.hints.contains("transient"));

        // Once the service's answer is back, the next one under the same id replaces it.
        QTest::qWait(300);
        notifications->add({RestTimer::notificationID, "Pauza s-a terminat", "din nou", sound, 0});
        QTRY_COMPARE_WITH_TIMEOUT(server->calls.size(), 2, 5000);
        QCOMPARE(server->calls[1].replacesId, 41u);
        QTest::qWait(300);

        rest->stop(true);
        QTRY_COMPARE_WITH_TIMEOUT(server->closed, (QList<uint>{42}), 5000);
    }

    // The rest's end while the window is not the active one (minimised, another window in
    // front) reaches the service at that end, though the process ran on and its own tick ended
    // the rest; once the window is active again it is closed. In front, the end is the beep's.
    void restEndWithTheWindowAway_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("window in front") << true;
        QTest::newRow("window not active") << false;
    }
    void restEndWithTheWindowAway()
    {
        QFETCH(bool, active);
        FakeAppLifecycle lifecycle(true);
        auto rest = restTimer();
        rest->setLifecycle(lifecycle);
        rest->start(60, "Împins la piept", true);
        // The one-second ticks of a process that runs on.
        const auto passSeconds = [&](int seconds) {
            for (int i = 0; i < seconds; ++i) {
                clock.advance(1000);
                rest->tick();
            }
        };
        passSeconds(20);
        lifecycle.setActive(active);
        passSeconds(40);
        QVERIFY(!rest->isRunning());
        QTest::qWait(500);
        if (active) {
            QVERIFY(server->calls.isEmpty());
            return;
        }
        QCOMPARE(server->calls.size(), 1);
        QCOMPARE(server->calls.first().summary, QString("Pauza s-a terminat"));
        QVERIFY(server->closed.isEmpty());
        lifecycle.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(server->closed, (QList<uint>{41}), 5000);
        QCOMPARE(server->calls.size(), 1);
    }

    // A rest skipped before its end never reaches the service.
    void skippedRestSendsNothing()
    {
        auto rest = restTimer();
        rest->start(1, "Genuflexiuni", true);
        rest->stop(true);
        QTest::qWait(1500);
        QVERIFY(server->calls.isEmpty());
        QVERIFY(server->closed.isEmpty());
    }

    // Without a notification service nothing shows, no warning is printed, and the rest runs.
    void noServiceIsSilent()
    {
        server.reset();
        QDBusConnection::disconnectFromBus("ztl-notification-server");
        QTest::failOnWarning(QRegularExpression(".*"));
        auto rest = restTimer();
        rest->start(1, "Plank", true);
        QTest::qWait(1500);
        QVERIFY(rest->isRunning());
        rest->stop(true);
        QVERIFY(!rest->isRunning());
    }
};

QTEST_MAIN(TestRestNotifications)
#include "tst_rest_notifications.moc"
