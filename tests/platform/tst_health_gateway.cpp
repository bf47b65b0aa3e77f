/*
 * Drives a HealthGateway over a fake store and in-memory preferences, and checks what it answers,
 * what it asks the store and what it writes. init() replaces both before each row; a test then
 * prepares the store, builds a gateway, which takes its connection from the store's availability
 * and the stored flag, and calls it. Answers come through callbacks, so reading() and QTRY_VERIFY
 * run the event loop while they wait. Reads report a failure as no value, requestAuthorization()
 * and saveWorkout() hand over an error text, and exportWorkout() tells only that it has finished.
 */
#include "platform/health_kit_manager.h"
#include "platform/preference_keys.h"
#include "support/fake_health_store.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Lets these types be columns of test data. The macro specialises a Qt template, so it has to
// stand at global scope, before the first addColumn() that uses them.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ztl::HealthKitManager::Connection)

namespace {

using Connection = HealthKitManager::Connection;
using test::FakeHealthStore;

const QDateTime kStart = QDateTime(QDate(2024, 5, 14), QTime(10, 0));

HealthSample quantity(const QDateTime& end, double value, bool own = false)
{
    HealthSample s;
    s.start = end;
    s.end = end;
    s.value = value;
    s.ownSource = own;
    return s;
}

// Waits for one reading of the gateway.
template <typename Read>
std::optional<double> reading(Read read)
{
    QObject context;
    // The outer optional tells whether the callback ran, the inner one is what it delivered, so an
    // answer of no value still ends the wait. After 2 seconds without a callback the result is no
    // value too, and the warning tells the two apart.
    std::optional<std::optional<double>> got;
    read(&context, [&](std::optional<double> v) { got = v; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 2000))
        qWarning("the reading never came");
    return got.value_or(std::nullopt);
}

} // namespace

// Qt Test calls init() before each row, so a test starts with new preferences and a new store. A
// gateway keeps working on these two members and is therefore local to a test: it must be gone
// before init() replaces them.
class TestHealthGateway : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Preferences> prefs;
    FakeHealthStore store;

    // The flag is stored before the gateway is built, because the gateway takes its connection
    // from it at construction.
    std::unique_ptr<HealthGateway> gateway(bool connected)
    {
        prefs->set(prefs::healthConnected, connected);
        return std::make_unique<HealthGateway>(store, *prefs);
    }

private slots:
    void init()
    {
        prefs = Preferences::inMemory();
        store = FakeHealthStore();
    }

    void connectionAtStart_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<std::optional<bool>>("stored");
        QTest::addColumn<Connection>("connection");
        QTest::newRow("no store, stored true") << false << std::optional<bool>(true) << Connection::Unavailable;
        QTest::newRow("no store, nothing stored") << false << std::optional<bool>() << Connection::Unavailable;
        QTest::newRow("store, nothing stored") << true << std::optional<bool>() << Connection::NotConnected;
        QTest::newRow("store, stored false") << true << std::optional<bool>(false) << Connection::NotConnected;
        QTest::newRow("store, stored true") << true << std::optional<bool>(true) << Connection::Connected;
    }
    void connectionAtStart()
    {
        QFETCH(bool, available);
        QFETCH(std::optional<bool>, stored);
        QFETCH(Connection, connection);
        store.available = available;
        // A row without a value leaves the key unset, which is a different case from a stored
        // false.
        if (stored)
            prefs->set(prefs::healthConnected, *stored);
        HealthGateway health(store, *prefs);
        QCOMPARE(health.connection(), connection);
        // A disconnect keeps a storeless device unavailable, and forgets the flag.
        QSignalSpy changed(&health, &HealthKitManager::connectionChanged);
        health.disconnectHealth();
        QCOMPARE(health.connection(), available ? Connection::NotConnected : Connection::Unavailable);
        QCOMPARE(prefs->find(prefs::healthConnected), std::optional<bool>(false));
        // One signal, even where the state stays the same, as in the rows that start out
        // NotConnected or Unavailable.
        QCOMPARE(changed.size(), 1);
    }

    void accessRequest_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<std::optional<QString>>("platformError");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("granted") << true << true << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("no store: not even asked")
            << false << true << std::optional<QString>() << std::optional<QString>(u"Apple Health nu este disponibil pe acest dispozitiv."_s);
        QTest::newRow("no success, no error: denied")
            << true << false << std::optional<QString>()
            << std::optional<QString>(u"Accesul la Apple Health a fost refuzat. Îl poți activa din Setări > Health > Acces date."_s);
        // An error text counts even though access is granted, so the connection must stay as it
        // was.
        QTest::newRow("the platform's error as it came")
            << true << true << std::optional<QString>(u"Eroare X"_s) << std::optional<QString>(u"Eroare X"_s);
    }
    void accessRequest()
    {
        QFETCH(bool, available);
        QFETCH(bool, granted);
        QFETCH(std::optional<QString>, platformError);
        QFETCH(std::optional<QString>, error);
        store.available = available;
        store.grantAccess = granted;
        store.accessError = platformError;
        HealthGateway health(store, *prefs);
        const Connection before = health.connection();
        QObject context;
        std::optional<std::optional<QString>> outcome;
        health.requestAuthorization(&context, [&](std::optional<QString> e) { outcome = e; });
        QVERIFY(!outcome); // never inside the call
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, error);
        QCOMPARE(store.authorizationRequests, available ? 1 : 0);
        // A failed request changes nothing: the connection stays, and the key remains unset
        // instead of being stored as false.
        QCOMPARE(health.connection(), error ? before : Connection::Connected);
        QCOMPARE(prefs->find(prefs::healthConnected), error ? std::optional<bool>() : std::optional<bool>(true));
    }

    // The sums and the average: nothing (not 0) without samples or after an error, and no
    // query at all without a store, whatever the connection.
    void statisticsReads_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<std::optional<double>>("read");
        QTest::newRow("a value") << true << std::optional<double>(8432) << false << std::optional<double>(8432);
        QTest::newRow("no samples") << true << std::optional<double>() << false << std::optional<double>();
        // The store holds 12 and reports an error as well: the error must win.
        QTest::newRow("an error") << true << std::optional<double>(12) << true << std::optional<double>();
        QTest::newRow("no store") << false << std::optional<double>(12) << false << std::optional<double>();
    }
    void statisticsReads()
    {
        QFETCH(bool, available);
        QFETCH(std::optional<double>, value);
        QFETCH(bool, fails);
        QFETCH(std::optional<double>, read);
        store.available = available;
        for (HealthQuantity q : {HealthQuantity::StepCount, HealthQuantity::ActiveEnergy, HealthQuantity::HeartRate})
            store.statisticValues.insert(q, value);
        if (fails)
            store.statisticsError = u"boom"_s;
        auto health = gateway(false);
        const QDateTime end = kStart.addSecs(3600);
        QCOMPARE(reading([&](QObject* c, auto done) { health->readSteps(kStart, end, c, done); }), read);
        QCOMPARE(reading([&](QObject* c, auto done) { health->readActiveEnergy(kStart, end, c, done); }), read);
        QCOMPARE(reading([&](QObject* c, auto done) { health->readAvgHeartRate(kStart, end, c, done); }), read);
        // One query for each read, in the order of the calls above: index 0 is the steps, 1 the
        // energy and 2 the heart rate.
        QCOMPARE(store.statisticsAsked.size(), available ? 3 : 0);
        if (available) {
            QCOMPARE(store.statisticsAsked[0].quantity, HealthQuantity::StepCount);
            QCOMPARE(store.statisticsAsked[2].quantity, HealthQuantity::HeartRate);
            QCOMPARE(store.statisticsAsked[1].from, kStart);
            QCOMPARE(store.statisticsAsked[1].to, end);
        }
    }

    void latestSamples()
    {
        // Not in order of time: the newest weight, 80.2 two days after kStart, is in the middle
        // and is also the smallest, so taking the first, the last or the largest would give
        // another number.
        store.stored[HealthSampleQuery::Type::BodyMass] = {quantity(kStart, 81.5), quantity(kStart.addDays(2), 80.2),
                                                            quantity(kStart.addDays(1), 83)};
        store.stored[HealthSampleQuery::Type::Height] = {quantity(kStart, 178), quantity(kStart.addDays(-3), 177)};
        auto health = gateway(false);
        // Not connected: no weight at all, but the height all the same.
        QCOMPARE(reading([&](QObject* c, auto done) { health->readLatestWeight(c, done); }), std::optional<double>());
        QCOMPARE(store.queries.size(), 0);
        QCOMPARE(reading([&](QObject* c, auto done) { health->readHeight(c, done); }), std::optional<double>(178));
        health = gateway(true);
        QCOMPARE(reading([&](QObject* c, auto done) { health->readLatestWeight(c, done); }), std::optional<double>(80.2));
        // The gateway asks for one sample and sets no dates, which leaves picking the newest one
        // to the store.
        QCOMPARE(store.queries.last().limit, 1);
        QVERIFY(!store.queries.last().from && !store.queries.last().to);
        // A failed query counts as no sample.
        store.failQueries(HealthSampleQuery::Type::BodyMass);
        QCOMPARE(reading([&](QObject* c, auto done) { health->readLatestWeight(c, done); }), std::optional<double>());
    }

    void workoutWriteRefusals_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("error");
        QTest::newRow("no store") << false << true << qint64(600) << u"Apple Health nu este disponibil pe acest dispozitiv."_s;
        QTest::newRow("not connected") << true << false << qint64(600) << u"Conectează întâi Apple Health din Profil."_s;
        QTest::newRow("end equal to start") << true << true << qint64(0) << u"Scrierea în Apple Health a eșuat: interval de timp invalid"_s;
        QTest::newRow("end before start") << true << true << qint64(-5) << u"Scrierea în Apple Health a eșuat: interval de timp invalid"_s;
    }
    void workoutWriteRefusals()
    {
        QFETCH(bool, available);
        QFETCH(bool, connected);
        QFETCH(qint64, seconds);
        QFETCH(QString, error);
        auto health = gateway(connected);
        // Changed after the gateway was built, so a gateway that started out connected must look
        // at the store again when it is asked to save.
        store.available = available;
        QObject context;
        std::optional<std::optional<QString>> outcome;
        health->saveWorkout(kStart, kStart.addSecs(seconds), 200, {}, &context, [&](std::optional<QString> e) { outcome = e; });
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, std::optional<QString>(error));
        QVERIFY(store.savedWorkouts.isEmpty());
        // The export drops the same refusal silently.
        bool finished = false;
        // The callback runs for a refused export as well, without an error, so a caller that waits
        // for it is not left hanging.
        health->exportWorkout(kStart, kStart.addSecs(seconds), 100, 3, u"A"_s, [&] { finished = true; });
        QTRY_VERIFY(finished);
        QVERIFY(store.savedWorkouts.isEmpty());
    }

    // The energy written: measured above 0 as it came, else the estimate with the latest weight.
    void exportedEnergy_data()
    {
        // The estimate fits 5 kcal per kilogram and hour: 2700000 ms are 0.75 h, and 0.75 × 80 × 5
        // = 300. Without a weight it is 0.75 × 375 = 281.25, written as 281; for 300000 ms, 5
        // minutes, it is 375 / 12 = 31.25, written as 31. A measured value such as 245.7 is not
        // rounded.
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<std::optional<double>>("measured");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<std::optional<double>>("energy");
        QTest::newRow("measured, not rounded") << qint64(1800000) << std::optional<double>(245.7) << std::optional<double>(80)
                                               << std::optional<double>(245.7);
        QTest::newRow("measured 0: the estimate with the weight")
            << qint64(2700000) << std::optional<double>(0) << std::optional<double>(80) << std::optional<double>(300);
        QTest::newRow("no weight: 375 an hour")
            << qint64(2700000) << std::optional<double>() << std::optional<double>() << std::optional<double>(281);
        // Taken as a real weight, 0 would give 0 kcal instead of 31. Five minutes still get an
        // estimate, while the next row, 0.1 s shorter, gets none.
        QTest::newRow("a weight of 0 is none") << qint64(300000) << std::optional<double>() << std::optional<double>(0)
                                               << std::optional<double>(31);
        QTest::newRow("299.9 s: no estimate, no energy")
            << qint64(299900) << std::optional<double>() << std::optional<double>(80) << std::optional<double>();
    }
    void exportedEnergy()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(std::optional<double>, measured);
        QFETCH(std::optional<double>, weight);
        QFETCH(std::optional<double>, energy);
        store.statisticValues.insert(HealthQuantity::ActiveEnergy, measured);
        // Without a weight no sample is stored, so those rows go through an empty answer from the
        // store, not through a zero.
        if (weight)
            store.stored[HealthSampleQuery::Type::BodyMass] = {quantity(kStart.addDays(-1), *weight)};
        auto health = gateway(true);
        bool finished = false;
        const QDateTime end = kStart.addMSecs(milliseconds);
        health->exportWorkout(kStart, end, 1234.5, 12, std::nullopt, [&] { finished = true; });
        QTRY_VERIFY(finished);
        QCOMPARE(store.savedWorkouts.size(), 1);
        const HealthWorkoutRecord& w = store.savedWorkouts.first();
        QCOMPARE(w.start, kStart);
        QCOMPARE(w.end, end);
        QCOMPARE(w.energyKcal, energy);
        // The reads in their order: the energy, then the heart rate, over the session.
        QCOMPARE(store.statisticsAsked.size(), 2);
        // The weight for the estimate comes from a sample query, so it does not show among the
        // statistics.
        QCOMPARE(store.statisticsAsked[0].quantity, HealthQuantity::ActiveEnergy);
        QCOMPARE(store.statisticsAsked[1].quantity, HealthQuantity::HeartRate);
        QCOMPARE(store.statisticsAsked[1].to, end);
    }

    void exportMetadata_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<double>>("heartRate");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QVariantMap>("extra");
        // 128.5 becomes 129 because positive halves are rounded up; the volume of 1234.5 becomes
        // 1235 the same way.
        QTest::newRow("a title trimmed, a heart rate rounded")
            << std::optional<QString>(u"  Picioare \n"_s) << std::optional<double>(128.5) << 1234.5
            << QVariantMap{{u"ZTLTitle"_s, u"Picioare"_s}, {u"ZTLHeartRateBPM"_s, qint64(129)}};
        // The blank title and the missing heart rate leave their keys out, while a volume of 0 is
        // still written as 0.
        QTest::newRow("blank title, no heart rate, nothing lifted")
            << std::optional<QString>(u" \n\t "_s) << std::optional<double>() << 0.0 << QVariantMap{};
        QTest::newRow("no title") << std::optional<QString>() << std::optional<double>(90) << 10.4
                                  << QVariantMap{{u"ZTLHeartRateBPM"_s, qint64(90)}};
    }
    void exportMetadata()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<double>, heartRate);
        QFETCH(double, volume);
        QFETCH(QVariantMap, extra);
        store.statisticValues.insert(HealthQuantity::HeartRate, heartRate);
        auto health = gateway(true);
        bool finished = false;
        health->exportWorkout(kStart, kStart.addSecs(1800), volume, 7, title, [&] { finished = true; });
        QTRY_VERIFY(finished);
        QCOMPARE(store.savedWorkouts.size(), 1);
        // These entries are expected in each row, before its extras are added. The volume is a
        // whole number kept as a double, the sets a 64-bit integer.
        QVariantMap expected{{u"HKMetadataKeyWorkoutBrandName"_s, u"Zentrel"_s},
                             {u"ZTLVolumeKg"_s, double(qRound64(volume))},
                             {u"ZTLSets"_s, qint64(7)}};
        expected.insert(extra);
        const QVariantMap& got = store.savedWorkouts.first().metadata;
        // Comparing the key lists catches a key too many, which the loop over the expected entries
        // would miss. QMap keeps its keys sorted, so the order is fixed.
        QCOMPARE(got.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(got[it.key()], it.value());
            // QVariant compares numbers by value across types, so a double 1235 and an integer
            // 1235 pass the line above; the type has to be compared by itself.
            QCOMPARE(got[it.key()].typeId(), it.value().typeId());
        }
    }

    void bodyMassWrite_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<double>("kilograms");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("sharing");
        QTest::addColumn<QDateTime>("at");
        // An invalid time marks the rows in which nothing may be written.
        const QDateTime none;
        QTest::newRow("noon of the day") << u"2024-03-05"_s << 80.25 << true << true << QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        QTest::newRow("single digits") << u"2024-3-5"_s << 80.0 << true << true << QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        // The text must split into exactly three numbers that form a real date: 2024-3-5 passes
        // without leading zeros, 30 February does not.
        QTest::newRow("30 February") << u"2024-02-30"_s << 80.0 << true << true << none;
        QTest::newRow("two numbers") << u"2024-03"_s << 80.0 << true << true << none;
        QTest::newRow("four numbers") << u"2024-03-05-1"_s << 80.0 << true << true << none;
        QTest::newRow("weight 0") << u"2024-03-05"_s << 0.0 << true << true << none;
        QTest::newRow("not connected") << u"2024-03-05"_s << 80.0 << false << true << none;
        QTest::newRow("sharing body mass not allowed") << u"2024-03-05"_s << 80.0 << true << false << none;
    }
    void bodyMassWrite()
    {
        QFETCH(QString, day);
        QFETCH(double, kilograms);
        QFETCH(bool, connected);
        QFETCH(bool, sharing);
        QFETCH(QDateTime, at);
        store.bodyMassSharing = sharing;
        auto health = gateway(connected);
        health->saveBodyMass(day, kilograms);
        // Checked right after the call, without running the event loop: saveBodyMass() takes no
        // callback here and must reach the store before it returns.
        QCOMPARE(store.savedBodyMasses.size(), at.isValid() ? 1 : 0);
        if (at.isValid()) {
            QCOMPARE(store.savedBodyMasses.first().first, at);
            QCOMPARE(store.savedBodyMasses.first().second, kilograms); // not rounded
        }
    }

    void texts()
    {
        // The caller supplies only the detail after the colon. The rows with an invalid interval
        // in workoutWriteRefusals_data() expect the same sentence from the gateway.
        QCOMPARE(healthError::writeFailed(u"interval de timp invalid"_s), u"Scrierea în Apple Health a eșuat: interval de timp invalid"_s);
    }

    // This desktop: no store, so unavailable whatever is stored, and no access.
    void noStoreOnThisDesktop()
    {
        prefs->set(prefs::healthConnected, true);
        HealthGateway health(HealthStore::none(), *prefs);
        QCOMPARE(health.connection(), Connection::Unavailable);
        QVERIFY(!health.isHealthDataAvailable());
        // Height is read without a connection as well, as latestSamples() shows, so the empty
        // answer here is due to the store and not to the connection.
        QCOMPARE(reading([&](QObject* c, auto done) { health.readHeight(c, done); }), std::optional<double>());
    }
};

// Provides a QCoreApplication without a GUI; the waits for callbacks need its event loop.
QTEST_GUILESS_MAIN(TestHealthGateway)
#include "tst_health_gateway.moc"
