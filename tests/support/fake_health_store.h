#pragma once

#include "platform/health_store.h"

#include <QHash>
#include <QTimer>

#include <algorithm>

namespace ztl::test {

// A health store in memory: the samples it holds, the answers it is told to give, and what it
// was asked and given. Answers come later from the event loop, as the platform's do.
class FakeHealthStore final : public HealthStore {
public:
    bool isHealthDataAvailable() const override { return available; }

    void requestAuthorization(QObject* context, std::function<void(bool, std::optional<QString>)> done) override
    {
        ++authorizationRequests;
        QTimer::singleShot(0, context, [this, done = std::move(done)] { done(grantAccess, accessError); });
    }

    void statistics(HealthQuantity quantity, const QDateTime& from, const QDateTime& to, QObject* context,
                    std::function<void(std::optional<double>, std::optional<QString>)> done) override
    {
        statisticsAsked.append({quantity, from, to});
        const auto value = statisticValues.value(quantity);
        QTimer::singleShot(0, context, [this, done = std::move(done), value] {
            done(value, statisticsError);
        });
    }

    void samples(const HealthSampleQuery& query, QObject* context, std::function<void(Samples)> done) override
    {
        queries.append(query);
        Samples result = matching(query);
        QTimer::singleShot(0, context, [done = std::move(done), result] { done(result); });
    }

    bool bodyMassSharingAllowed() const override { return bodyMassSharing; }

    void saveWorkout(const HealthWorkoutRecord& workout, QObject* context,
                     std::function<void(std::optional<QString>)> done) override
    {
        QTimer::singleShot(0, context, [this, done = std::move(done), workout] {
            if (!saveError)
                savedWorkouts.append(workout);
            done(saveError);
        });
    }

    void saveBodyMass(const QDateTime& at, double kilograms) override { savedBodyMasses.append({at, kilograms}); }

    // The samples of a query as the platform matches them: in the interval, of the activity,
    // not this application's when asked so, newest end first, at most `limit`.
    Samples matching(const HealthSampleQuery& q) const
    {
        if (const auto failure = queryErrors.value(int(q.type) * 1000 + q.activityType.value_or(0)))
            return std::unexpected(*failure);
        QList<HealthSample> found;
        for (const HealthSample& s : stored.value(q.type)) {
            if (q.from && s.end < *q.from)
                continue;
            if (q.to && s.start > *q.to)
                continue;
            if (q.activityType && s.activityType != *q.activityType)
                continue;
            if (q.excludeOwnSource && s.ownSource)
                continue;
            found.append(s);
        }
        std::stable_sort(found.begin(), found.end(), [](const HealthSample& a, const HealthSample& b) { return a.end > b.end; });
        if (q.limit > 0 && found.size() > q.limit)
            found.resize(q.limit);
        return found;
    }

    // A failure of the queries of one type (and activity, for workouts).
    void failQueries(HealthSampleQuery::Type type, int activityType = 0, const QString& error = QStringLiteral("query failed"))
    {
        queryErrors.insert(int(type) * 1000 + activityType, error);
    }

    bool available = true;
    bool grantAccess = true;
    std::optional<QString> accessError;
    int authorizationRequests = 0;
    QHash<HealthQuantity, std::optional<double>> statisticValues;
    std::optional<QString> statisticsError;
    struct Asked {
        HealthQuantity quantity;
        QDateTime from;
        QDateTime to;
    };
    QList<Asked> statisticsAsked;
    QHash<HealthSampleQuery::Type, QList<HealthSample>> stored;
    QHash<int, std::optional<QString>> queryErrors;
    QList<HealthSampleQuery> queries;
    bool bodyMassSharing = true;
    std::optional<QString> saveError;
    QList<HealthWorkoutRecord> savedWorkouts;
    QList<std::pair<QDateTime, double>> savedBodyMasses;
};

} // namespace ztl::test
