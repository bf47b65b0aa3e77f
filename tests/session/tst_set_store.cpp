// The sets of a session as both session screens hold them, against the local web service: a
// recorded weight comes back whole after an untick, so ticking again sends it unchanged; and a
// rest's end is counted and logged by the store that started it, even when another one
// started the next rest.
#include "execution/execution_controller.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_logic.h"
#include "platform/clock.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_timer.h"
#include "session/set_store.h"
#include "support/app_fixture.h"

#include <QtTest>

using namespace ztl;

// Cases that take a screen name run once per data row through open(), so guided execution and free
// workout must both pass the same checks. The rest cases build bare stores on the shared context
// and time them with the fake clock.
class TestSetStore : public test::AppTestCase {
    Q_OBJECT
    FakeLocalNotifications notifications;
    // Stands still until a test advances it, so rest lengths come out exact: 30'000 ms gives 30 s.
    FakeClock clock;

    // A running session of the named screen, its store and the set to work on.
    struct Screen {
        // Held as QObject because the two controllers have different types. It owns the store that
        // sets points to, so sets must not be used after the Screen is gone.
        std::unique_ptr<QObject> controller;
        SetStore* sets = nullptr;
        // Stays 0 if no session came up, which the tests check before using the store.
        qint64 setID = 0;
    };
    Screen open(const QString& screen)
    {
        Screen s;
        if (screen == "guided execution") {
            auto* c = new ExecutionController(*context, ExecutionInputs{501, "Piept + Triceps", 201, std::nullopt});
            s.controller.reset(c);
            s.sets = &c->sets();
            c->start();
        } else {
            auto* c = new FreeWorkoutController(*context);
            s.controller.reset(c);
            s.sets = &c->sets();
            c->load();
            // QTRY_VERIFY leaves its function with a plain return, which a function returning a
            // Screen can't have, hence the lambda. A failed wait therefore leaves only the lambda,
            // and open() carries on.
            [&] { QTRY_VERIFY(c->state().phase == LoadPhase::Ready); }();
            LibraryExercise bench;
            bench.id = 1;
            c->addExercise(bench, 3, 10, std::nullopt, 90);
            [&] { QTRY_VERIFY(c->active() && !c->state().adding); }();
        }
        [&] { QTRY_VERIFY(s.sets->session().has_value()); }();
        // Still needed after the wait above, because a timeout doesn't end open().
        if (s.sets->session())
            s.setID = sortedExercises(*s.sets->session()).first().setResults.first().id;
        return s;
    }

private slots:
    // Qt Test calls this before every data row, so no row sees the sets or requests of another.
    void init()
    {
        startApp();
        rest->setNotifications(notifications);
        rest->setClock(clock);
        QVERIFY(fixture->signIn());
        // Drops the requests made while starting and signing in, so each test counts only its own.
        server->clearRequests();
    }
    void cleanup()
    {
        rest->stop(true);
        stopApp();
    }

    void untickGivesTheRecordedWeightBack_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("recorded");
        QTest::addColumn<QString>("refilled");
        // The comma row types "47,75", must send 47.75 and gets "47.75" with a dot back in the
        // input.
        for (const QString screen : {"guided execution", "free workout"}) {
            QTest::addRow("%s, two decimals", qPrintable(screen)) << screen << "62.25" << 62.25 << "62.25";
            QTest::addRow("%s, comma", qPrintable(screen)) << screen << "47,75" << 47.75 << "47.75";
            QTest::addRow("%s, whole", qPrintable(screen)) << screen << "60" << 60.0 << "60";
        }
    }
    void untickGivesTheRecordedWeightBack()
    {
        QFETCH(QString, screen);
        QFETCH(QString, typed);
        QFETCH(double, recorded);
        QFETCH(QString, refilled);
        Screen s = open(screen);
        QVERIFY(s.setID);
        SetStore& sets = *s.sets;
        sets.setInput(s.setID, SetInput{QString("8"), typed});
        sets.completeSet(s.setID);
        // The mark is answered asynchronously, so both the busy mark and the count have to settle
        // before the next call.
        QTRY_VERIFY(!sets.busySetID() && sets.session()->completedSetCount() == 1);
        sets.uncompleteSet(s.setID);
        QTRY_VERIFY(!sets.busySetID() && sets.session()->completedSetCount() == 0);
        QCOMPARE(sets.input(s.setID), (SetInput{QString("8"), refilled}));
        // No setInput before this tick: it sends what the untick put back.
        sets.completeSet(s.setID);
        QTRY_VERIFY(!sets.busySetID() && sets.session()->completedSetCount() == 1);
        const auto ticks = server->requests("set_complete");
        QCOMPARE(ticks.size(), 2);
        for (const auto& tick : ticks) {
            QCOMPARE(tick.json().value("actual_weight").toDouble(), recorded);
            QCOMPARE(tick.json().value("actual_reps").toInt(), 8);
        }
    }

    // A tick or untick the service refuses leaves no set greyed on any screen: the store says
    // it changed once the set is no longer under way.
    void refusedMarkIsNoLongerBusy_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("untick");
        for (const QString screen : {"guided execution", "free workout"}) {
            QTest::addRow("%s, tick", qPrintable(screen)) << screen << false;
            QTest::addRow("%s, untick", qPrintable(screen)) << screen << true;
        }
    }
    void refusedMarkIsNoLongerBusy()
    {
        QFETCH(QString, screen);
        QFETCH(bool, untick);
        Screen s = open(screen);
        QVERIFY(s.setID);
        SetStore& sets = *s.sets;
        if (untick) {
            // A set must be completed before it can be unticked, and this tick has to succeed
            // before the failure is queued.
            sets.completeSet(s.setID);
            QTRY_VERIFY(!sets.busySetID() && sets.session()->completedSetCount() == 1);
        }
        (*server)->failNext(untick ? "set_uncomplete" : "set_complete", 404, R"({"error":"Seria nu există."})");
        // Keeps the busy set as seen at the latest changed signal, which is what a screen
        // redrawing on that signal would show.
        std::optional<qint64> busyWhenChanged;
        connect(&sets, &SetStore::changed, this, [&] { busyWhenChanged = sets.busySetID(); });
        QSignalSpy failures(&sets, &SetStore::failed);
        untick ? sets.uncompleteSet(s.setID) : sets.completeSet(s.setID);
        // No event loop has run since the call, so the store must have signalled from within it,
        // with the set already busy.
        QCOMPARE(busyWhenChanged, std::optional<qint64>(s.setID));
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(!sets.busySetID());
        // Would still hold the set's ID if the store cleared the busy mark without signalling
        // afterwards.
        QCOMPARE(busyWhenChanged, std::nullopt);
        // The refused mark changes nothing: 1 set stays completed after an untick, 0 after a tick.
        QCOMPARE(sets.session()->completedSetCount(), untick ? 1 : 0);
    }

    void eachRestEndsToItsStarter()
    {
        SetStore first(*context), second(*context);
        first.setRestSessionID(111);
        second.setRestSessionID(222);
        first.startRest(90, "A");
        clock.advance(30'000);
        rest->tick();
        // Ends the first store's rest at 30 of its 90 s, as both stores share one timer.
        second.startRest(60, "B");
        // Waiting here fixes the order of the logs, so that logs[0] is the first store's.
        QVERIFY(server->waitForRequests("rest_log"));
        clock.advance(20'000);
        rest->tick();
        rest->stop(true);
        QVERIFY(server->waitForRequests("rest_log", 2));
        const auto logs = server->requests("rest_log");
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs[0].json().value("session_id").toInteger(), 111);
        QCOMPARE(logs[0].json().value("seconds").toInt(), 30);
        QCOMPARE(logs[1].json().value("session_id").toInteger(), 222);
        QCOMPARE(logs[1].json().value("seconds").toInt(), 20);
        // Each store adds up only its own rests, so neither shows the total of 50.
        QCOMPARE(first.pauseSeconds(), 30);
        QCOMPARE(second.pauseSeconds(), 20);
    }

    // A rest of 0 s (or an exercise without rest) starts nothing.
    void noRestWithoutSeconds()
    {
        SetStore sets(*context);
        QSignalSpy changes(rest, &RestTimer::changed);
        sets.startRest(0, "A");
        sets.startRest(-5, "A");
        QVERIFY(!rest->isRunning());
        // Not even a changed signal may go out, for 0 or for a negative length.
        QCOMPARE(changes.size(), 0);
    }
};

QTEST_MAIN(TestSetStore)
#include "tst_set_store.moc"
