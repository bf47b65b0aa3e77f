/*
 * Runs the body-weight and workout imports from a fake health store to a fake web service, then
 * checks the queries made, the rows sent, the markers kept in preferences and the broadcasts
 * posted. Before each test the app is started, a user signed in and the store emptied, and the
 * clock is put at kNow. runWeights and runWorkouts wait for an import's callback, so the checks
 * after them see its final state. Rounding, day grouping and the energy field are tested directly
 * on the functions, through data tables.
 */
#include "health/health_imports.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/fake_health_store.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

using Weights = QList<std::pair<QDateTime, double>>;
using test::FakeHealthStore;
using Type = HealthSampleQuery::Type;

// Local time. Expected dates are worked out from it by hand: a day back is 2024-05-19, and the
// 90-day look-back starts on 2024-02-20 at 09:30.
const QDateTime kNow(QDate(2024, 5, 20), QTime(9, 30));
constexpr qint64 kUser = 1;

// A weight is a single moment, so start and end are equal. own marks a sample written by this
// application, which the import must not send.
HealthSample weight(const QDateTime& end, double kg, bool own = false)
{
    HealthSample s;
    s.start = end;
    s.end = end;
    s.value = kg;
    s.ownSource = own;
    s.sourceName = own ? u"Zentrel"_s : u"Cântar"_s;
    return s;
}

// The length is in milliseconds so that a test can stay just under a whole minute, as with 59'900.
// An empty kcal means the store gave no energy, which is a different input from 0.
HealthSample workout(const QString& uuid, int activity, const QDateTime& start, qint64 ms, std::optional<double> kcal = {},
                     bool own = false)
{
    HealthSample s;
    s.kind = HealthSample::Kind::Workout;
    s.uuid = uuid;
    s.start = start;
    s.end = start.addMSecs(ms);
    s.activityType = activity;
    s.totalEnergyKcal = kcal;
    s.ownSource = own;
    s.sourceName = u"Ceas"_s;
    return s;
}

} // namespace

class TestHealthImports : public test::AppTestCase {
    Q_OBJECT

private:
    FakeHealthStore store;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<HealthGateway> health;
    // Holds raw pointers to clock and health, and health refers to store. Being declared last, it
    // is destroyed before them.
    std::unique_ptr<Services> services;

    // Builds the gateway and the services anew for the given state, so a test can call it again to
    // replace what init set up. Inside this class the name hides QObject::connect.
    void connect(bool connected)
    {
        // Written before the gateway is made, so the gateway starts out with the wanted state.
        prefs->set(prefs::healthConnected, connected);
        health = std::make_unique<HealthGateway>(store, *prefs);
        services = std::make_unique<Services>(test::withSwapped(*context, {.clock = clock.get(), .health = health.get()}));
    }

    // Runs one import to its end.
    void runWeights(qint64 user = kUser)
    {
        QObject scope;
        bool over = false;
        health::importBodyMeasurements(*services, user, &scope, [&] { over = true; });
        // The wait runs the event loop, so replies can arrive. After 5000 ms the test is marked as
        // failed, but QVERIFY returns only from this helper and the calling test goes on.
        QVERIFY(QTest::qWaitFor([&] { return over; }, 5000));
    }
    void runWorkouts(qint64 user = kUser)
    {
        QObject scope;
        bool over = false;
        health::importWorkouts(*services, user, &scope, [&] { over = true; });
        QVERIFY(QTest::qWaitFor([&] { return over; }, 5000));
    }
    // A negative index picks the latest request for the action; any other must be below the number
    // of requests. With no request the result is an empty array, so a comparison with expected
    // rows fails instead of reading outside the list.
    QJsonArray sentItems(const QString& action, int index = -1)
    {
        const auto sent = server->requests(action);
        if (sent.isEmpty())
            return {};
        return sent.at(index < 0 ? sent.size() - 1 : index).json().value(u"items"_s).toArray();
    }

private slots:
    void init()
    {
        // The sign-in and the services use what the running app provides, so this comes first.
        startApp();
        QVERIFY(fixture->signIn());
        // QTest runs the test functions on one object, so samples, recorded queries and planned
        // failures of the test before would otherwise still be here.
        store = FakeHealthStore();
        clock = std::make_unique<FakeClock>(kNow);
        connect(true);
    }
    void cleanup()
    {
        // The reverse of the order of building: services points to health, and both were made from
        // the app's context and preferences, so they go before the app stops.
        services.reset();
        health.reset();
        stopApp();
    }

    void dailyLatestWeights_data()
    {
        QTest::addColumn<Weights>("weights");
        QTest::addColumn<QList<health::DayWeight>>("days");
        const QDate d(2024, 5, 19);
        // The 12:00 weight is listed after the 20:00 one and the 17th after the 19th, so neither
        // "last in the list" nor the input order gives the right answer.
        QTest::newRow("the latest of a day, the days ascending")
            << Weights{{QDateTime(d, QTime(8, 0)), 81.0},
                                                   {QDateTime(d, QTime(20, 0)), 80.6},
                                                   {QDateTime(d.addDays(-2), QTime(7, 0)), 82.0},
                                                   {QDateTime(d, QTime(12, 0)), 80.9}}
            << QList<health::DayWeight>{{u"2024-05-17"_s, 82.0}, {u"2024-05-19"_s, 80.6}};
        // 80.25 is exact in binary, so this is a true half: 802.5 tenths become 803, giving 80.3.
        // 80.24 is 802.4 tenths and goes down to 80.2.
        QTest::newRow("one decimal, halves up")
            << Weights{{QDateTime(d, QTime(8, 0)), 80.25}, {QDateTime(d.addDays(1), QTime(8, 0)), 80.24}}
            << QList<health::DayWeight>{{u"2024-05-19"_s, 80.3}, {u"2024-05-20"_s, 80.2}};
        // Only a strictly later time may replace the weight already kept for a day.
        QTest::newRow("equal times: the first stays")
            << Weights{{QDateTime(d, QTime(8, 0)), 70.0}, {QDateTime(d, QTime(8, 0)), 71.0}}
            << QList<health::DayWeight>{{u"2024-05-19"_s, 70.0}};
    }
    void dailyLatestWeights()
    {
        QFETCH(Weights, weights);
        QFETCH(QList<health::DayWeight>, days);
        QCOMPARE(health::dailyLatestWeights(weights), days);
    }

    // 599 s after a run nothing runs; 600 s after, it does; a marker in the future (the clock
    // went back) blocks until the clock has passed it by 600 s.
    void throttle_data()
    {
        QTest::addColumn<qint64>("secondsLater");
        QTest::addColumn<bool>("runsAgain");
        QTest::newRow("599 s") << qint64(599) << false;
        QTest::newRow("600 s") << qint64(600) << true;
        QTest::newRow("clock back an hour") << qint64(-3600) << false;
    }
    void throttle()
    {
        QFETCH(qint64, secondsLater);
        QFETCH(bool, runsAgain);
        runWeights();
        runWorkouts();
        QCOMPARE(store.queries.size(), 3); // weights, then the two workout types
        // The offset counts from the first run, which left its run markers at kNow.
        clock->setNow(kNow.addSecs(secondsLater));
        runWeights();
        runWorkouts();
        QCOMPARE(store.queries.size(), runsAgain ? 6 : 3);
        // The blocked run at 08:30 must not rewrite the marker. Had it done so, kNow plus 599 s
        // would be 4199 s after the marker and the import would run; the count staying at 3 shows
        // the marker still stands at 09:30.
        if (secondsLater < 0) {
            clock->setNow(kNow.addSecs(599));
            runWeights();
            QCOMPARE(store.queries.size(), 3);
            clock->setNow(kNow.addSecs(600));
            runWeights();
            // Only the weights are run here, so one query is added, not three.
            QCOMPARE(store.queries.size(), 4);
        }
    }

    void weightsSentAndMarked()
    {
        const QDate y = kNow.date().addDays(-1);
        // Four weights share one day and are out of order. The application's own 95 kg at 21:00 is
        // the latest, so it would win the day if it were not left out; the 20:00 weight wins
        // instead and 80.25 is sent as 80.3. Three days earlier, 82.44 is sent as 82.4.
        store.stored[Type::BodyMass] = {
            weight(QDateTime(y, QTime(8, 0)), 81.0),   weight(QDateTime(y, QTime(20, 0)), 80.25),
            weight(QDateTime(y, QTime(12, 0)), 80.9),  weight(QDateTime(y, QTime(21, 0)), 95, true),
            weight(QDateTime(y.addDays(-3), QTime(7, 0)), 82.44),
        };
        QSignalSpy broadcasts(&context->broadcasts, &Broadcasts::posted);
        runWeights();
        // The first run looks back 90 days, to now.
        QCOMPARE(store.queries.first().from, std::optional<QDateTime>(kNow.addDays(-90)));
        QCOMPARE(store.queries.first().to, std::optional<QDateTime>(kNow));
        QCOMPARE(sentItems(u"my_measurements_import"_s),
                 (QJsonArray{QJsonObject{{u"date"_s, u"2024-05-16"_s}, {u"weight"_s, 82.4}},
                             QJsonObject{{u"date"_s, u"2024-05-19"_s}, {u"weight"_s, 80.3}}}));
        QCOMPARE(prefs->find(prefs::healthWeightsImported(kUser)), std::optional<QDateTime>(kNow));
        QCOMPARE(broadcasts.size(), 1);
        QCOMPARE(broadcasts.first().first().toString(), broadcast::weightsImported);

        // The next run starts a day before the marker; the service has both days already:
        // the marker moves, nothing is broadcast.
        clock->setNow(kNow.addSecs(3600));
        // An hour is past the 600 s pause, so this run does reach the store.
        runWeights();
        QCOMPARE(store.queries.last().from, std::optional<QDateTime>(kNow.addDays(-1)));
        QCOMPARE(server->requests(u"my_measurements_import"_s).size(), 2);
        QCOMPARE(prefs->find(prefs::healthWeightsImported(kUser)), std::optional<QDateTime>(kNow.addSecs(3600)));
        QCOMPARE(broadcasts.size(), 1);
        // Another user on this device has markers of their own.
        runWeights(kUser + 1);
        // The clock has not moved since the run before. With a run marker shared between users
        // this run would have been held back and the count would still be 2.
        QCOMPARE(server->requests(u"my_measurements_import"_s).size(), 3);
    }

    // What leaves the progress marker where it was (the run marker is kept in every case) and
    // what moves it without a request.
    void progressMarker_data()
    {
        QTest::addColumn<int>("fault"); // 0 none, 1 the query fails, 2 the request fails, 3 success false
        QTest::addColumn<bool>("withSamples");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("moves");
        QTest::newRow("no samples: no request, moved") << 0 << false << 0 << true;
        QTest::newRow("a failed query: no request, kept") << 1 << true << 0 << false;
        QTest::newRow("a failed request: kept") << 2 << true << 1 << false;
        QTest::newRow("success false: kept") << 3 << true << 1 << false;
    }
    // Each row runs both imports, so the two must follow the same rules. Both progress markers
    // start five days back, which keeps "left alone" (2024-05-15) apart from "moved" (2024-05-20).
    void progressMarker()
    {
        QFETCH(int, fault);
        QFETCH(bool, withSamples);
        QFETCH(int, requests);
        QFETCH(bool, moves);
        const QDateTime earlier = kNow.addDays(-5);
        prefs->set(prefs::healthWeightsImported(kUser), earlier);
        prefs->set(prefs::healthWorkoutsSince(kUser), earlier);
        if (withSamples) {
            store.stored[Type::BodyMass] = {weight(kNow.addDays(-1), 80)};
            store.stored[Type::Workout] = {workout(u"A"_s, 20, kNow.addDays(-1), 3600'000)};
        }
        if (fault == 1) {
            store.failQueries(Type::BodyMass);
            // Type 50 is queried before type 20 and the stored workout is a 20. No request going
            // out shows that one failed type holds back the whole import, not just its own
            // samples.
            store.failQueries(Type::Workout, 50); // the first type fails, the other would answer
        }
        for (const auto& action : {u"my_measurements_import"_s, u"health_workouts_import"_s}) {
            if (fault == 2)
                server->server().failNext(action, 500, R"({"error":"x"})");
            // The status is 200 and the count is 3, yet the marker must stay: the success flag
            // decides.
            if (fault == 3)
                server->server().failNext(action, 200, R"({"success":false,"imported":3})");
        }
        QSignalSpy broadcasts(&context->broadcasts, &Broadcasts::posted);
        runWeights();
        runWorkouts();
        QCOMPARE(server->requests(u"my_measurements_import"_s).size(), requests);
        QCOMPARE(server->requests(u"health_workouts_import"_s).size(), requests);
        const QDateTime expected = moves ? kNow : earlier;
        QCOMPARE(prefs->find(prefs::healthWeightsImported(kUser)), std::optional<QDateTime>(expected));
        QCOMPARE(prefs->find(prefs::healthWorkoutsSince(kUser)), std::optional<QDateTime>(expected));
        // The run markers are set even when the import fails, so a failing import also waits 600 s
        // before it tries again.
        QCOMPARE(prefs->find(prefs::healthWeightsRun(kUser)), std::optional<QDateTime>(kNow));
        QCOMPARE(prefs->find(prefs::healthWorkoutsRun(kUser)), std::optional<QDateTime>(kNow));
        QCOMPARE(broadcasts.size(), 0);
    }

    void notConnectedDoesNothing()
    {
        // Replaces the connected services that init made.
        connect(false);
        store.stored[Type::BodyMass] = {weight(kNow.addDays(-1), 80)};
        runWeights();
        runWorkouts();
        QCOMPARE(store.queries.size(), 0);
        // Without a run marker, the throttle has nothing to hold back the first import after the
        // user connects.
        QVERIFY(!prefs->contains(prefs::healthWeightsRun(kUser)));
        QVERIFY(!prefs->contains(prefs::healthWorkoutsRun(kUser)));
        QCOMPARE(server->requests(u"my_measurements_import"_s).size(), 0);
    }

    void workoutRowEnergy_data()
    {
        QTest::addColumn<std::optional<double>>("kcal");
        QTest::addColumn<std::optional<qint64>>("sent");
        // An empty second column means the key is missing from the row, not that it is null or 0.
        QTest::newRow("none") << std::optional<double>() << std::optional<qint64>();
        QTest::newRow("zero") << std::optional(0.0) << std::optional<qint64>();
        QTest::newRow("a fraction, rounded to 0") << std::optional(0.3) << std::optional<qint64>();
        QTest::newRow("just under a half") << std::optional(0.4999) << std::optional<qint64>();
        QTest::newRow("a half, away from zero") << std::optional(0.5) << std::optional<qint64>(1);
        QTest::newRow("245.5") << std::optional(245.5) << std::optional<qint64>(246);
        QTest::newRow("negative") << std::optional(-3.0) << std::optional<qint64>();
        // A qint64 ends near 9.22e18. Converting a double beyond that is undefined in C++, so the
        // range has to be checked before the conversion; such a value is left out, not cut to the
        // limit.
        QTest::newRow("beyond 64 bits, negative") << std::optional(-1e19) << std::optional<qint64>();
        QTest::newRow("beyond 64 bits") << std::optional(1e19) << std::optional<qint64>();
    }

    // "kcal" goes out only as a whole number above 0.
    void workoutRowEnergy()
    {
        QFETCH(std::optional<double>, kcal);
        QFETCH(std::optional<qint64>, sent);
        // Only the energy matters here; the other fields are filler.
        health::ImportedWorkout w{u"U"_s, kNow, 600, kcal, u"Ceas"_s, u"Forță"_s};
        const QJsonObject row = w.importRow();
        // Presence is checked on its own, since reading a missing key as an integer would give 0
        // and look like a value.
        QCOMPARE(row.contains(u"kcal"_s), sent.has_value());
        if (sent)
            QCOMPARE(row.value(u"kcal"_s).toInteger(), *sent);
    }

    void workoutRows()
    {
        // The 7 seconds are there to show that the start time is sent to the second.
        const QDateTime d = QDateTime(QDate(2024, 5, 18), QTime(18, 5, 7));
        // Three of the six go out. "short" lasts 59.9 s and is dropped, though rounding would make
        // it 60, while "T-old" with exactly 60 s is kept. "mine" is the application's own, and
        // type 37 is not asked for. The energy of 0 in "T-old" gives no "kcal", and 245.5 gives
        // 246.
        store.stored[Type::Workout] = {
            workout(u"F1"_s, 20, d.addDays(-1), 3000'000, 245.5),
            workout(u"T-old"_s, 50, d.addDays(-2), 60'000, 0),
            workout(u"T-new"_s, 50, d, 2400'000),
            workout(u"short"_s, 50, d.addDays(-3), 59'900, 100),
            workout(u"mine"_s, 50, d.addDays(-4), 1800'000, 200, true),
            workout(u"cardio"_s, 37, d.addDays(-1), 1800'000, 200),
        };
        QSignalSpy broadcasts(&context->broadcasts, &Broadcasts::posted);
        runWorkouts();
        // Strength only, not this application's own, from a day before the 90-day look-back.
        QCOMPARE(store.queries.size(), 2);
        QCOMPARE(store.queries[0].activityType, std::optional<int>(50));
        QCOMPARE(store.queries[1].activityType, std::optional<int>(20));
        QVERIFY(store.queries[0].excludeOwnSource);
        QCOMPARE(store.queries[0].from, std::optional<QDateTime>(kNow.addDays(-91)));
        QCOMPARE(store.queries[0].limit, 100);
        const QJsonArray sent = sentItems(u"health_workouts_import"_s);
        // The rows follow the order of the queries, type 50 then type 20, with the newest first
        // inside a type. That is why F1 of 17 May comes after T-old of 16 May.
        QCOMPARE(sent,
                 (QJsonArray{
                     QJsonObject{{u"uuid"_s, u"T-new"_s}, {u"start"_s, u"2024-05-18 18:05:07"_s}, {u"duration_seconds"_s, 2400},
                                 {u"source"_s, u"Ceas"_s}, {u"title"_s, u"Antrenament de forță"_s}},
                     QJsonObject{{u"uuid"_s, u"T-old"_s}, {u"start"_s, u"2024-05-16 18:05:07"_s}, {u"duration_seconds"_s, 60},
                                 {u"source"_s, u"Ceas"_s}, {u"title"_s, u"Antrenament de forță"_s}},
                     QJsonObject{{u"uuid"_s, u"F1"_s}, {u"start"_s, u"2024-05-17 18:05:07"_s}, {u"duration_seconds"_s, 3000},
                                 {u"source"_s, u"Ceas"_s}, {u"kcal"_s, 246}, {u"title"_s, u"Forță funcțională"_s}},
                 }));
        // Neither type reached its limit of 100, so nothing older can be left over and the marker
        // moves to now.
        QCOMPARE(prefs->find(prefs::healthWorkoutsSince(kUser)), std::optional<QDateTime>(kNow));
        QCOMPARE(broadcasts.size(), 1);
        QCOMPARE(broadcasts.first().first().toString(), broadcast::workoutsChanged);
    }

    // A type that fills its 100: the 100 newest go, and the marker stops at the oldest of them,
    // so what is older is still ahead of it.
    void aFullTypeHoldsTheMarker()
    {
        const QDateTime first = kNow.addDays(-30);
        QList<HealthSample> many;
        // One more than the limit, an hour apart: W0 is the oldest and W100 the newest, 100 hours
        // later and still well before kNow.
        for (int i = 0; i < 101; ++i)
            many.append(workout(u"W%1"_s.arg(i), 50, first.addSecs(i * 3600), 1800'000));
        store.stored[Type::Workout] = many;
        runWorkouts();
        const QJsonArray sent = sentItems(u"health_workouts_import"_s);
        QCOMPARE(sent.size(), 100);
        QCOMPARE(sent.first().toObject().value(u"uuid"_s).toString(), u"W100"_s);
        QCOMPARE(sent.last().toObject().value(u"uuid"_s).toString(), u"W1"_s);
        // This is the start of W1, the oldest one sent. Moving to kNow, as after a run that is not
        // full, would put the marker 30 days past W0, which has not been sent.
        QCOMPARE(prefs->find(prefs::healthWorkoutsSince(kUser)), std::optional<QDateTime>(first.addSecs(3600)));
    }
};

// Q_OBJECT is used in a .cpp file, so the generated code is included here, below the class it
// belongs to.
QTEST_MAIN(TestHealthImports)
#include "tst_health_imports.moc"
