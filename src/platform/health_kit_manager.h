#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace ztl {

// The platform's health store: measured heart rate, active energy and body weight of a period.
// A Linux desktop has none, so the real layer is always unavailable and every read gives
// nothing; screens still take their measured-or-estimated decisions through this interface.
class HealthKitManager {
public:
    enum class Connection { Unavailable, NotConnected, Connected };
    // A reading, or nothing (no store, no permission, no samples, a failed query).
    using Reading = std::function<void(std::optional<double>)>;

    virtual ~HealthKitManager() = default;

    virtual Connection connection() const = 0;
    // Each answers later, never inside the call, and not at all once `context` is gone.
    // Average heart rate over [from, to] in beats per minute.
    virtual void readAvgHeartRate(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) = 0;
    // Active energy burned over [from, to] in kilocalories.
    virtual void readActiveEnergy(const QDateTime& from, const QDateTime& to, QObject* context, Reading done) = 0;
    // The latest body mass in kilograms; nothing unless connected.
    virtual void readLatestWeight(QObject* context, Reading done) = 0;

    // The store of this desktop: unavailable. Lives for the process.
    static HealthKitManager& unavailable();

protected:
    static void answerLater(QObject* context, Reading done, std::optional<double> value)
    {
        QTimer::singleShot(0, context, [done = std::move(done), value] { done(value); });
    }
};

// Answers with the values it is given, for tests; records the periods it was asked about.
class FakeHealthKitManager final : public HealthKitManager {
public:
    Connection connection() const override { return connectionState; }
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

    Connection connectionState = Connection::Connected;
    std::optional<double> heartRate;
    std::optional<double> activeEnergy;
    std::optional<double> weight;
    QList<std::pair<QDateTime, QDateTime>> heartRatePeriods;
    QList<std::pair<QDateTime, QDateTime>> energyPeriods;
    int weightReads = 0;
};

} // namespace ztl
