// The workout reminders: which of today's workouts get one and what it says, how a run treats
// the permission and the earlier requests, and the reminder reaching a notification service of
// the test's own on a private session bus, on the wall clock.
#include "platform/clock.h"
#include "platform/preference_keys.h"
#include "platform_gui/local_notifications.h"
#include "services/workout_reminders.h"
#include "support/private_bus.h"
#include "support/test_support.h"

#include <QDBusMessage>
#include <QWidget>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;
using ztl::test::FakeNotificationServer;
using ztl::test::PrivateBus;

namespace {

const QDate today(2025, 3, 7);

Workout scheduled(qint64 id, std::optional<QString> time, std::optional<QString> date = u"2025-03-07"_s)
{
    Workout w;
    w.id = id;
    w.status = u"SCHEDULED"_s;
    w.title = u"Picioare"_s;
    w.workoutDate = std::move(date);
    w.workoutTime = std::move(time);
    return w;
}

QDateTime at(int h, int m)
{
    return QDateTime(today, QTime(h, m));
}

// A notification service of the test's own on a private session bus, and the application's side.
struct ServedNotifications {
    PrivateBus bus;
    FakeNotificationServer server;
    bool serving = bus.error().isEmpty() && server.serveOn(bus.connect(u"ztl-notification-server"_s));
    DesktopLocalNotifications app{bus.connect(u"ztl-app"_s)};
};

// In the test function itself, as QSKIP and QVERIFY return from it.
#define SKIP_WITHOUT_BUS(served)                                                                                        \
    do {                                                                                                               \
        if (!(served).bus.installed())                                                                                 \
            QSKIP("dbus-daemon is not installed");                                                                     \
        QVERIFY2((served).serving, qPrintable((served).bus.error()));                                                 \
    } while (false)

} // namespace

class TestWorkoutReminders : public QObject {
    Q_OBJECT

private slots:
    void dueRequests_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Workout>("workout");
        QTest::addColumn<int>("afterSeconds"); // -1: no reminder
        QTest::addColumn<QString>("time");     // as the body writes it
        QTest::newRow("twenty minutes ahead") << at(17, 40) << scheduled(1, u"18:00"_s) << 300 << "18:00";
        QTest::newRow("ten minutes ahead") << at(17, 50) << scheduled(1, u"18:00"_s) << -1 << "";
        QTest::newRow("just after midnight") << at(0, 1) << scheduled(1, u"00:05"_s) << -1 << "";
        QTest::newRow("leading zero") << at(8, 0) << scheduled(1, u"09:05"_s) << 3000 << "9:05";
        QTest::newRow("seconds") << at(18, 0) << scheduled(1, u"18:30:00"_s) << 900 << "18:30";
        QTest::newRow("a word first") << at(18, 0) << scheduled(1, u"x:18:30"_s) << 900 << "18:30";
        QTest::newRow("hour only") << at(8, 0) << scheduled(1, u"18"_s) << -1 << "";
        QTest::newRow("hour 24") << at(8, 0) << scheduled(1, u"24:00"_s) << -1 << "";
        QTest::newRow("minute 60") << at(8, 0) << scheduled(1, u"23:60"_s) << -1 << "";
        QTest::newRow("a blank") << at(8, 0) << scheduled(1, u"18 :30"_s) << -1 << "";
        QTest::newRow("date-time text") << at(8, 0) << scheduled(1, u"09:00"_s, u"2025-03-07 09:00:00"_s) << 2700 << "9:00";
        QTest::newRow("tomorrow") << at(8, 0) << scheduled(1, u"18:00"_s, u"2025-03-08"_s) << -1 << "";
        QTest::newRow("no date") << at(8, 0) << scheduled(1, u"18:00"_s, std::nullopt) << -1 << "";
        Workout lower = scheduled(1, u"18:00"_s);
        lower.status = u"scheduled"_s;
        QTest::newRow("status in lower case") << at(8, 0) << lower << -1 << "";
        Workout none = scheduled(1, u"18:00"_s);
        none.status.reset();
        QTest::newRow("no status") << at(8, 0) << none << -1 << "";
    }
    void dueRequests()
    {
        QFETCH(QDateTime, now);
        QFETCH(Workout, workout);
        QFETCH(int, afterSeconds);
        const auto requests = reminders::dueRequests({workout}, now);
        if (afterSeconds < 0) {
            QVERIFY(requests.isEmpty());
            return;
        }
        QCOMPARE(requests.size(), 1);
        const LocalNotificationRequest& r = requests.first();
        QCOMPARE(r.identifier, u"workout-1"_s);
        QCOMPARE(r.title, u"Antrenament programat"_s);
        QFETCH(QString, time);
        QCOMPARE(r.body, u"„Picioare” începe la "_s + time + u". Mai ai 15 minute. 💪"_s);
        QCOMPARE(r.afterSeconds, afterSeconds);
        QVERIFY(r.sound);
    }

    void oneRequestPerWorkout()
    {
        Workout untitled = scheduled(7, u"19:00"_s);
        untitled.title = u""_s;
        const auto requests = reminders::dueRequests({untitled, scheduled(8, u"19:30"_s), untitled}, at(12, 0));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].identifier, u"workout-7"_s);
        QVERIFY(requests[0].body.startsWith(u"„Antrenament” începe la 19:00"_s));
        QCOMPARE(reminders::normalizedDay(u"2025-03-07"_s), u"2025-03-07"_s);
        QCOMPARE(reminders::normalizedDay(u"7 martie"_s), std::nullopt);
    }

    // A run by the permission it finds: denied leaves everything; not asked asks once and goes
    // on whatever the answer; earlier "workout-" requests go, others stay.
    void scheduleByPermission_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("grants");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("handOvers");
        QTest::newRow("authorised") << int(NotificationAuthorization::Authorized) << true << true << 0 << 1;
        QTest::newRow("provisional") << int(NotificationAuthorization::Provisional) << true << true << 0 << 1;
        QTest::newRow("denied") << int(NotificationAuthorization::Denied) << true << false << 0 << 0;
        QTest::newRow("not asked, granted") << int(NotificationAuthorization::NotDetermined) << true << true << 1 << 1;
        QTest::newRow("not asked, refused") << int(NotificationAuthorization::NotDetermined) << false << true << 1 << 0;
    }
    void scheduleByPermission()
    {
        QFETCH(int, status);
        QFETCH(bool, grants);
        FakeLocalNotifications n;
        n.status = NotificationAuthorization(status);
        n.grants = grants;
        n.add({u"workout-99"_s, u"t"_s, u"b"_s, true, 100});
        n.add({u"zentrel-rest-timer"_s, u"t"_s, u"b"_s, true, 50});
        n.added.clear();
        int handOvers = 0;
        reminders::setPushHandOver([&handOvers] { ++handOvers; });
        FakeClock clock(at(12, 0));
        bool done = false;
        reminders::schedule(n, {scheduled(5, u"18:00"_s)}, clock, &n, [&done] { done = true; });
        QTRY_VERIFY(done);
        reminders::setPushHandOver({});

        QFETCH(bool, replaced);
        QCOMPARE(n.pending.contains(u"workout-99"_s), !replaced);
        QCOMPARE(n.pending.contains(u"workout-5"_s), replaced);
        QVERIFY(n.pending.contains(u"zentrel-rest-timer"_s));
        QCOMPARE(n.added.size(), replaced ? 1 : 0);
        QTEST(n.authorizationRequests, "requests");
        QTEST(handOvers, "handOvers");
    }

    void withdrawnAtSignOut()
    {
        FakeLocalNotifications n;
        n.add({u"workout-1"_s, u"t"_s, u"b"_s, true, 100});
        n.add({u"zentrel-rest-timer"_s, u"t"_s, u"b"_s, true, 50});
        n.shown = {u"workout-2"_s};
        reminders::withdraw(n, &n);
        QTRY_COMPARE(n.removed.size(), 2);
        QCOMPARE(QSet<QString>(n.removed.begin(), n.removed.end()), (QSet<QString>{u"workout-1"_s, u"workout-2"_s}));
        QVERIFY(n.pending.contains(u"zentrel-rest-timer"_s));
    }

    // With preferences attached the desktop layer reports "not asked" until the one request,
    // and keeps its answer.
    void permissionKeptInPreferences()
    {
        test::ScopedPreferences prefs;
        DesktopLocalNotifications n;
        n.setPreferences(&*prefs);
        std::optional<NotificationAuthorization> status;
        n.authorization(&n, [&status](NotificationAuthorization s) { status = s; });
        QTRY_VERIFY(status);
        QCOMPARE(*status, NotificationAuthorization::NotDetermined);
        std::optional<bool> granted;
        n.requestAuthorization(&n, [&granted](bool g) { granted = g; });
        QTRY_VERIFY(granted);
        QVERIFY(*granted);
        DesktopLocalNotifications later;
        later.setPreferences(&*prefs);
        status.reset();
        later.authorization(&later, [&status](NotificationAuthorization s) { status = s; });
        QTRY_VERIFY(status);
        QCOMPARE(*status, NotificationAuthorization::Authorized);
    }

    // A workout a quarter of an hour and a minute ahead: the reminder is due in a minute of the
    // wall clock. The clock is moved (as after a sleep) and the layer looks again: the service
    // gets the reminder once, its body escaped, and nothing before it was due.
    void reachesTheNotificationService()
    {
        ServedNotifications served;
        SKIP_WITHOUT_BUS(served);
        FakeNotificationServer& server = served.server;
        DesktopLocalNotifications& n = served.app;
        FakeClock clock(at(17, 40));
        n.setClock(clock);

        Workout w = scheduled(42, u"17:56"_s);
        w.title = u"Forță & <viteză>"_s;
        bool done = false;
        reminders::schedule(n, {w}, clock, &n, [&done] { done = true; });
        QTRY_VERIFY(done);
        std::optional<QStringList> pending;
        n.pendingIdentifiers(&n, [&pending](const QStringList& ids) { pending = ids; });
        QTRY_VERIFY(pending);
        QCOMPARE(*pending, QStringList{u"workout-42"_s});

        clock.setNow(at(17, 40).addSecs(30));
        n.recheckClock();
        QTest::qWait(200);
        QVERIFY(server.calls.isEmpty());

        clock.setNow(at(17, 41).addSecs(5));
        n.recheckClock();
        QTRY_COMPARE_WITH_TIMEOUT(server.calls.size(), 1, 5000);
        QCOMPARE(server.calls.first().summary, u"Antrenament programat"_s);
        QCOMPARE(server.calls.first().body, u"„Forță &amp; &lt;viteză&gt;” începe la 17:56. Mai ai 15 minute. 💪"_s);
        n.recheckClock();
        QTest::qWait(200);
        QCOMPARE(server.calls.size(), 1);
    }

    // A click on a shown reminder (the service's "default" action) brings the minimised window
    // to the front; a click on another program's notification, or another action, does not.
    void aClickOnAReminderBringsTheWindowForward()
    {
        ServedNotifications served;
        SKIP_WITHOUT_BUS(served);
        FakeNotificationServer& server = served.server;
        DesktopLocalNotifications& n = served.app;

        QWidget window;
        window.resize(420, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());

        // What the service sent the application before is handled once a call of the
        // application's own has come back from it (the bus keeps their order).
        const auto heardAll = [] {
            QDBusMessage ping = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                                               u"/org/freedesktop/Notifications"_s,
                                                               u"org.freedesktop.Notifications"_s, u"CloseNotification"_s);
            ping << 0u;
            QDBusConnection(u"ztl-app"_s).call(ping, QDBus::BlockWithGui);
            QCoreApplication::processEvents();
        };
        n.add({u"workout-42"_s, u"Antrenament programat"_s, u"„Picioare” începe la 17:56."_s, true, 0});
        QTRY_COMPARE_WITH_TIMEOUT(server.calls.size(), 1, 5000);
        heardAll();
        const uint ours = 41;
        emit server.ActionInvoked(7, u"default"_s);
        emit server.ActionInvoked(ours, u"other"_s);
        heardAll();
        QVERIFY(window.isMinimized());
        emit server.ActionInvoked(ours, u"default"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isMinimized(), 5000);
        QTRY_VERIFY(window.isActiveWindow());
    }
};

QTEST_MAIN(TestWorkoutReminders)
#include "tst_workout_reminders.moc"
