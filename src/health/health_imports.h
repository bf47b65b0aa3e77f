#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace ztl {
class HealthKitManager;
struct Services;
} // namespace ztl

// The two background imports of weights and strength workouts recorded by other applications:
// at most once every 600 s per user, each remembering per user how far it got.
namespace ztl::health {

inline constexpr qint64 kImportThrottleSeconds = 600;

// One weight per day: the latest of the day (the first of equal times), ascending by day, in
// kilograms rounded to one decimal. The pairs come newest first, their days in the local calendar.
struct DayWeight {
    QString day; // "yyyy-MM-dd"
    double kilograms = 0;
    bool operator==(const DayWeight&) const = default;
};
QList<DayWeight> dailyLatestWeights(const QList<std::pair<QDateTime, double>>& weights);
QJsonArray weightImportRows(const QList<DayWeight>& days);

struct ImportedWorkout {
    QString uuid;
    QDateTime start;
    qint64 durationSeconds = 0;
    std::optional<double> kcal;
    QString source;
    std::optional<QString> title;

    // "start" in local time; "kcal" whole, only above 0; "title" when present.
    QJsonObject importRow() const;
};

// The strength workouts since `from` (traditional, then functional, each newest first, at most
// 100 each, none under 60 s, none of this application's own). Nothing when a query failed.
// `limitFrom` is the oldest start of a type that filled its 100: the progress marker goes no
// further than that, so what is older is sent later.
struct StrengthWorkouts {
    QList<ImportedWorkout> workouts;
    std::optional<QDateTime> limitFrom;
};
void readStrengthWorkouts(HealthKitManager& health, const std::optional<QDateTime>& from, QObject* context,
                          std::function<void(std::optional<StrengthWorkouts>)> done);

// The imports; `done` runs when one is over, whatever happened (nothing is ever reported).
// Each runs only while the store is there and connected, and at most once every 600 s.
void importBodyMeasurements(Services& services, qint64 userID, QObject* context, std::function<void()> done);
void importWorkouts(Services& services, qint64 userID, QObject* context, std::function<void()> done);

} // namespace ztl::health
