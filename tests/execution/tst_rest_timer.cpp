// The one rest countdown: its arithmetic on an injected clock, the end cue, the end
// notification, the seconds reported to the screen, and a rest that ran out while the machine
// slept. Also the beep file, byte for byte.
#include "platform/app_lifecycle.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_beep.h"
#include "services/rest_timer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace ztl;

namespace {

// Counts the cues instead of sounding them, so a test can tell one beep from none or two.
class CountingBeep final : public BeepPlayer {
public:
    void playBeep() override { ++count; }
    int count = 0;
};

// A timer with everything around it replaced by fakes. Time moves when a test advances the clock,
// so long rests run at once and give the same numbers each time.
struct Rig {
    FakeClock clock;
    FakeLocalNotifications notifications;
    CountingBeep beep;
    CountingVibration vibration;
    FakeAppLifecycle lifecycle;
    // Declared after the fakes that are handed to it, so it is destroyed before them and they
    // outlive it.
    RestTimer rest;
    QList<int> ended;

    Rig()
    {
        rest.setClock(clock);
        rest.setNotifications(notifications);
        rest.setBeepPlayer(beep);
        rest.setVibration(vibration);
        rest.setLifecycle(lifecycle);
        // Records each end with its seconds in order, so tests can check both how often a rest
        // ended and what it reported. The lambda holds this object's address, so a Rig has to stay
        // where it was made.
        QObject::connect(&rest, &RestTimer::ended, [this](int s) { ended.append(s); });
    }
    // Ticks once for each second, as a running process would, rather than jumping to the end. The
    // loop goes on after the rest is over; those ticks change nothing, which the run-out rows
    // further down depend on.
    void passSeconds(int s)
    {
        for (int i = 0; i < s; ++i) {
            clock.advance(1000);
            rest.tick();
        }
    }
};

} // namespace

class TestRestTimer : public QObject {
    Q_OBJECT
private slots:
    void startDoesNothingWithoutSeconds_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }
    // A refused start is tried twice: on an idle timer, where it must not schedule a notification,
    // and during a rest, which it must not disturb.
    void startDoesNothingWithoutSeconds()
    {
        QFETCH(int, seconds);
        Rig r;
        r.rest.start(seconds, "X", true);
        QVERIFY(!r.rest.isRunning());
        QVERIFY(r.notifications.added.isEmpty());
        r.rest.start(60, "Squat", true);
        r.passSeconds(10);
        r.rest.start(seconds, "Y", true);
        QVERIFY(r.rest.isRunning());
        // 60 s less the 10 s passed. Had the refused start ended the running rest first, this
        // would be 0 and an end would have been recorded.
        QCOMPARE(r.rest.remaining(), 50);
        QVERIFY(r.ended.isEmpty());
    }

    void naturalEnd_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    // Follows one rest from start to end, including rounding, cue and clean-up. The sound setting
    // decides about the beep and the notification's sound, not about the vibration.
    void naturalEnd()
    {
        QFETCH(bool, sound);
        Rig r;
        r.rest.start(90, "Genuflexiuni", sound);
        QCOMPARE(r.rest.remaining(), 90);
        QCOMPARE(r.rest.total(), 90);
        QCOMPARE(r.rest.currentExercise(), QString("Genuflexiuni"));
        QVERIFY(!r.rest.restCompleted());
        // The notification is handed over at the start with the full length as its delay, so it
        // does not depend on the timer still ticking at the end.
        QCOMPARE(r.notifications.added.size(), 1);
        const LocalNotificationRequest n = r.notifications.added.first();
        QCOMPARE(n.identifier, QString("zentrel-rest-timer"));
        QCOMPARE(n.title, QString("Pauza s-a terminat"));
        QCOMPARE(n.body, QString("Seria următoare te așteaptă 💪"));
        QCOMPARE(n.afterSeconds, 90);
        QCOMPARE(n.sound, sound);
        // Part of a second gone: still 90, rounded up.
        r.clock.advance(400);
        r.rest.tick();
        QCOMPARE(r.rest.remaining(), 90);
        // With the 400 ms before, exactly one second has passed, and the display moves from 90 to
        // 89. Rounding up means that 0 is not shown while time is left.
        r.clock.advance(600);
        r.rest.tick();
        QCOMPARE(r.rest.remaining(), 89);
        r.passSeconds(88);
        QCOMPARE(r.rest.remaining(), 1);
        QVERIFY(r.ended.isEmpty());
        r.passSeconds(1);
        QVERIFY(!r.rest.isRunning());
        // The counters are back at zero after the end, so the length of the rest has to be taken
        // from the reported seconds, here 90.
        QCOMPARE(r.rest.remaining(), 0);
        QCOMPARE(r.rest.total(), 0);
        QVERIFY(r.rest.restCompleted());
        QCOMPARE(r.ended, QList<int>{90});
        QCOMPARE(r.beep.count, sound ? 1 : 0);
        QCOMPARE(r.vibration.count, 1);
        // The end in front of the user is told by the cue, so the notification must be neither
        // waiting nor left on screen.
        QVERIFY(r.notifications.pending.isEmpty());
        QVERIFY(r.notifications.removed.contains("zentrel-rest-timer"));
        // A second loud stop of the same rest: no second cue.
        r.rest.stop(false);
        QCOMPARE(r.vibration.count, 1);
        QCOMPARE(r.ended.size(), 1);
    }

    // Passing true to stop ends the rest without a cue. The value reported is the time waited, 30
    // s, not the 60 s left or the 90 s planned.
    void skipReportsSecondsWaited()
    {
        Rig r;
        r.rest.start(90, "", true);
        r.passSeconds(30);
        r.rest.stop(true);
        QCOMPARE(r.ended, QList<int>{30});
        QCOMPARE(r.beep.count, 0);
        QCOMPARE(r.vibration.count, 0);
        QVERIFY(!r.rest.isRunning());
        // Nothing runs: nothing reported, completed anyway.
        Rig idle;
        idle.rest.stop(true);
        QVERIFY(idle.ended.isEmpty());
        QVERIFY(idle.rest.restCompleted());
    }

    // Each rest's end goes to the one that started it: a rest that replaces another does not
    // hear the first one's seconds, and a starter that is gone hears nothing.
    void replacingARestReportsTheFirst()
    {
        Rig r;
        QObject a, b;
        QList<int> first, second;
        // The object passed before the callback ties the callback to its lifetime; the callback
        // gets the seconds of this one rest, while the ended signal reports all of them.
        r.rest.start(90, "A", true, &a, [&](int s) { first.append(s); });
        r.passSeconds(20);
        // Starting a second rest ends the first as a skip would: its starter hears 20, and there
        // is no vibration.
        r.rest.start(60, "B", true, &b, [&](int s) { second.append(s); });
        QCOMPARE(first, QList<int>{20});
        QVERIFY(second.isEmpty());
        QCOMPARE(r.ended, QList<int>{20});
        QCOMPARE(r.vibration.count, 0);
        QCOMPARE(r.rest.total(), 60);
        QCOMPARE(r.rest.currentExercise(), QString("B"));
        r.passSeconds(5);
        r.rest.stop(true);
        QCOMPARE(second, QList<int>{5});
        QCOMPARE(first, QList<int>{20});
        // A rest started without a receiver ends to nobody but the signal's observers.
        r.rest.start(30, "C", true);
        r.passSeconds(30);
        QCOMPARE(first, QList<int>{20});
        QCOMPARE(second, QList<int>{5});
        // The signal's observers get the three ends in order, also that of the rest without a
        // receiver.
        QCOMPARE(r.ended, (QList<int>{20, 5, 30}));
        {
            // The starter is destroyed at the end of this block while its rest runs on. Its
            // callback must then stay silent, although the signal still reports the full 40 s.
            auto gone = std::make_unique<QObject>();
            r.rest.start(40, "D", true, gone.get(), [&](int s) { first.append(s); });
        }
        r.passSeconds(40);
        QCOMPARE(first, QList<int>{20});
        QCOMPARE(r.ended.last(), 40);
    }

    // An adjustment changes the time left, moves the notification along with it, and raises the
    // total when the time left would exceed it.
    void adjust()
    {
        Rig r;
        r.rest.adjust(15); // not running: nothing
        QCOMPARE(r.rest.remaining(), 0);
        r.rest.start(90, "", true);
        r.passSeconds(5);
        // 85 s are left after 5 s, and 15 more make 100. That is above the old total of 90, so the
        // total follows and progress is full again instead of passing 1.
        r.rest.adjust(15);
        QCOMPARE(r.rest.remaining(), 100);
        QCOMPARE(r.rest.total(), 100);
        QCOMPARE(r.rest.remainingText(), QString("1:40"));
        QCOMPARE(r.notifications.added.last().afterSeconds, 100);
        QCOMPARE(r.rest.progress(), 1.0);
        r.passSeconds(90);
        QCOMPARE(r.rest.remaining(), 10);
        // Taken before the next adjustment to show that it adds no further notification.
        const int adds = r.notifications.added.size();
        // 10 s less 15 stops at 0 rather than going negative, and the total stays at 100. The rest
        // is not over yet: it ends at the next tick, which is why it still counts as running
        // below.
        r.rest.adjust(-15);
        QCOMPARE(r.rest.remaining(), 0);
        QCOMPARE(r.rest.total(), 100);
        QCOMPARE(r.notifications.added.size(), adds); // nothing scheduled for 0
        QVERIFY(r.rest.isRunning());
        r.clock.advance(1000);
        r.rest.tick();
        QVERIFY(!r.rest.isRunning());
        // Cut short by the -15 at 95 s: the rest ran 95 s of the 100 it had.
        QCOMPARE(r.ended, QList<int>{95});
        QCOMPARE(r.beep.count, 1);
    }

    // Whatever the adjustments, a stop reports the seconds from the rest's start: raising
    // total to the new remaining must not eat the wait so far.
    void stopAfterAdjustReportsTheTimeRan_data()
    {
        QTest::addColumn<int>("length");
        // Pairs in one flat list: at an even index the seconds to wait, at the following odd index
        // the adjustment.
        QTest::addColumn<QList<int>>("steps"); // seconds to wait, then an adjustment (0: none)
        QTest::addColumn<int>("waitBeforeStop");
        QTest::addColumn<int>("reported");
        QTest::newRow("+15 after 2 s") << 90 << QList<int>{2, 15} << 0 << 2;
        QTest::newRow("+15 after 40 s") << 90 << QList<int>{40, 15} << 0 << 40;
        QTest::newRow("+15 after 40 s, 10 s more") << 90 << QList<int>{40, 15} << 10 << 50;
        // The waits alone count: 3 + 4 + 1 = 8. The two additions of 15 lengthen the rest but are
        // not time spent.
        QTest::newRow("+15 twice") << 60 << QList<int>{3, 15, 4, 15} << 1 << 8;
        QTest::newRow("-15 after 10 s") << 90 << QList<int>{10, -15} << 5 << 15;
        QTest::newRow("-15 then +15") << 90 << QList<int>{20, -15, 5, 15} << 5 << 30;
        // After 10 s there are 20 left, raised to 35, so the rest ends by itself at 10 + 35 = 45.
        // The other 25 of the 60 ticks find no rest running.
        QTest::newRow("+15, run out") << 30 << QList<int>{10, 15} << 60 << 45;
        QTest::newRow("no adjustment, run out") << 30 << QList<int>{} << 60 << 30;
    }
    void stopAfterAdjustReportsTheTimeRan()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, steps);
        QFETCH(int, waitBeforeStop);
        QFETCH(int, reported);
        Rig r;
        r.rest.start(length, "", true);
        // Takes one pair at a time. The bound on i + 1 keeps an empty list out of the loop, as in
        // the row without adjustments.
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
            r.passSeconds(steps[i]);
            r.rest.adjust(steps[i + 1]);
        }
        r.passSeconds(waitBeforeStop);
        r.rest.stop(true); // the skip, the pop-up's Escape: nothing when already ended
        // The list must hold exactly one end, so the stop after a rest that ran out may not report
        // a second time.
        QCOMPARE(r.ended, QList<int>{reported});
    }

    void remainingText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0:00";
        QTest::newRow("5") << 5 << "0:05";
        QTest::newRow("60") << 60 << "1:00";
        QTest::newRow("95") << 95 << "1:35";
        QTest::newRow("605") << 605 << "10:05";
    }
    // Minutes are not padded and may pass nine, seconds have two digits: 605 s is 10 min 5 s, so
    // 10:05.
    void remainingText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(RestTimer::remainingText(seconds), text);
        // A timer that never ran has no length to measure against and still has to give a plain 0.
        RestTimer idle;
        QCOMPARE(idle.progress(), 0.0);
    }

    // The machine sleeps in the background through the end of a 60 s rest and wakes 5 minutes
    // later; what the end does depends on what the notification centre says.
    void suspendedPastTheEnd_data()
    {
        // The beeps column serves for the vibrations too. A cue is due when the user cannot have
        // been told otherwise: nothing was shown and notifications are not permitted.
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("beeps");
        QTest::newRow("notification shown") << true << int(NotificationAuthorization::Authorized) << 0;
        QTest::newRow("not shown, authorised") << false << int(NotificationAuthorization::Authorized) << 0;
        QTest::newRow("not shown, provisional") << false << int(NotificationAuthorization::Provisional) << 0;
        QTest::newRow("not shown, denied") << false << int(NotificationAuthorization::Denied) << 1;
        QTest::newRow("not shown, undecided") << false << int(NotificationAuthorization::NotDetermined) << 1;
    }
    // No tick happens during the sleep, so the end is discovered when the window becomes active
    // again, and the timer then asks about the notification before it decides on a cue.
    void suspendedPastTheEnd()
    {
        QFETCH(bool, shown);
        QFETCH(int, status);
        QFETCH(int, beeps);
        Rig r;
        r.rest.start(60, "", true);
        r.passSeconds(10);
        r.lifecycle.setActive(false);
        if (shown)
            r.notifications.shown.append("zentrel-rest-timer");
        r.notifications.status = NotificationAuthorization(status);
        // Five minutes in one step: 310 s have passed since the start of a 60 s rest.
        r.clock.advance(300'000);
        r.lifecycle.setActive(true);
        QCOMPARE(r.rest.remaining(), 0);
        // The time left is 0 at once, but the rest ends when the answers have come through the
        // event loop, so this waits instead of checking straight away.
        QTRY_VERIFY(!r.rest.isRunning());
        // The rest reports its own 60 s; the time slept beyond its end is not counted.
        QCOMPARE(r.ended, QList<int>{60});
        QCOMPARE(r.beep.count, beeps);
        QCOMPARE(r.vibration.count, beeps);
        QVERIFY(!r.notifications.shown.contains("zentrel-rest-timer"));
        // Permission is asked about just when no notification was found. One that is on screen
        // settles the matter by itself.
        QCOMPARE(r.notifications.authorizationQueries, shown ? 0 : 1);
    }

    // The answers about a rest that ran out in sleep come after the next rest started (a tick
    // right after waking): they belong to the first rest and leave the second running.
    void lateAnswersLeaveTheNextRest_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("notification shown") << true;
        QTest::newRow("not shown") << false;
    }
    // Puts a new rest between the question and its answer. An answer that acted on whichever rest
    // is running would end the second one or remove its notification.
    void lateAnswersLeaveTheNextRest()
    {
        QFETCH(bool, shown);
        Rig r;
        r.rest.start(60, "Genuflexiuni", true);
        r.lifecycle.setActive(false);
        if (shown)
            r.notifications.shown.append("zentrel-rest-timer");
        r.clock.advance(300'000);
        r.lifecycle.setActive(true);
        // Shows that waking has sent the question. The answer is still outstanding, which is the
        // moment this test needs for starting the next rest.
        QCOMPARE(r.notifications.deliveredQueries, 1);
        r.rest.start(90, "Împins la piept", true);
        // The answers come through the event loop.
        QTest::qWait(20);
        QVERIFY(r.rest.isRunning());
        QCOMPARE(r.rest.remaining(), 90);
        QCOMPARE(r.rest.currentExercise(), QString("Împins la piept"));
        // Both rests use the same notification identifier, so cleaning up late for the first would
        // delete the second's. The delay of 90 on the next line proves that the waiting one
        // belongs to the second.
        QVERIFY(r.notifications.pending.contains("zentrel-rest-timer"));
        QCOMPARE(r.notifications.pending.value("zentrel-rest-timer").afterSeconds, 90);
        QCOMPARE(r.beep.count, 0);
        // The first rest is reported once, with its full 60 s, and the late answer does not report
        // it again.
        QCOMPARE(r.ended, QList<int>{60});
    }

    // The clock goes on in the background, so 60 - 5 - 20 leaves 35 s on return although no tick
    // took place meanwhile.
    void backgroundWithTimeLeftGoesOn()
    {
        Rig r;
        r.rest.start(60, "", true);
        r.passSeconds(5);
        r.lifecycle.setActive(false);
        r.clock.advance(20'000);
        r.lifecycle.setActive(true);
        QCOMPARE(r.rest.remaining(), 35);
        QVERIFY(r.rest.isRunning());
        // Back in front: a later end is an ordinary one with its cue.
        r.passSeconds(35);
        QVERIFY(!r.rest.isRunning());
        QCOMPARE(r.beep.count, 1);
        // The delivered notifications were not asked about, because on return this rest still had
        // time left.
        QCOMPARE(r.notifications.deliveredQueries, 0);
    }

    // The other tests call tick themselves. This one uses neither the fake clock nor a manual
    // tick, so it fails if start does not set the real timer going; up to 3 s are allowed for a
    // rest of one.
    void startsTheOneSecondTimer()
    {
        RestTimer rest;
        FakeLocalNotifications notifications;
        CountingBeep beep;
        rest.setNotifications(notifications);
        rest.setBeepPlayer(beep);
        int ended = 0;
        QObject starter;
        rest.start(1, "", true, &starter, [&](int s) { ended = s; });
        QTRY_VERIFY_WITH_TIMEOUT(!rest.isRunning(), 3000);
        QCOMPARE(ended, 1);
        QCOMPARE(beep.count, 1);
    }

    // --- The beep file ---

    void beepSamples()
    {
        const QList<qint16> s = restBeep::samples();
        // Four beeps begin 14112 samples apart and each lasts 5733, so the last one ends at 42336
        // + 5733 = 48069, with no silence after it.
        QCOMPARE(s.size(), 48069);
        for (int start : {0, 14112, 28224, 42336}) {
            QCOMPARE(s[start], qint16(0));
            QCOMPARE(s[start + 1], qint16(9));
            QCOMPARE(s[start + 10], qint16(750));
            QCOMPARE(s[start + 100], qint16(-224));
            QCOMPARE(s[start + 5732], qint16(21));
        }
        // The silence between the first beep, whose last sample is at 5732, and the start of the
        // second at 14112.
        for (int gap = 5733; gap < 14112; ++gap)
            QCOMPARE(s[gap], qint16(0));
        // The conversion cuts off the fraction: 0.85 * 32767 is 27851.95, so the peak is 27851.
        // The lowest sample must mirror it exactly.
        const qint16 top = qint16(0.85 * 32767);
        QCOMPARE(*std::max_element(s.begin(), s.end()), top);
        QCOMPARE(*std::min_element(s.begin(), s.end()), qint16(-top));
    }

    void beepHeader()
    {
        const QByteArray wav = restBeep::wavBytes();
        // A header of 44 bytes, then 48069 samples of two bytes each, which is 96138.
        QCOMPARE(wav.size(), 44 + 96138);
        const char* p = wav.constData();
        QCOMPARE(QByteArray(p, 4), QByteArray("RIFF"));
        // The size in this field leaves out the first eight bytes: 44 + 96138 - 8 = 96174.
        QCOMPARE(qFromLittleEndian<quint32>(p + 4), 96174u);
        QCOMPARE(QByteArray(p + 8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(p + 16), 16u);
        QCOMPARE(qFromLittleEndian<quint16>(p + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(p + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(p + 24), 44100u);
        // Bytes per second follow from the rate and the two bytes of a mono sample: 44100 * 2. The
        // fields have to agree with each other, so a change of format touches several of them.
        QCOMPARE(qFromLittleEndian<quint32>(p + 28), 88200u);
        QCOMPARE(qFromLittleEndian<quint16>(p + 32), quint16(2));
        QCOMPARE(qFromLittleEndian<quint16>(p + 34), quint16(16));
        QCOMPARE(QByteArray(p + 36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(p + 40), 96138u);
        // Sample 10 read back behind the header, the same 750 as in the sample list. It shows that
        // the data starts at byte 44 and is little-endian.
        QCOMPARE(qFromLittleEndian<qint16>(p + 44 + 2 * 10), qint16(750));
        QCOMPARE(wav, restBeep::wavBytes());
    }

    void beepFileIsPrivateAndRewritten()
    {
        QTemporaryDir base;
        const QString dir = base.filePath("sounds");
        QStringList played;
        // The function stands in for the player: it notes the path it was given and returns true,
        // so the test is silent and can inspect the file.
        RestBeep beep(dir, [&](const QString& path) { played.append(path); return true; });
        beep.playBeep();
        QCOMPARE(played.size(), 1);
        QCOMPARE(QFileInfo(played.first()).fileName(), QString("zentrel-rest-beep.wav"));
        // Owner only: no group or other bits.
        QCOMPARE(int(QFileInfo(dir).permissions() & 0x7077), 0x7000);
        QFile file(played.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), restBeep::wavBytes());
        // Read and write for the owner and nothing for group or others. The mask leaves out the
        // digit for the current user, which Qt reports separately from the owner's.
        QCOMPARE(int(file.permissions() & 0x7077), 0x6000);
        file.close();
        // Deleted while running: the next beep writes it again.
        QVERIFY(QFile::remove(played.first()));
        beep.playBeep();
        QCOMPARE(played.size(), 2);
        QVERIFY(QFile::exists(played.last()));
    }

    // A beep that cannot be written is dropped quietly, and the failure is not remembered: once
    // the folder can be made, the same object plays.
    void failedWriteMeansNoBeepAndATryNextTime()
    {
        QTemporaryDir base;
        // A file where the folder should be: the folder cannot be made.
        const QString dir = base.filePath("blocked");
        QFile blocker(dir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        int played = 0;
        RestBeep beep(dir, [&](const QString&) { ++played; return true; });
        // Without a folder there is no file to name, so the result is empty, and the beep below
        // must not reach the player.
        QVERIFY(!beep.fileURL());
        beep.playBeep();
        QCOMPARE(played, 0);
        // Clears the way for the folder. The second beep then has to create both folder and file
        // before it plays.
        QVERIFY(QFile::remove(dir));
        beep.playBeep();
        QCOMPARE(played, 1);
    }
};

QTEST_MAIN(TestRestTimer)
#include "tst_rest_timer.moc"
