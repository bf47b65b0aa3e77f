#pragma once

#include "platform/health_store.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace ztl {

class Preferences;

// The texts of the health store's failures, shown as they stand (never looked up).
namespace healthError {
inline constexpr char16_t unavailable[] = u"Apple Health nu este disponibil pe acest dispozitiv.";
inline constexpr char16_t denied[] =
    u"Accesul la Apple Health a fost refuzat. Îl poți activa din Setări > Health > Acces date.";
inline constexpr char16_t notConnected[] = u"Conectează întâi Apple Health din Profil.";
QString writeFailed(const QString& detail);
} // namespace healthError

// The one calorie estimate of a session (export, session summary, workout detail): none below
// 300 s, else seconds × rate ÷ 3600 rounded half away from zero, the rate 5 × the weight when
// one above 0 is known, else 375 kcal an hour. None when the product holds no integer or is 0.
std::optional<qint64> estimateWorkoutKcal(qint64 durationSeconds, std::optional<double> weightKg);

// The one door to the platform's health store: the connection, the access request, the reads
// of a period, the sample query of the imports and the writes. Screens use this interface;
// HealthGateway is the application's, over the platform store.
class HealthKitManager : public QObject {
    Q_OBJECT

public:
    enum class Connection { Unavailable, NotConnected, Connected };
    // A reading, or nothing (no store, no permission, no samples, a failed query).
    using Reading = std::function<void(std::optional<double>)>;
    // An error text, or nothing on success.
    using Outcome = std::function<void(std::optional<QString>)>;

    virtual Connection connection() const = 0;
    virtual bool isHealthDataAvailable() const = 0;
    // Asks the platform for access; on success the connection becomes Connected.
    virtual void requestAuthorization(QObject* context, Outcome done) = 0;
    // Clears the connected flag; the platform's permissions stay as they are.
    virtual void disconnectHealth() = 0;

    // Each answers later, never inside the call, and not at all once `context` is gone.
    // Steps summed over [from, to].
    virtual void readSteps(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) = 0;
    // Average heart rate over [from, to] in beats per minute.
    virtual void readAvgHeartRate(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) = 0;
    // Active energy burned over [from, to] in kilocalories.
    virtual void readActiveEnergy(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) = 0;
    // The latest body mass in kilograms; nothing unless connected.
    virtual void readLatestWeight(QObject* context, Reading done) = 0;
    // The latest height in centimetres, whatever the connection.
    virtual void readHeight(QObject* context, Reading done) = 0;
    // Newest end date first; the platform's error as it came.
    virtual void sampleQuery(const HealthSampleQuery& query, QObject* context,
                             std::function<void(HealthStore::Samples)> done) = 0;

    // A finished session into the store (measured energy, else the estimate); every failure is
    // dropped. `finished` (optional) runs when it is over, either way.
    virtual void exportWorkout(const QDateTime& start, const QDateTime& end, double volumeKg, qint64 sets,
                               const std::optional<QString>& title, std::function<void()> finished = {}) = 0;
    // An entered weight (day "yyyy-MM-dd") as a body-mass sample at 12:00; silent.
    virtual void saveBodyMass(const QString& day, double kilograms) = 0;

signals:
    void connectionChanged();

protected:
    static void answerLater(QObject* context, Reading done, std::optional<double> value)
    {
        QTimer::singleShot(0, context, [done = std::move(done), value] { done(value); });
    }
};

// The gateway over a platform store: the connected flag is the stored preference
// "apple_health_connected", which belongs to the device and outlives sign-out.
class HealthGateway final : public HealthKitManager {
    Q_OBJECT

public:
    HealthGateway(HealthStore& store, Preferences& prefs, QObject* parent = nullptr);

    Connection connection() const override { return m_connection; }
    bool isHealthDataAvailable() const override { return m_store.isHealthDataAvailable(); }
    void requestAuthorization(QObject* context, Outcome done) override;
    void disconnectHealth() override;
    void readSteps(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) override;
    void readAvgHeartRate(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) override;
    void readActiveEnergy(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) override;
    void readLatestWeight(QObject* context, Reading done) override;
    void readHeight(QObject* context, Reading done) override;
    void sampleQuery(const HealthSampleQuery& query, QObject* context,
                     std::function<void(HealthStore::Samples)> done) override;
    void exportWorkout(const QDateTime& start, const QDateTime& end, double volumeKg, qint64 sets,
                       const std::optional<QString>& title, std::function<void()> finished = {}) override;
    void saveBodyMass(const QString& day, double kilograms) override;

    // The write behind the export: fails with the unavailable, not-connected or write-failed texts.
    void saveWorkout(const QDateTime& start, const QDateTime& end, std::optional<double> energyKcal,
                     const QVariantMap& metadata, QObject* context, Outcome done);

private:
    void statistic(HealthQuantity quantity, const QDateTime& from, const QDateTime& to, QObject* context, Reading done);
    void latest(HealthSampleQuery::Type type, QObject* context, Reading done);
    void setConnection(Connection c);

    HealthStore& m_store;
    Preferences& m_prefs;
    Connection m_connection = Connection::NotConnected;
};

// Answers with the values it is given, for tests; records the periods it was asked about.
class FakeHealthKitManager final : public HealthKitManager {
public:
    Connection connection() const override { return connectionState; }
    bool isHealthDataAvailable() const override { return connectionState != Connection::Unavailable; }
    void requestAuthorization(QObject* context, Outcome done) override
    {
        QTimer::singleShot(0, context, [this, done = std::move(done)] {
            if (!authorizationError) {
                connectionState = Connection::Connected;
                emit connectionChanged();
            }
            done(authorizationError);
        });
    }
    void disconnectHealth() override
    {
        if (connectionState == Connection::Connected)
            connectionState = Connection::NotConnected;
        emit connectionChanged();
    }
    void readSteps(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) override
    {
        stepPeriods.append({from, to});
        answerLater(context, std::move(done), steps);
    }
    void readAvgHeartRate(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) override
    {
        heartRatePeriods.append({from, to});
        answerLater(context, std::move(done), heartRate);
    }
    void readActiveEnergy(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) override
    {
        energyPeriods.append({from, to});
        answerLater(context, std::move(done), activeEnergy);
    }
    void readLatestWeight(QObject* context, Reading done) override
    {
        ++weightReads;
        answerLater(context, std::move(done), connectionState == Connection::Connected ? weight : std::nullopt);
    }
    void readHeight(QObject* context, Reading done) override
    {
        ++heightReads;
        answerLater(context, std::move(done), height);
    }
    void sampleQuery(const HealthSampleQuery&, QObject* context, std::function<void(HealthStore::Samples)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(QList<HealthSample>{}); });
    }
    struct Export {
        QDateTime start;
        QDateTime end;
        double volumeKg = 0;
        qint64 sets = 0;
        std::optional<QString> title;
    };
    void exportWorkout(const QDateTime& start, const QDateTime& end, double volumeKg, qint64 sets,
                       const std::optional<QString>& title, std::function<void()> finished = {}) override
    {
        exports.append({start, end, volumeKg, sets, title});
        if (finished)
            finished();
    }
    void saveBodyMass(const QString& day, double kilograms) override { bodyMasses.append({day, kilograms}); }

    Connection connectionState = Connection::Connected;
    std::optional<QString> authorizationError;
    std::optional<double> steps;
    std::optional<double> heartRate;
    std::optional<double> activeEnergy;
    std::optional<double> weight;
    std::optional<double> height;
    QList<std::pair<QDateTime, QDateTime>> stepPeriods;
    QList<std::pair<QDateTime, QDateTime>> heartRatePeriods;
    QList<std::pair<QDateTime, QDateTime>> energyPeriods;
    int weightReads = 0;
    int heightReads = 0;
    QList<Export> exports;
    QList<std::pair<QString, double>> bodyMasses;
};

} // namespace ztl
