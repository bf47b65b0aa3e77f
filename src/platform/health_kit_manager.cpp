/*
 * Stands between the application and the platform's health store. HealthGateway checks
 * availability, and for the weight reading and the writes also the connection, then passes the
 * call on and turns errors into texts or empty readings. The connection state starts from the
 * stored preference and changes through setConnection, which tells listeners. An export chains
 * three reads, falls back on the calorie estimate and ends in saveWorkout. Where no health store
 * exists, NoHealthStore answers through the same interface, its callbacks queued on the event
 * loop.
 */
#include "platform/health_kit_manager.h"

#include "platform/preference_keys.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace ztl {

QString healthError::writeFailed(const QString& detail)
{
    return u"Scrierea în Apple Health a eșuat: "_s + detail;
}

namespace {

// Half away from zero, or nothing when the value holds no 64-bit integer.
std::optional<qint64> roundedWhole(double v)
{
    // NaN would pass both range checks below, since every comparison with it is false, and then
    // reach the integer cast.
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::round(v);
    // The bounds sit just inside the 64-bit range (about 9.22e18 either way); casting a double
    // from outside it is undefined behaviour.
    if (r < -9.2e18 || r > 9.2e18)
        return std::nullopt;
    return qint64(r);
}

class NoHealthStore final : public HealthStore {
public:
    bool isHealthDataAvailable() const override { return false; }
    void requestAuthorization(QObject* context, std::function<void(bool, std::optional<QString>)> done) override
    {
        // The zero timer has the context as receiver, so Qt drops the callback when the context is
        // destroyed first.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false, QString::fromUtf16(healthError::unavailable)); });
    }
    void statistics(HealthQuantity, const QDateTime&, const QDateTime&, QObject* context,
                    std::function<void(std::optional<double>, std::optional<QString>)> done) override
    {
        // Neither a value nor an error: the caller sees the same as for a period without samples.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt, std::nullopt); });
    }
    void samples(const HealthSampleQuery&, QObject* context, std::function<void(Samples)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(std::unexpected(QString::fromUtf16(healthError::unavailable))); });
    }
    bool bodyMassSharingAllowed() const override { return false; }
    void saveWorkout(const HealthWorkoutRecord&, QObject* context, std::function<void(std::optional<QString>)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(QString::fromUtf16(healthError::unavailable)); });
    }
    void saveBodyMass(const QDateTime&, double) override {}
};

} // namespace

// For example, 3600 s at 80 kg gives a rate of 400 and 400 kcal; 2700 s without a weight gives 375
// × 2700 ÷ 3600 = 281.25, so 281.
std::optional<qint64> estimateWorkoutKcal(qint64 durationSeconds, std::optional<double> weightKg)
{
    if (durationSeconds < 300)
        return std::nullopt;
    // A weight of 0, a negative one or NaN fails the comparison and takes the flat rate.
    const double rate = weightKg && *weightKg > 0 ? 5.0 * *weightKg : 375.0;
    // A weight beyond any body's gives a product no integer holds: no estimate then.
    const auto k = roundedWhole(double(durationSeconds) * rate / 3600.0);
    // Rounding can reach 0 for a tiny weight: 300 s at 1 kg is 0.42 kcal, which counts as no
    // estimate.
    if (!k || *k == 0)
        return std::nullopt;
    return k;
}

HealthStore& HealthStore::none()
{
    static NoHealthStore store;
    return store;
}

HealthGateway::HealthGateway(HealthStore& store, Preferences& prefs, QObject* parent)
    : m_store(store), m_prefs(prefs)
{
    setParent(parent);
    // Availability is asked before the stored flag, so a flag left on from earlier cannot make a
    // device without a store look connected. With neither, the member's default NotConnected
    // stays.
    if (!m_store.isHealthDataAvailable())
        m_connection = Connection::Unavailable;
    else if (m_prefs.get(prefs::healthConnected))
        m_connection = Connection::Connected;
}

// Emits even when the state is the same as before, so listeners must bear repeated signals.
void HealthGateway::setConnection(Connection c)
{
    m_connection = c;
    emit connectionChanged();
}

void HealthGateway::requestAuthorization(QObject* context, Outcome done)
{
    if (!m_store.isHealthDataAvailable()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(QString::fromUtf16(healthError::unavailable)); });
        return;
    }
    m_store.requestAuthorization(context, [this, done = std::move(done)](bool success, std::optional<QString> error) {
        // An error text wins over the success flag; a plain refusal without a text gets the denied
        // message.
        if (error)
            return done(error);
        if (!success)
            return done(QString::fromUtf16(healthError::denied));
        // The preference is stored first, then the state is announced, then the caller is
        // answered, so both listeners and caller find the new state in place.
        m_prefs.set(prefs::healthConnected, true);
        setConnection(Connection::Connected);
        done(std::nullopt);
    });
}

void HealthGateway::disconnectHealth()
{
    m_prefs.set(prefs::healthConnected, false);
    setConnection(m_store.isHealthDataAvailable() ? Connection::NotConnected : Connection::Unavailable);
}

// The shared path of the three period reads. It looks at availability but not at the connection,
// and an error discards the value that may have come with it.
void HealthGateway::statistic(HealthQuantity quantity, const QDateTime& from, const QDateTime& to, QObject* context,
                              Reading done)
{
    if (!m_store.isHealthDataAvailable())
        return answerLater(context, std::move(done), std::nullopt);
    m_store.statistics(quantity, from, to, context,
                       [done = std::move(done)](std::optional<double> value, std::optional<QString> error) {
                           done(error ? std::nullopt : value);
                       });
}

void HealthGateway::readSteps(const QDateTime& from, const QDateTime& to, QObject* context, Reading done)
{
    statistic(HealthQuantity::StepCount, from, to, context, std::move(done));
}

void HealthGateway::readAvgHeartRate(const QDateTime& from, const QDateTime& to, QObject* context, Reading done)
{
    statistic(HealthQuantity::HeartRate, from, to, context, std::move(done));
}

void HealthGateway::readActiveEnergy(const QDateTime& from, const QDateTime& to, QObject* context, Reading done)
{
    statistic(HealthQuantity::ActiveEnergy, from, to, context, std::move(done));
}

void HealthGateway::latest(HealthSampleQuery::Type type, QObject* context, Reading done)
{
    HealthSampleQuery q;
    q.type = type;
    // One sample is enough because the store answers with the newest end date first.
    q.limit = 1;
    sampleQuery(q, context, [done = std::move(done)](HealthStore::Samples samples) {
        // The order matters: the list may be touched only when the result holds one, and its first
        // item only when it is not empty.
        if (!samples || samples->isEmpty() || samples->first().kind != HealthSample::Kind::Quantity)
            return done(std::nullopt);
        done(samples->first().value);
    });
}

void HealthGateway::readLatestWeight(QObject* context, Reading done)
{
    if (m_connection != Connection::Connected)
        return answerLater(context, std::move(done), std::nullopt);
    latest(HealthSampleQuery::Type::BodyMass, context, std::move(done));
}

void HealthGateway::readHeight(QObject* context, Reading done)
{
    latest(HealthSampleQuery::Type::Height, context, std::move(done));
}

void HealthGateway::sampleQuery(const HealthSampleQuery& query, QObject* context,
                                std::function<void(HealthStore::Samples)> done)
{
    m_store.samples(query, context, std::move(done));
}

void HealthGateway::saveWorkout(const QDateTime& start, const QDateTime& end, std::optional<double> energyKcal,
                                const QVariantMap& metadata, QObject* context, Outcome done)
{
    std::optional<QString> refused;
    // The first check that fails chooses the text. Equal start and end times are refused too, as a
    // workout needs a positive length.
    if (!m_store.isHealthDataAvailable())
        refused = QString::fromUtf16(healthError::unavailable);
    else if (m_connection != Connection::Connected)
        refused = QString::fromUtf16(healthError::notConnected);
    else if (!(end > start))
        refused = healthError::writeFailed(u"interval de timp invalid"_s);
    if (refused) {
        QTimer::singleShot(0, context, [done = std::move(done), refused] { done(refused); });
        return;
    }
    // An energy of 0 or below is left out of the record instead of being stored as a measurement.
    HealthWorkoutRecord w{start, end, energyKcal && *energyKcal > 0 ? energyKcal : std::nullopt, metadata};
    m_store.saveWorkout(w, context, std::move(done));
}

// Each read starts in the callback of the one before, and a missing reading does not stop the
// chain. Without a connection the reads may still run, but saveWorkout refuses and `finished` is
// called all the same.
void HealthGateway::exportWorkout(const QDateTime& start, const QDateTime& end, double volumeKg, qint64 sets,
                                  const std::optional<QString>& title, std::function<void()> finished)
{
    QVariantMap metadata{
        {u"HKMetadataKeyWorkoutBrandName"_s, u"Zentrel"_s},
        {u"ZTLVolumeKg"_s, double(roundedWhole(volumeKg).value_or(0))},
        {u"ZTLSets"_s, sets},
    };
    if (title && !title->trimmed().isEmpty())
        metadata.insert(u"ZTLTitle"_s, title->trimmed());
    // The fraction of a second is dropped (toward zero).
    const qint64 seconds = start.msecsTo(end) / 1000;
    // Shared by the nested callbacks: std::function copies what it holds, so a pointer lets them
    // all work on the same values.
    struct Run {
        QVariantMap metadata;
        std::optional<qint64> estimate;
        std::optional<double> energy;
        std::function<void()> finished;
    };
    auto run = std::make_shared<Run>(Run{std::move(metadata), std::nullopt, std::nullopt, std::move(finished)});
    auto end_ = [run](std::optional<QString>) {
        if (run->finished)
            run->finished();
    };
    // The three reads one after the other: the weight, the energy, the heart rate.
    readLatestWeight(this, [=, this](std::optional<double> weight) {
        run->estimate = estimateWorkoutKcal(seconds, weight);
        readActiveEnergy(start, end, this, [=, this](std::optional<double> energy) {
            run->energy = energy;
            readAvgHeartRate(start, end, this, [=, this](std::optional<double> heartRate) {
                if (heartRate) {
                    if (const auto bpm = roundedWhole(*heartRate))
                        run->metadata.insert(u"ZTLHeartRateBPM"_s, *bpm);
                }
                // Measured energy goes first, then the estimate: a measured 0 with an estimate of
                // 281 saves 281. With neither, the workout is saved without energy.
                std::optional<double> kcal;
                if (run->energy && *run->energy > 0)
                    kcal = run->energy;
                else if (run->estimate)
                    kcal = double(*run->estimate);
                saveWorkout(start, end, kcal, run->metadata, this, end_);
            });
        });
    });
}

void HealthGateway::saveBodyMass(const QString& day, double kilograms)
{
    // Written as a negated comparison so that NaN is turned away together with 0 and negative
    // weights.
    if (m_connection != Connection::Connected || !m_store.isHealthDataAvailable() || !(kilograms > 0)
        || !m_store.bodyMassSharingAllowed())
        return;
    // "2024-05-07" gives 2024, 5 and 7. A piece that is not a number is dropped, so "2024-05-7x"
    // leaves two and the count check ends the call.
    QList<int> numbers;
    for (const QString& piece : day.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok, 10);
        if (ok)
            numbers.append(n);
    }
    if (numbers.size() != 3)
        return;
    // Three numbers need not form a date: 2024, 2, 30 is rejected by isValid.
    const QDate date(numbers[0], numbers[1], numbers[2]);
    if (!date.isValid())
        return;
    // Noon in local time keeps the sample on the same calendar day when it is viewed from a zone
    // less than twelve hours away.
    m_store.saveBodyMass(QDateTime(date, QTime(12, 0)), kilograms);
}

} // namespace ztl
