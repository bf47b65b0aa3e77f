// The free workout's engine against the local web service, without widgets: the start-up order
// and its paths with the local copy, adding exercises (free_start only without a workout, the
// default type, the recovery of a lost workout exactly once), sets, ticks with rests and
// rest_log, finishing with its guard, cleanup and broadcast, naming; and the local copy
// surviving a restart.
#include "free_workout/free_session_copy.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_logic.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/preference_keys.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_timer.h"
#include "services/services.h"
#include "session/session_views.h"
#include "support/app_fixture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

using namespace ztl;

namespace {

// The body queued with a 404 to make free_add_exercise answer as if the workout were gone.
// recoveryFailuresAreShown also compares the message shown to the user with these same words, so
// the two texts have to change together.
const QByteArray kLost = R"({"error":"ANTRENAMENTUL LIBER NU EXISTĂ"})";

// Only the id is filled in; the other fields keep their defaults. The exercise therefore carries
// no type of its own, and the exercise_type_id of 1 expected in the requests has to come from the
// controller.
LibraryExercise libraryExercise(qint64 id)
{
    LibraryExercise e;
    e.id = id;
    return e;
}

// Keeps the order of arrival but drops everything outside the three prefixes, so set_complete,
// rest_log and devserver_free_lose never show up in the exact list comparisons. "exercises_list"
// and "exercise_types" both pass through the "exercise" prefix.
QStringList actionsOf(const QList<dev::RecordedRequest>& requests)
{
    QStringList out;
    for (const auto& r : requests) {
        if (r.action.startsWith("free_") || r.action.startsWith("session_") || r.action.startsWith("exercise"))
            out.append(r.action);
    }
    return out;
}

} // namespace

// Each test runs a real controller against a local server that records every request and plays
// back queued failures. The usual path is loaded(), then addFirst(), then clearing the recorded
// requests so that only the action under test is compared. The controller's copy lives in the
// application's preferences, so a test can plant, remove or inspect it there, and a second
// controller in the same test finds what the first one left.
class TestFreeWorkoutController : public test::AppTestCase {
    Q_OBJECT
    FakeLocalNotifications notifications;
    // Rests move only when a test advances this clock and then calls rest->tick(); advancing by
    // 30'000 ms gives a rest of exactly 30 s without waiting for it.
    FakeClock clock;

    // Lives in the test object, which Qt Test reuses for all tests, so init() has to set its count
    // back to zero.
    CountingHaptics haptics;
    // Optional because it is built from the application's services, which exist only between
    // startApp() and stopApp(). Controllers are made from this set rather than from *context,
    // otherwise their haptics would not be counted.
    std::optional<Services> counted;

    // Returns once the phase has left Loading, whether the load succeeded or failed, so tests of
    // failing starts can use it too. A test that must watch signals during the load builds its
    // controller by hand instead.
    std::unique_ptr<FreeWorkoutController> loaded()
    {
        auto c = std::make_unique<FreeWorkoutController>(*counted);
        c->load();
        // QTRY_VERIFY leaves with a plain return when it fails, which does not compile in a
        // function that returns a value, hence the void lambda. After a timeout the failure is
        // recorded, but the controller is still returned.
        [&] { QTRY_VERIFY(c->state().phase != LoadPhase::Loading); }();
        return c;
    }

    // A workout with its first set ticked, which the web service then forgets.
    void tickOneThenLose(FreeWorkoutController& c)
    {
        // A failed check in here or in addFirst() returns only from that helper, not from the
        // test. Callers therefore ask QTest::currentTestFailed() before they go on.
        addFirst(c);
        c.sets().completeSet(firstSet(c).id);
        QTRY_COMPARE(c.sets().digest().completed, 1);
        // Ends the 90 s rest that the tick started, so that no rest is running when the loss is
        // discovered.
        rest->stop(false);
        api->request(Method::Post, "devserver_free_lose", {}, QJsonObject(), this, [](auto) {});
        QVERIFY(server->waitForRequests("devserver_free_lose"));
    }

    // The first exercise of a new workout: 3 sets of 10 at 90 s.
    void addFirst(FreeWorkoutController& c, qint64 exerciseId = 1)
    {
        // Counts zero when there is no session or it has no exercise list, so the helper serves
        // for the first exercise and for later ones. When a workout already holds one exercise,
        // before is 1 and the size must become 2.
        const qsizetype before = c.sets().session() ? c.sets().session()->exercises.value_or(QList<SessionExercise>{}).size() : 0;
        c.addExercise(libraryExercise(exerciseId), 3, 10, std::nullopt, 90);
        // adding turns true within addExercise() itself and goes back to false at the end of the
        // whole chain of requests, so waiting for it also waits for the reload that brings the new
        // sets.
        QTRY_VERIFY(!c.state().adding);
        QCOMPARE(c.sets().session()->exercises->size(), before + 1);
    }

    // `count` pending sets of 10 at 60 kg, as a long workout's copy holds them.
    static QList<SetResult> manySets(int count)
    {
        // Ids run from 80001 upwards and set numbers from 1. A count of 0 gives an empty list,
        // which is how the data rows ask for a short copy, while 5000 makes one long enough for
        // the worker.
        QList<SetResult> out;
        for (int n = 1; n <= count; ++n) {
            SetResult set;
            set.id = 80'000 + n;
            set.setNumber = n;
            set.targetReps = 10;
            set.targetWeight = QString("60.00");
            set.status = QString("PENDING");
            out.append(set);
        }
        return out;
    }

    // With the default indices this is the first set of the first exercise in display order; other
    // indices reach any other set. It returns a copy, so a test can keep a set from before an
    // action and compare it with the one afterwards. The exercise and the set must exist, since
    // QList::at() does no recovery.
    SetResult firstSet(const FreeWorkoutController& c, int exercise = 0, int set = 0)
    {
        return free_workout::orderedExercises(c.sets().session()).at(exercise).setResults.at(set);
    }

private slots:
    // startApp() has to come first, because prefs, rest, server and context are usable only after
    // it. The requests are cleared after the sign-in so that its traffic does not count in the
    // tests.
    void init()
    {
        startApp();
        // The Romanian interface, whose texts the checks name.
        prefs->set(prefs::appLanguage, QString("ro"));
        rest->setNotifications(notifications);
        rest->setClock(clock);
        QVERIFY(fixture->signIn());
        server->clearRequests();
        // The application's services with haptics that count.
        Services& s = *context;
        // A separate set of services in which only the haptics differ; preferences, web service
        // and rest timer are still the application's own, so the tests can check them directly.
        counted.emplace(test::withSwapped(s, {.haptics = &haptics}));
        haptics.count = 0;
    }
    // Runs after a failed test too, so it must cope with a rest still running. The services set is
    // dropped before stopApp(), because it refers to objects that stopApp() takes down.
    void cleanup()
    {
        rest->stop(true);
        counted.reset();
        stopApp();
    }

    // The planted copy is an empty session with workout id 12. Both keys must be gone after the
    // load, because the service's answer that nothing runs outranks whatever is stored.
    void startUpWithoutAWorkout()
    {
        // A copy of an earlier workout is dropped when the service says none runs.
        FreeSessionCopy(*prefs).store(Session{}, 12);
        auto c = loaded();
        const QStringList actions = actionsOf(server->requests());
        QCOMPARE(actions.size(), 3);
        // The two lists are compared as a set because their order relative to each other does not
        // matter. free_active must still come last, and the total of three shows that no
        // session_get follows when no workout runs.
        QCOMPARE(QSet<QString>(actions.begin(), actions.begin() + 2), (QSet<QString>{"exercises_list", "exercise_types"}));
        QCOMPARE(actions.last(), QString("free_active"));
        QVERIFY(!prefs->contains(prefs::freeSession));
        QVERIFY(!prefs->contains(prefs::freeWorkoutID));
        QVERIFY(!c->active());
        QVERIFY(!c->state().exercises.isEmpty());
        QVERIFY(!c->state().types.isEmpty());
    }

    // The first controller is destroyed and its stored session removed, so the second can get the
    // exercises only from the service. The load then ends with session_get for the workout id that
    // free_active reported.
    void startUpReloadsTheRunningWorkout()
    {
        auto first = loaded();
        addFirst(*first);
        const qint64 workoutId = *first->state().workoutId;
        first.reset();
        prefs->remove(prefs::freeSession);
        server->clearRequests();
        auto c = loaded();
        QCOMPARE(actionsOf(server->requests()).last(), QString("session_get"));
        QCOMPARE(server->requests("session_get").first().queryValue("workout_id"), QString::number(workoutId));
        QVERIFY(c->active());
        QCOMPARE(c->state().workoutId, std::optional<qint64>(workoutId));
        QCOMPARE(c->state().sessionId, std::optional<qint64>(c->sets().session()->id));
        // The copy is written at every successful reload.
        QCOMPARE(prefs->get(prefs::freeWorkoutID), workoutId);
        QCOMPARE(c->copy().session(), c->sets().session());
    }

    // Each row makes free_active fail and says whether the stored copy may take its place. What
    // decides is completedAt: absent or empty counts as unfinished and is restored, while a real
    // time means finished and the load fails. The two rows with 5000 sets repeat both outcomes on
    // the worker path.
    void unreachableServiceUsesTheCopy_data()
    {
        QTest::addColumn<QString>("completedAt");
        QTest::addColumn<bool>("storeWorkoutId");
        QTest::addColumn<QByteArray>("reply"); // empty: a dropped connection
        QTest::addColumn<bool>("restored");
        // A long copy is decoded on a worker while the screen shows its loading state.
        QTest::addColumn<int>("sets");
        QTest::newRow("unfinished copy") << QString() << true << QByteArray() << true << 0;
        QTest::newRow("empty completedAt") << "" << true << QByteArray() << true << 0;
        QTest::newRow("no workout id stored") << QString() << false << QByteArray() << true << 0;
        QTest::newRow("finished copy") << "2024-05-01 12:00:00" << true << QByteArray() << false << 0;
        // The service does answer here, but with a number where a boolean belongs. Such an
        // unusable answer leads to the copy just as a dropped connection does, and the workout_id
        // of 5 in it is not used: 12 from the copy is expected.
        QTest::newRow("active as a number") << QString() << true << QByteArray(R"({"active":1,"workout_id":5})") << true << 0;
        QTest::newRow("long unfinished copy") << QString() << true << QByteArray() << true << 5000;
        QTest::newRow("long finished copy") << "2024-05-01 12:00:00" << true << QByteArray() << false << 5000;
    }
    void unreachableServiceUsesTheCopy()
    {
        QFETCH(QString, completedAt);
        QFETCH(bool, storeWorkoutId);
        QFETCH(QByteArray, reply);
        QFETCH(bool, restored);
        QFETCH(int, sets);
        Session stored;
        stored.id = 7123;
        stored.startedAt = QString("2024-05-01 11:00:00");
        // Tells a null string from an empty one: QString() leaves the field unset, while "" stores
        // an empty text. Testing isEmpty() here would turn the "empty completedAt" row into a
        // repeat of the first.
        if (!completedAt.isNull())
            stored.completedAt = completedAt;
        SessionExercise ex;
        ex.id = 55;
        ex.name = QString("Genuflexiuni");
        ex.setResults = manySets(sets);
        stored.exercises = QList<SessionExercise>{ex};
        FreeSessionCopy(*prefs).store(stored, storeWorkoutId ? std::optional<qint64>(12) : std::nullopt);
        // The drop is queued for four connections rather than one, so that a repeated free_active
        // would be cut as well and could not reach the service.
        if (reply.isEmpty())
            (*server)->dropNext("free_active", 4);
        else
            (*server)->failNext("free_active", 200, reply);
        auto c = loaded();
        // Holds for both outcomes: once free_active has failed, the controller does not try to
        // load the session from the service.
        QVERIFY(server->requests("session_get").isEmpty());
        if (restored) {
            QCOMPARE(c->sets().session(), std::optional<Session>(stored));
            QCOMPARE(c->state().sessionId, std::optional<qint64>(7123));
            // A copy stored without a workout id gives 0 here, not an empty optional, so code that
            // only checks whether the id has a value would take it for a real one.
            QCOMPARE(c->state().workoutId, std::optional<qint64>(storeWorkoutId ? 12 : 0));
            QVERIFY(!c->state().error);
            QVERIFY(c->active());
        } else {
            QVERIFY(c->state().error.has_value());
            QCOMPARE(c->state().phase, LoadPhase::Failed);
        }
    }

    void activeWithoutWorkoutIdShowsTheStart()
    {
        (*server)->failNext("free_active", 200, R"({"active":true})");
        // The reply says a workout is active but gives no id to load it by. The controller treats
        // this as no workout: no session_get, no error, just the start screen.
        auto c = loaded();
        QVERIFY(server->requests("session_get").isEmpty());
        QVERIFY(!c->active());
        QVERIFY(!c->state().error);
    }

    void firstExerciseStartsTheWorkout_data()
    {
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<QJsonObject>("line");
        // The exercise part of the request as it must appear on the wire. The target_weight key is
        // missing altogether when no weight was given, not sent as null, and 62.5 travels as a
        // number rather than as text.
        const QJsonObject base{{"exercise_id", 2}, {"exercise_type_id", 1}, {"sets", 4}, {"rest_seconds", 90}, {"target_reps", 8}};
        QJsonObject weighted = base;
        weighted.insert("target_weight", 62.5);
        QTest::newRow("no weight") << std::optional<double>() << base;
        QTest::newRow("62.5") << std::optional<double>(62.5) << weighted;
    }
    void firstExerciseStartsTheWorkout()
    {
        QFETCH(std::optional<double>, weight);
        QFETCH(QJsonObject, line);
        auto c = loaded();
        server->clearRequests();
        c->addExercise(libraryExercise(2), 4, 8, weight, 90);
        // Checked without returning to the event loop: the flag is up before any reply can arrive.
        QVERIFY(c->state().adding);
        QTRY_VERIFY(!c->state().adding);
        // free_start has to come before the add because its reply supplies the workout_id that the
        // add sends. The closing session_get fetches the sets the service created, which is why
        // four sets can be checked below.
        QCOMPARE(actionsOf(server->requests()), (QStringList{"free_start", "free_add_exercise", "session_get"}));
        QCOMPARE(server->requests("free_start").first().json(), QJsonObject());
        const qint64 workoutId = *c->state().workoutId;
        QCOMPARE(server->requests("free_add_exercise").first().json(), (QJsonObject{{"workout_id", workoutId}, {"exercise", line}}));
        QVERIFY(c->active());
        QCOMPARE(c->sets().session()->exercises->first().setResults.size(), 4);
        QCOMPARE(prefs->get(prefs::freeWorkoutID), workoutId);
        // With a workout: straight to free_add_exercise.
        server->clearRequests();
        addFirst(*c, 13);
        QCOMPARE(actionsOf(server->requests()), (QStringList{"free_add_exercise", "session_get"}));
        QCOMPARE(server->requests("free_add_exercise").first().json().value("workout_id").toInteger(), workoutId);
    }

    // The first three rows answer with status 200 but lack one thing each: the workout id, a true
    // success, or resumed. Each is refused with the same "invalid reply" text, while a real error
    // status shows the service's own message.
    void startFailures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("no workout id") << QByteArray(R"({"success":true,"session_id":9,"resumed":false})") << 200
                                       << "Răspuns invalid de la server.";
        QTest::newRow("success false") << QByteArray(R"({"success":false,"workout_id":9,"resumed":false})") << 200
                                       << "Răspuns invalid de la server.";
        QTest::newRow("without resumed") << QByteArray(R"({"success":true,"workout_id":9})") << 200
                                         << "Răspuns invalid de la server.";
        QTest::newRow("server error") << QByteArray(R"({"error":"Nu se poate acum."})") << 500 << "Nu se poate acum.";
    }
    void startFailures()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, text);
        auto c = loaded();
        (*server)->failNext("free_start", status, reply);
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        c->addExercise(libraryExercise(1), 3, 10, std::nullopt, 60);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), text);
        QVERIFY(!c->state().adding);
        // A failed start must end the chain. Without a workout id there is nothing to add the
        // exercise to, so no request follows and the controller stays inactive.
        QVERIFY(server->requests("free_add_exercise").isEmpty());
        QVERIFY(!c->active());
    }

    void lostWorkoutIsStartedAnewOnce()
    {
        auto c = loaded();
        addFirst(*c);
        const qint64 lost = *c->state().workoutId;
        QVERIFY(prefs->contains(prefs::freeSession));
        api->request(Method::Post, "devserver_free_lose", {}, QJsonObject(), this, [](auto) {});
        QVERIFY(server->waitForRequests("devserver_free_lose"));
        server->clearRequests();
        // Both spies are made after the setup and before the action, so they count only what the
        // refused add causes.
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        QSignalSpy lostTold(c.get(), &FreeWorkoutController::workoutLost);
        c->addExercise(libraryExercise(13), 2, 12, std::nullopt, 45);
        // Told first: the workout on screen stays until the user answers.
        QTRY_COMPARE(lostTold.size(), 1);
        // The flag of workoutLost is true when an exercise is waiting to be added. After a tick, a
        // finish or a load it is false.
        QCOMPARE(lostTold.first().first().toBool(), true);
        // Leaves time for a request that should not be sent. Without the pause the next check
        // could pass simply because an automatic restart had not reached the server yet.
        QTest::qWait(100);
        QCOMPARE(actionsOf(server->requests()), QStringList{"free_add_exercise"});
        QVERIFY(c->active() && c->state().adding);
        QVERIFY(prefs->contains(prefs::freeSession));
        c->startAnew();
        QTRY_VERIFY(!c->state().adding);
        // The first entry is the refused add from before the answer; the other three are sent by
        // startAnew().
        QCOMPARE(actionsOf(server->requests()), (QStringList{"free_add_exercise", "free_start", "free_add_exercise", "session_get"}));
        const auto adds = server->requests("free_add_exercise");
        QCOMPARE(adds[0].json().value("workout_id").toInteger(), lost);
        QVERIFY(*c->state().workoutId != lost);
        QCOMPARE(adds[1].json().value("workout_id").toInteger(), *c->state().workoutId);
        // The waiting exercise is sent again unchanged, with its 2 sets of 12 and 45 s of rest;
        // only the workout id around it is new.
        QCOMPARE(adds[1].json().value("exercise"), adds[0].json().value("exercise"));
        QCOMPARE(failed.size(), 0);
        // The new workout holds only the exercise just added.
        QCOMPARE(c->sets().session()->exercises->size(), 1);
        QCOMPARE(prefs->get(prefs::freeWorkoutID), *c->state().workoutId);
    }

    // The web service forgot the running workout (restarted, or the workout removed): a tick,
    // the finish and an added exercise each tell of it rather than of the refused set or
    // session, and the workout on screen stays until the user answers. Starting anew clears
    // it (an added exercise goes into the new workout); keeping it sends nothing.
    void lostWorkoutIsTold_data()
    {
        // Three actions with two answers each make six rows. addRow() is used because it formats
        // the row's name, which newRow() does not.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("startAnew");
        for (const char* action : {"tick", "finish", "add"}) {
            QTest::addRow("%s, start anew", action) << QString::fromLatin1(action) << true;
            QTest::addRow("%s, keep", action) << QString::fromLatin1(action) << false;
        }
    }
    void lostWorkoutIsTold()
    {
        QFETCH(QString, action);
        QFETCH(bool, startAnew);
        auto c = loaded();
        tickOneThenLose(*c);
        if (QTest::currentTestFailed())
            return;
        const qint64 lost = *c->state().workoutId;
        server->clearRequests();
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        QSignalSpy lostTold(c.get(), &FreeWorkoutController::workoutLost);
        // For the tick and the finish the 404 is queued by hand and speaks only of a missing set
        // or session. refusedTickOfARunningWorkout queues the same refusal for a tick and expects
        // an ordinary error, so the reply's text alone cannot decide that the workout is lost.
        if (action == "tick") {
            (*server)->failNext("set_complete", 404, R"({"error":"Seria nu există."})");
            c->sets().completeSet(firstSet(*c, 0, 1).id);
        } else if (action == "finish") {
            (*server)->failNext("session_complete", 404, R"({"error":"Sesiunea nu există."})");
            c->finish();
        } else {
            c->addExercise(libraryExercise(13), 2, 12, std::nullopt, 45);
        }
        QTRY_COMPARE(lostTold.size(), 1);
        QCOMPARE(lostTold.first().first().toBool(), action == "add");
        QCOMPARE(failed.size(), 0);
        // Nothing replaced yet: the workout, its ticked set and its copy are as they were.
        QVERIFY(c->active());
        // The ticked set from before the loss is still there and the refused second tick has not
        // been counted, hence exactly one.
        QCOMPARE(c->sets().digest().completed, 1);
        QCOMPARE(*c->state().workoutId, lost);
        QVERIFY(prefs->contains(prefs::freeSession));
        QVERIFY(server->requests("free_start").isEmpty());
        QVERIFY(!c->state().finished && !c->state().finishing);
        server->clearRequests();
        if (!startAnew) {
            // Made only now, so it counts the redraw caused by keepLost() and not the changes from
            // the refused action.
            QSignalSpy redrawn(c.get(), &FreeWorkoutController::changed);
            c->keepLost();
            QTest::qWait(100);
            // The pause before this gives a stray request time to arrive. Keeping the lost workout
            // only changes local state, and it also gives up the exercise that was waiting.
            QVERIFY(actionsOf(server->requests()).isEmpty());
            QVERIFY(c->active() && !c->state().adding);
            QCOMPARE(*c->state().workoutId, lost);
            // Drawn again, without a set on its way; its clock stands where the workout ended,
            // and a next start has no copy to offer.
            QVERIFY(redrawn.size() >= 1);
            QVERIFY(!c->sets().busySetID());
            SessionHeaderCard header;
            header.setSession(*c->sets().session(), QStringLiteral("În desfășurare"), std::nullopt);
            // findChild() returns null if the card has no timer, so this line relies on the card
            // creating its timer as a child even when the clock is not to run.
            QVERIFY(!header.findChild<QTimer*>()->isActive());
            QVERIFY(!prefs->contains(prefs::freeSession));
            return;
        }
        c->startAnew();
        // Only the add has something left to do after the answer, so startAnew() goes straight on
        // to a new workout. After a tick or a finish it merely clears the screen, and nothing is
        // started until an exercise is added.
        if (action == "add") {
            QTRY_VERIFY(!c->state().adding);
            QCOMPARE(actionsOf(server->requests()), (QStringList{"free_start", "free_add_exercise", "session_get"}));
            QVERIFY(*c->state().workoutId != lost);
            QCOMPARE(c->sets().session()->exercises->size(), 1);
            // The old workout had one completed set. A zero here shows that nothing was carried
            // over into the new one.
            QCOMPARE(c->sets().digest().completed, 0);
            return;
        }
        // The start screen, whose first exercise starts the new workout.
        QVERIFY(!c->active());
        QVERIFY(!c->state().workoutId && !c->state().sessionId);
        QVERIFY(!prefs->contains(prefs::freeSession));
        addFirst(*c);
        // The requests were cleared before the answer, so a count of one also proves that
        // startAnew() sent no free_start of its own.
        QCOMPARE(server->requests("free_start").size(), 1);
        QVERIFY(*c->state().workoutId != lost);
    }

    // The screen opens after the web service lost the workout the copy holds: the loss is told
    // once, and the start screen follows whatever the answer.
    void lostCopyIsToldAtLoad_data()
    {
        QTest::addColumn<bool>("startAnew");
        QTest::newRow("start anew") << true;
        QTest::newRow("keep") << false;
    }
    void lostCopyIsToldAtLoad()
    {
        // The first controller lives only in the inner block. Once it is gone, the copy in the
        // preferences is all that remains of the lost workout, as when the screen is opened again.
        QFETCH(bool, startAnew);
        {
            auto c = loaded();
            tickOneThenLose(*c);
            if (QTest::currentTestFailed())
                return;
        }
        // Built by hand instead of through loaded(), because the spy has to be connected before
        // load() for it to catch a signal sent during the load.
        auto c = std::make_unique<FreeWorkoutController>(*counted);
        QSignalSpy lostTold(c.get(), &FreeWorkoutController::workoutLost);
        c->load();
        QTRY_VERIFY(c->state().phase != LoadPhase::Loading);
        QTRY_COMPARE(lostTold.size(), 1);
        QCOMPARE(lostTold.first().first().toBool(), false);
        QVERIFY(!c->active());
        startAnew ? c->startAnew() : c->keepLost();
        QVERIFY(!c->active() && !c->state().workoutId);
        QVERIFY(!prefs->contains(prefs::freeSession));
        // The answer removed the copy, so this second load has nothing to compare with the service
        // and must stay silent. The pause after it gives a repeated signal time to appear.
        c->load();
        QTRY_VERIFY(c->state().phase != LoadPhase::Loading);
        QTest::qWait(100);
        QCOMPARE(lostTold.size(), 1);
    }

    // A tick refused while the workout still runs is told by its own text, as before.
    void refusedTickOfARunningWorkout()
    {
        auto c = loaded();
        addFirst(*c);
        (*server)->failNext("set_complete", 404, R"({"error":"Seria nu există."})");
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        QSignalSpy lostTold(c.get(), &FreeWorkoutController::workoutLost);
        c->sets().completeSet(firstSet(*c).id);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QString("Seria nu există."));
        QCOMPARE(lostTold.size(), 0);
    }

    // The refused first add opens every list. In one row the new workout starts but refuses the
    // exercise again; in the other it cannot be started at all, so no second add is sent.
    void recoveryFailuresAreShown_data()
    {
        QTest::addColumn<QString>("route");   // what fails inside the recovery
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("second add fails") << "free_add_exercise" << QStringList{"free_add_exercise", "free_start", "free_add_exercise"};
        QTest::newRow("new start fails") << "free_start" << QStringList{"free_add_exercise", "free_start"};
    }
    void recoveryFailuresAreShown()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, actions);
        auto c = loaded();
        addFirst(*c);
        server->clearRequests();
        // The count of 2 refuses both the original add and the one sent again after startAnew().
        // With one refusal the recovery would succeed and nothing would fail.
        if (route == "free_add_exercise") {
            (*server)->failNext("free_add_exercise", 404, kLost, 2);
        } else {
            (*server)->failNext("free_add_exercise", 404, kLost);
            (*server)->failNext("free_start", 500, R"({"error":"Nu merge."})");
        }
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        QSignalSpy lostTold(c.get(), &FreeWorkoutController::workoutLost);
        c->addExercise(libraryExercise(13), 2, 12, std::nullopt, 45);
        QTRY_COMPARE(lostTold.size(), 1);
        c->startAnew();
        QTRY_COMPARE(failed.size(), 1);
        QTest::qWait(200);
        // The second refusal carries the same text as the first, yet it is shown as an ordinary
        // error instead of being told as another loss. This is what keeps the recovery from going
        // round in a loop.
        QCOMPARE(lostTold.size(), 1);
        QCOMPARE(actionsOf(server->requests()), actions);
        QCOMPARE(failed.first().first().toString(), route == "free_start" ? QString("Nu merge.") : QString("ANTRENAMENTUL LIBER NU EXISTĂ"));
        QVERIFY(!c->state().adding);
        // The copy went with the lost workout.
        QVERIFY(!c->sets().session());
        QVERIFY(!prefs->contains(prefs::freeSession));
    }

    // A dropped connection says nothing about whether the workout still exists, so it must not
    // lead to a new start. The failure is shown and the session on screen stays.
    void networkFailureStartsNoRecovery()
    {
        auto c = loaded();
        addFirst(*c);
        server->clearRequests();
        (*server)->dropNext("free_add_exercise", 4);
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        c->addExercise(libraryExercise(13), 2, 12, std::nullopt, 45);
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(server->requests("free_start").isEmpty());
        QVERIFY(c->sets().session().has_value());
    }

    // The service refuses all three actions with the same "unknown action" text. The two removals
    // replace it with a message about a server update, while adding a set shows it as it came.
    void structuralChangesReload_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("remove exercise") << "free_remove_exercise" << "Acțiune necunoscută" << "Scoaterea exercițiului va fi disponibilă după actualizarea serverului.";
        QTest::newRow("add set") << "free_add_set" << "Acțiune necunoscută" << "Acțiune necunoscută";
        QTest::newRow("remove set") << "free_remove_set" << "Acțiune necunoscută" << "Ștergerea seriei va fi disponibilă după actualizarea serverului.";
    }
    void structuralChangesReload()
    {
        QFETCH(QString, action);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        auto c = loaded();
        addFirst(*c);
        const SessionExercise ex = c->sets().session()->exercises->first();
        const SetResult set = firstSet(*c, 0, 1);
        // Typed text that must outlive the refused request. It belongs to the second set, the one
        // that is removed in the "remove set" row, so the same input also shows that a removal
        // clears it.
        c->sets().setInput(set.id, SetInput{QString("9"), std::nullopt});
        // Called twice: first against the queued failure, then again when the service accepts it,
        // which also shows that a refusal does not block the next attempt.
        auto run = [&] {
            if (action == "free_remove_exercise")
                c->removeExercise(ex.id);
            else if (action == "free_add_set")
                c->addSet(ex.id);
            else
                c->removeSet(set.id);
        };
        const Session before = *c->sets().session();
        (*server)->failNext(action, 404, QJsonDocument(QJsonObject{{"error", failure}}).toJson());
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        run();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), shown);
        // The whole session is compared with its state before the request, so a refused change
        // must leave no trace on screen.
        QCOMPARE(*c->sets().session(), before);
        QCOMPARE(c->sets().input(set.id).reps, std::optional<QString>("9"));

        server->clearRequests();
        run();
        QVERIFY(server->waitForRequests("session_get"));
        // Removing a set names the set; the other two actions name the exercise, under a different
        // key.
        const QString key = action == "free_remove_set" ? "set_id" : "workout_exercise_id";
        QCOMPARE(server->requests(action).first().json(), (QJsonObject{{key, action == "free_remove_set" ? set.id : ex.id}}));
        // The removed exercise was the only one, and a workout without exercises no longer counts
        // as active. From the three sets that addFirst() creates, the other rows must reach 3 + 1
        // = 4 and 3 - 1 = 2.
        if (action == "free_remove_exercise") {
            QTRY_VERIFY(!c->active());
        } else if (action == "free_add_set") {
            QTRY_COMPARE(c->sets().session()->exercises->first().setResults.size(), 4);
        } else {
            QTRY_COMPARE(c->sets().session()->exercises->first().setResults.size(), 2);
            QVERIFY(!c->sets().inputs().contains(set.id));
        }
    }

    // A long copy is decoded on a worker (its answer comes later, on the context's thread, and
    // not at all once the context is gone), a short one at once; a copy decoded ahead is used
    // only while it is still the stored one.
    void copyReadsALongSessionOnAWorker_data()
    {
        QTest::addColumn<int>("sets");
        QTest::addColumn<bool>("prefetched");
        QTest::addColumn<bool>("storedAfter");
        QTest::newRow("short, at once") << 3 << false << false;
        QTest::newRow("short, prefetched") << 3 << true << false;
        QTest::newRow("long, on a worker") << 5000 << false << false;
        QTest::newRow("long, prefetched") << 5000 << true << false;
        QTest::newRow("long, stored again after the prefetch") << 5000 << true << true;
    }
    void copyReadsALongSessionOnAWorker()
    {
        QFETCH(int, sets);
        QFETCH(bool, prefetched);
        QFETCH(bool, storedAfter);
        Session first;
        first.id = 7001;
        SessionExercise ex;
        ex.id = 55;
        ex.setResults = manySets(sets);
        first.exercises = QList<SessionExercise>{ex};
        FreeSessionCopy copy(*prefs);
        copy.store(first, 12);
        if (prefetched)
            copy.prefetchSession();
        Session expected = first;
        // What the first object decoded ahead belongs to session 7001 and is now out of date.
        // Reading must deliver 7002, so the prefetched result has to be checked against the stored
        // text before it is used.
        if (storedAfter) {
            // Written past this copy object, as another one would.
            expected.id = 7002;
            FreeSessionCopy(*prefs).store(expected);
        }
        // The outer optional tells whether an answer has come at all, the inner one whether it
        // held a session. A single optional could not separate "still waiting" from "nothing
        // stored".
        std::optional<std::optional<Session>> got;
        // Starts at -1, which no count can be, so a missing digest cannot pass for a session with
        // zero sets.
        std::pair<qint64, qint64> counted{-1, -1};
        QThread* deliveredOn = nullptr;
        QObject context;
        copy.readSession(&context, [&](std::optional<PreparedSession> s) {
            got = s ? std::optional<Session>(s->session) : std::nullopt;
            if (s)
                counted = {s->digest.completed, s->digest.total};
            deliveredOn = QThread::currentThread();
        });
        // Checked before the event loop has run, so only a direct call can have filled it. The
        // limit of 1000 merely separates the test's two sizes, 3 and 5000.
        QCOMPARE(got.has_value(), sets < 1000);
        QTRY_VERIFY(got.has_value());
        // Even when a worker did the decoding, the callback must run on the thread of the context
        // object, since callers change their state in it.
        QCOMPARE(deliveredOn, QThread::currentThread());
        QCOMPARE(*got, std::optional<Session>(expected));
        // Digested where it was decoded.
        QCOMPARE(counted, std::pair(expected.completedSetCount(), expected.totalSetCount()));
        if (sets < 1000)
            return;
        bool ran = false;
        {
            // Destroyed right after the read is requested, while the long text may still be
            // decoding. Waiting for the pool and then processing events gives a late answer every
            // chance to arrive, and it must not.
            QObject gone;
            copy.readSession(&gone, [&](std::optional<PreparedSession>) { ran = true; });
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }

    // A long session's text is made on a worker: it lands once made, unless a newer store or
    // someone else's change of the copy (a sign-out) came first; the copy going waits for it.
    void copyWritesALongSessionOnAWorker_data()
    {
        // Each row names what happens between storing the long session and its text being ready,
        // and the id that must be found in the end. Session 7001 goes with workout 12 and the
        // newer 7002 with workout 13, so a mix of the two would be noticed.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<qint64>("storedID"); // 0: no copy
        QTest::newRow("nothing") << "" << qint64(7001);
        QTest::newRow("a newer short store") << "newer" << qint64(7002);
        QTest::newRow("a sign-out") << "sign-out" << qint64(0);
        QTest::newRow("the copy goes") << "gone" << qint64(7001);
    }
    void copyWritesALongSessionOnAWorker()
    {
        QFETCH(QString, meanwhile);
        QFETCH(qint64, storedID);
        // Gives 0 when no copy is stored and -1 when there is text that cannot be read, so a
        // damaged copy is not mistaken for a missing one.
        const auto storedNow = [this]() -> qint64 {
            const auto text = prefs->find(prefs::freeSession);
            if (!text)
                return 0;
            const auto session = Session::fromBytes(*text);
            return session ? session->id : -1;
        };
        Session first;
        first.id = 7001;
        SessionExercise ex;
        ex.id = 55;
        ex.setResults = manySets(5000);
        first.exercises = QList<SessionExercise>{ex};
        // On the heap so that the "gone" row can destroy it in the middle of the test.
        auto copy = std::make_unique<FreeSessionCopy>(*prefs);
        copy->store(first, 12);
        if (meanwhile == "newer") {
            Session second;
            second.id = 7002;
            copy->store(second, 13);
        } else if (meanwhile == "sign-out") {
            // Removes the keys behind the copy's back. The text still being made must notice this
            // and not be written, or the workout would return after the user signed out.
            prefs->remove(prefs::freeSession);
            prefs->remove(prefs::freeWorkoutID);
        } else if (meanwhile == "gone") {
            copy.reset();
            // Compared directly, without waiting: destroying the copy has to finish the pending
            // write before it returns.
            QCOMPARE(storedNow(), storedID);
            QCOMPARE(prefs->get(prefs::freeWorkoutID), qint64(12));
        }
        QThreadPool::globalInstance()->waitForDone();
        // The finished text is handed over through the event loop, which waitForDone() does not
        // run, so this check has to keep processing events until the result lands.
        QTRY_COMPARE(storedNow(), storedID);
        // Nothing later changes it.
        QCoreApplication::processEvents();
        QCOMPARE(storedNow(), storedID);
        // The workout id must match the session that won: 12 for 7001, 13 for 7002, and 0, the
        // value read when the key is absent, after the sign-out.
        QCOMPARE(prefs->get(prefs::freeWorkoutID), storedID == 0 ? qint64(0) : storedID == 7001 ? qint64(12) : qint64(13));
    }

    void failedReloadFallsBackToTheCopy_data()
    {
        QTest::addColumn<bool>("copyKept");
        QTest::addColumn<int>("sets");
        QTest::newRow("copy stored") << true << 0;
        QTest::newRow("long copy stored") << true << 5000;
        QTest::newRow("nothing stored") << false << 0;
    }
    // The added set is accepted, but the reload after it fails. The screen then shows the stored
    // copy or, without one, goes back to the start, and in neither case is an error shown.
    void failedReloadFallsBackToTheCopy()
    {
        QFETCH(bool, copyKept);
        QFETCH(int, sets);
        auto c = loaded();
        addFirst(*c);
        // The copy is taken as stored, finished or not.
        Session stored = *c->sets().session();
        // A finished session is refused at start-up but accepted here. The mark also makes the
        // stored session differ from the one on screen, so the comparison below shows that the
        // copy was really read.
        stored.completedAt = QString("2024-05-01 12:00:00");
        if (sets > 0)
            (*stored.exercises)[0].setResults = manySets(sets);
        FreeSessionCopy(*prefs).store(stored);
        if (!copyKept)
            prefs->remove(prefs::freeSession);
        (*server)->failNext("session_get", 500, R"({"error":"Eroare server."})");
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        c->addSet(stored.exercises->first().id);
        // Waits for the second session_get: the first came from addFirst() and is still among the
        // recorded requests.
        QVERIFY(server->waitForRequests("session_get", 2));
        if (copyKept)
            QTRY_VERIFY(c->sets().session() == std::optional<Session>(stored));
        else
            QTRY_VERIFY(!c->active());
        QTest::qWait(50);
        QCOMPARE(failed.size(), 0);
        QVERIFY(!c->state().error);
    }

    void tickRestUntick()
    {
        auto c = loaded();
        addFirst(*c);
        const SetResult set = firstSet(*c);
        // Typed with a comma between no-break spaces; then nothing typed and no targets leaves
        // the keys out.
        c->sets().setInput(set.id, SetInput{QString("12"), QString::fromUtf16(u"\u00a061,25\u202f ")});
        c->sets().completeSet(set.id);
        // The set is marked busy before the request is answered, and the mark goes once the reply
        // has been handled.
        QCOMPARE(c->sets().busySetID(), std::optional<qint64>(set.id));
        QVERIFY(server->waitForRequests("set_complete"));
        QTRY_VERIFY(!c->sets().busySetID());
        // The comma and the spaces around it are gone: the typed " 61,25 " is sent as the number
        // 61.25, and the 12 repetitions are sent as a number too.
        QCOMPARE(server->requests("set_complete").first().json(), (QJsonObject{{"set_id", set.id}, {"actual_reps", 12}, {"actual_weight", 61.25}}));
        const SetResult done = firstSet(*c);
        QCOMPARE(done.status, std::optional<QString>("COMPLETED"));
        QCOMPARE(done.actualWeight, std::optional<QString>("61.25"));
        // A tick does not reload the session, so the service's own time is not known. The
        // controller fills in the word "now", and code that reads completedAt must not expect a
        // date in every case.
        QCOMPARE(done.completedAt, std::optional<QString>("now"));
        QVERIFY(!c->sets().inputs().contains(set.id));
        // The local change is in the copy, without a reload.
        QVERIFY(server->requests("session_get").size() == 1);
        QCOMPARE(c->copy().session(), c->sets().session());
        QVERIFY(rest->isRunning());
        QCOMPARE(rest->total(), 90);
        // One haptic signal for starting the rest and the tick together. The count is checked
        // again after the untick, where it must not have grown.
        QCOMPARE(haptics.count, 1);

        // Untick while resting: the rest ends silently, counted and logged; the input comes back.
        clock.advance(30'000);
        // The timer reads the clock only when it ticks, so without this call the 30 s just added
        // might not be counted when the untick ends the rest.
        rest->tick();
        c->sets().uncompleteSet(set.id);
        QVERIFY(server->waitForRequests("set_uncomplete"));
        QTRY_VERIFY(!rest->isRunning());
        QCOMPARE(server->requests("set_uncomplete").first().json(), (QJsonObject{{"set_id", set.id}}));
        // The typed text was dropped when the set was completed. Unticking rebuilds it from the
        // set's actual values, which is why the weight comes back as 61.25 with a point.
        QCOMPARE(c->sets().input(set.id), (SetInput{QString("12"), QString("61.25")}));
        QCOMPARE(firstSet(*c).status, std::optional<QString>("PENDING"));
        QCOMPARE(haptics.count, 1);
        QCOMPARE(c->pauseAccum(), 30);
        QVERIFY(server->waitForRequests("rest_log"));
        const QJsonObject log = server->requests("rest_log").first().json();
        QCOMPARE(log.value("session_id").toInteger(), *c->state().sessionId);
        QCOMPARE(log.value("seconds").toInt(), 30);
        // Capital letters, with no braces around the id; QUuid's default text form has lower case
        // and braces and would not match.
        static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QVERIFY(uuid.match(log.value("rest_id").toString()).hasMatch());
    }

    // The exercise has one set with neither repetitions nor weight, and a rest of 0 s. With
    // nothing typed either, there is no value to send, so the body holds the set id alone.
    void setBodiesLeaveOutAbsentKeys()
    {
        auto c = loaded();
        c->addExercise(libraryExercise(1), 1, std::nullopt, std::nullopt, 0);
        QTRY_VERIFY(c->active() && !c->state().adding);
        const SetResult set = firstSet(*c);
        // Connected after the exercise was added, so any signal counted here can come only from
        // the tick.
        QSignalSpy restChanges(rest, &RestTimer::changed);
        c->sets().completeSet(set.id);
        QVERIFY(server->waitForRequests("set_complete"));
        QCOMPARE(server->requests("set_complete").first().json(), (QJsonObject{{"set_id", set.id}}));
        // Waits until the reply has been handled. Checking the rest timer earlier would prove
        // nothing, because a rest starts only after a successful tick.
        QTRY_COMPARE(firstSet(*c).status, std::optional<QString>("COMPLETED"));
        // No rest for 0 s: the timer is not touched.
        QVERIFY(!rest->isRunning());
        QCOMPARE(restChanges.size(), 0);
    }

    void failedTickChangesNothing()
    {
        auto c = loaded();
        addFirst(*c);
        const SetResult set = firstSet(*c);
        c->sets().setInput(set.id, SetInput{QString("8"), std::nullopt});
        (*server)->failNext("set_complete", 409, R"({"error":"Sesiunea este deja finalizată."})");
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        c->sets().completeSet(set.id);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(c->state().actionError, std::optional<QString>("Sesiunea este deja finalizată."));
        // The set as a whole equals the one kept from before, so neither its status nor its actual
        // values were changed ahead of the reply. The typed 8 stays as well, ready for another
        // try.
        QCOMPARE(firstSet(*c), set);
        QCOMPARE(c->sets().input(set.id).reps, std::optional<QString>("8"));
        QVERIFY(!rest->isRunning());
        QVERIFY(!c->sets().busySetID());
    }

    void finishCleansUpOnce()
    {
        auto c = loaded();
        addFirst(*c);
        c->sets().completeSet(firstSet(*c).id);
        QTRY_VERIFY(rest->isRunning());
        clock.advance(35'000);
        rest->tick();
        int broadcasts = 0;
        QObject observer;
        // Counts across the whole test: one for the finish and one more for the successful naming.
        // The refused name comes after the last check of this count.
        context->broadcasts.observe(broadcast::workoutsChanged, &observer, [&] { ++broadcasts; });
        c->finish();
        // The second call stands for a double press. It must do nothing while the first is on its
        // way, hence the single session_complete below.
        c->finish();
        QVERIFY(c->state().finishing);
        QTRY_VERIFY(c->state().finished);
        QCOMPARE(server->requests("session_complete").size(), 1);
        QCOMPARE(server->requests("session_complete").first().json(), (QJsonObject{{"session_id", *c->state().sessionId}}));
        QVERIFY(!c->state().finishing);
        QCOMPARE(broadcasts, 1);
        QVERIFY(!rest->isRunning());
        QVERIFY(!prefs->contains(prefs::freeSession));
        QVERIFY(!prefs->contains(prefs::freeWorkoutID));
        // The 35 s of the rest cut short by the finish still count as pause, and the same number
        // goes out in rest_log.
        QCOMPARE(c->pauseAccum(), 35);
        // The rest stopped at finish is logged after the finish request.
        QVERIFY(server->waitForRequests("rest_log"));
        const auto all = actionsOf(server->requests());
        QVERIFY(all.indexOf("session_complete") >= 0);
        QCOMPARE(server->requests("rest_log").first().json().value("seconds").toInt(), 35);
        QVERIFY(c->state().summaryDuration >= 0 && c->state().summaryDuration < 60);

        // Naming: empty asks nothing; a name is stored and broadcast; an unknown action is named.
        bool answer = true;
        // The answer is expected before setTitle() returns. It starts as true so that a callback
        // that never runs also fails the check.
        c->setTitle(QString(), [&](bool ok) { answer = ok; });
        QVERIFY(!answer);
        QVERIFY(server->requests("free_set_title").isEmpty());
        // Empty until the callback has run, so that the waits below can tell "no answer yet" from
        // an answer of false.
        std::optional<bool> saved;
        c->setTitle("Piept", [&](bool ok) { saved = ok; });
        QTRY_VERIFY(saved.has_value());
        QVERIFY(*saved);
        QCOMPARE(server->requests("free_set_title").first().json(), (QJsonObject{{"workout_id", *c->state().workoutId}, {"title", "Piept"}}));
        QCOMPARE(broadcasts, 2);
        (*server)->failNext("free_set_title", 404, R"({"error":"Acțiune necunoscută"})");
        saved.reset();
        c->setTitle("Spate", [&](bool ok) { saved = ok; });
        QTRY_VERIFY(saved.has_value());
        QVERIFY(!*saved);
        QCOMPARE(c->state().actionError, std::optional<QString>("Denumirea antrenamentului va fi disponibilă după actualizarea serverului."));

        QSignalSpy closed(c.get(), &FreeWorkoutController::closeRequested);
        // Clears session, ids and the finished state, and asks the screen to close exactly once.
        // The ids were still needed until now, since naming a finished workout sends its
        // workout_id.
        c->resetAndDismiss();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!c->sets().session() && !c->state().workoutId && !c->state().sessionId && !c->state().finished);
        saved.reset();
        c->setTitle("Târziu", [&](bool ok) { saved = ok; });
        // Compared without waiting: after the reset there is no workout id to send, so the
        // callback gets false at once.
        QCOMPARE(saved, std::optional<bool>(false));
    }

    // A failed finish must leave the controller ready for another. The second call succeeds only
    // if the finishing flag, which blocks repeated calls, was cleared by the failure.
    void failedFinishKeepsTheWorkout()
    {
        auto c = loaded();
        addFirst(*c);
        (*server)->failNext("session_complete", 500, R"({"error":"Eroare server."})");
        QSignalSpy failed(c.get(), &FreeWorkoutController::actionFailed);
        c->finish();
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!c->state().finished && !c->state().finishing);
        QVERIFY(prefs->contains(prefs::freeSession));
        c->finish();
        QTRY_VERIFY(c->state().finished);
    }

    // Closing the application mid-workout: a new process reads the copy from the settings file
    // while the service cannot be reached.
    void copySurvivesARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        Session shown;
        {
            // In its own block so that the controller and the first preferences object are gone
            // before the file is opened again, as they would be in a new process.
            auto c = loaded();
            addFirst(*c);
            c->sets().completeSet(firstSet(*c).id);
            QTRY_VERIFY(firstSet(*c).status == std::optional<QString>("COMPLETED"));
            shown = *c->sets().session();
            auto disk = Preferences::atFile(file);
            FreeSessionCopy(*disk).store(shown, *c->state().workoutId);
            // On disk without waiting for the settings to close, as for a crash right after.
            QTRY_VERIFY(FreeSessionCopy(*Preferences::atFile(file)).session() == std::optional<Session>(shown));
        }
        // A fresh object on the same file, so what it returns can only have come from the disk.
        auto reopened = Preferences::atFile(file);
        FreeSessionCopy copy(*reopened);
        QCOMPARE(copy.session(), std::optional<Session>(shown));
        QVERIFY(copy.workoutID() > 0);

        // The second controller of this process restores it from the shared preferences too.
        (*server)->dropNext("free_active", 4);
        // This load reads the shared preferences, which the first controller filled by itself, and
        // not the settings file written by hand above.
        auto again = loaded();
        QCOMPARE(again->sets().session(), std::optional<Session>(shown));
        QVERIFY(again->active());
    }

    // The controller stays alive during the sign-out. Both keys must be gone as soon as logout()
    // returns, even though a running workout is still held in memory.
    void signOutRemovesTheCopy()
    {
        auto c = loaded();
        addFirst(*c);
        QVERIFY(prefs->contains(prefs::freeSession));
        auth->logout();
        QVERIFY(!prefs->contains(prefs::freeSession));
        QVERIFY(!prefs->contains(prefs::freeWorkoutID));
    }
};

// Supplies main() and the application object that the widget in lostWorkoutIsTold needs. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestFreeWorkoutController)
#include "tst_free_workout_controller.moc"
