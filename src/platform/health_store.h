#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <expected>
#include <functional>
#include <optional>

namespace ztl {

// The platform's health store as the gateway uses it: availability, the access request, the
// statistics and sample queries, and the writes. A Linux desktop has none (HealthStore::none());
// tests give an in-memory one. Every answer comes later from the event loop, never inside the
// call, and not at all once the context is gone.
enum class HealthQuantity { StepCount, ActiveEnergy, HeartRate, BodyMass, Height };

struct HealthSample {
    enum class Kind { Quantity, Workout, Other };
    Kind kind = Kind::Quantity;
    QString uuid;
    QDateTime start;
    QDateTime end;
    // In the unit of its type: kilograms, centimetres (quantities).
    double value = 0;
    // Written by this application itself.
    bool ownSource = false;
    QString sourceName;
    // Workouts: the activity type (50 traditional, 20 functional strength) and the energy burned.
    int activityType = 0;
    std::optional<double> totalEnergyKcal;
};

struct HealthSampleQuery {
    enum class Type { BodyMass, Height, Workout };
    Type type = Type::BodyMass;
    std::optional<QDateTime> from; // absent: the distant past
    std::optional<QDateTime> to;   // absent: an open end
    int limit = 0;                 // 0: no limit
    std::optional<int> activityType;
    bool excludeOwnSource = false;
};

struct HealthWorkoutRecord {
    QDateTime start;
    QDateTime end;
    std::optional<double> energyKcal;
    QVariantMap metadata;
};

class HealthStore {
public:
    using Samples = std::expected<QList<HealthSample>, QString>;

    virtual ~HealthStore() = default;

    virtual bool isHealthDataAvailable() const = 0;
    // success and an optional error text, as the platform's completion gives them.
    virtual void requestAuthorization(QObject* context, std::function<void(bool, std::optional<QString>)> done) = 0;
    // A sum (steps, energy) or an average (heart rate) over [from, to]; nothing without samples.
    virtual void statistics(HealthQuantity quantity, const QDateTime& from, const QDateTime& to, QObject* context,
                            std::function<void(std::optional<double>, std::optional<QString>)> done) = 0;
    // Newest end date first.
    virtual void samples(const HealthSampleQuery& query, QObject* context, std::function<void(Samples)> done) = 0;
    virtual bool bodyMassSharingAllowed() const = 0;
    // An error text, or nothing once the workout is finished.
    virtual void saveWorkout(const HealthWorkoutRecord& workout, QObject* context,
                             std::function<void(std::optional<QString>)> done) = 0;
    // Requested; the outcome is not reported.
    virtual void saveBodyMass(const QDateTime& at, double kilograms) = 0;

    // The store of this desktop: none. Lives for the process.
    static HealthStore& none();
};

} // namespace ztl
