/*
 * Sends body weights and strength workouts from the health store to the web service, in two
 * independent background runs. Each run passes the throttle, reads samples from a remembered
 * progress marker minus one day, turns them into JSON rows and posts them. The progress marker
 * moves only when there was nothing to send or the reply reports success, so a failed run leaves
 * its span to be read again. State between runs lives in the preferences under keys made for the
 * user. The callbacks capture the services by reference, so the services must outlive them.
 */
#include "health/health_imports.h"

#include "health/health_operations.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "platform/preference_keys.h"
#include "services/services.h"

#include <QMap>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace ztl::health {

namespace {

constexpr qint64 kDaySeconds = 86400;
constexpr qint64 kLookBackSeconds = 90 * kDaySeconds;
constexpr int kWorkoutsPerType = 100;

// Only with the store there and connected, and then the run marker: a run within 600 s of the
// last (or before it, when the clock went back) is skipped; otherwise the marker takes `now`
// before anything waits, so an overlapping start is skipped too.
bool startRun(Services& services, const PrefKey<QDateTime>& runKey, const QDateTime& now)
{
    // Checked before the run marker is touched, so a start without a connected store does not use
    // up the 600 s.
    if (services.health.connection() != HealthKitManager::Connection::Connected || !services.health.isHealthDataAvailable())
        return false;
    // With a last run at 10:00:00, a start at 10:09:59 is 599 s later and skipped, while one at
    // 10:10:00 goes ahead. A user with no marker yet goes ahead at once.
    if (const auto last = services.prefs.find(runKey); last && last->secsTo(now) < kImportThrottleSeconds)
        return false;
    // The marker stays even when the import then fails, so a failed run is not repeated before the
    // 600 s are over either.
    services.prefs.set(runKey, now);
    return true;
}

// The end of an import, always later from the event loop.
std::function<void()> finisher(QObject* context, std::function<void()> done)
{
    // Queueing gives the early returns and the asynchronous paths the same behaviour: the caller
    // has returned before `done` runs. The call is dropped if the context is destroyed before it
    // is delivered.
    return [context, done = std::move(done)] { QMetaObject::invokeMethod(context, done, Qt::QueuedConnection); };
}

std::optional<qint64> wholeKcal(double v)
{
    // Converting NaN, an infinity or a value outside the qint64 range is undefined in C++. The
    // bound lies just under the largest qint64, about 9.223e18.
    if (!std::isfinite(v) || std::abs(v) > 9.2e18)
        return std::nullopt;
    // Halves round away from zero: 0.4 gives 0 and 0.5 gives 1.
    return qint64(std::round(v));
}

} // namespace

// Groups by a zero-padded day text, whose alphabetical order in the map is also calendar order, so
// no sort is needed. Readings of 80.12 at 08:00 and 79.26 at 20:00 on one day leave 79.26, which
// becomes 792.6, then 793, then 79.3.
QList<DayWeight> dailyLatestWeights(const QList<std::pair<QDateTime, double>>& weights)
{
    QMap<QString, std::pair<QDateTime, double>> byDay;
    for (const auto& [at, kg] : weights) {
        // The day is taken after the conversion to local time: 23:30 UTC belongs to the next day
        // on a device two hours ahead.
        const QDate d = at.toLocalTime().date();
        const QString key = QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
        const auto it = byDay.constFind(key);
        // The strict comparison keeps the first of two equal times. It also makes the result right
        // for input in another order.
        if (it == byDay.cend() || at > it->first)
            byDay.insert(key, {at, kg});
    }
    QList<DayWeight> out;
    out.reserve(byDay.size());
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
        out.append({it.key(), std::round(it->second * 10.0) / 10.0});
    return out;
}

QJsonArray weightImportRows(const QList<DayWeight>& days)
{
    QJsonArray rows;
    for (const DayWeight& d : days)
        rows.append(QJsonObject{{u"date"_s, d.day}, {u"weight"_s, d.kilograms}});
    return rows;
}

// Optional values are left out of the object, not sent as null. A `kcal` of 0.4 rounds to 0 and is
// omitted, as is one that is not finite; 0.5 goes out as 1.
QJsonObject ImportedWorkout::importRow() const
{
    QJsonObject row{
        {u"uuid"_s, uuid},
        // Gregorian ASCII digits whatever the locale, in this device's time zone.
        {u"start"_s, start.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
        {u"duration_seconds"_s, durationSeconds},
        {u"source"_s, source},
    };
    // Above 0 once rounded: a fraction of a kilocalorie would go out as 0.
    if (const auto k = kcal ? wholeKcal(*kcal) : std::nullopt; k && *k > 0)
        row.insert(u"kcal"_s, *k);
    if (title)
        row.insert(u"title"_s, *title);
    return row;
}

// Runs one query per workout type, the second started from the first one's callback, and collects
// into one shared result. `done` gets that result after the last type, or nothing at the first
// failed query, which also discards what was already found. An unavailable store counts as an
// empty result, not as a failure.
void readStrengthWorkouts(HealthKitManager& health, const std::optional<QDateTime>& from, QObject* context,
                          std::function<void(std::optional<StrengthWorkouts>)> done)
{
    if (!health.isHealthDataAvailable()) {
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(StrengthWorkouts{}); }, Qt::QueuedConnection);
        return;
    }
    // Shared state of the chain. While a query is under way its callback holds the owning pointer.
    struct Read {
        StrengthWorkouts found;
        std::function<void(std::optional<StrengthWorkouts>)> done;
        std::function<void(int)> next;
    };
    auto read = std::make_shared<Read>();
    read->done = std::move(done);
    // Traditional strength (50), then functional strength (20).
    static constexpr std::pair<int, const char16_t*> kTypes[] = {{50, u"Antrenament de forță"}, {20, u"Forță funcțională"}};
    // `next` is stored inside Read, so an owning capture here would form a cycle and keep Read
    // alive for good.
    read->next = [&health, from, context, weak = std::weak_ptr<Read>(read)](int index) {
        const auto r = weak.lock();
        if (!r)
            return;
        // 2 is the number of entries in kTypes and must change with it. Clearing `next` destroys
        // the running lambda's captures, so after that only the locals `r` and `finish` may be
        // used.
        if (index == 2) {
            auto finish = std::move(r->done);
            r->next = nullptr;
            return finish(std::move(r->found));
        }
        HealthSampleQuery q;
        q.type = HealthSampleQuery::Type::Workout;
        q.activityType = kTypes[index].first;
        q.excludeOwnSource = true;
        q.from = from;
        q.limit = kWorkoutsPerType;
        health.sampleQuery(q, context, [r, index](HealthStore::Samples samples) {
            if (!samples) {
                auto finish = std::move(r->done);
                r->next = nullptr;
                return finish(std::nullopt);
            }
            for (const HealthSample& s : *samples) {
                if (s.kind != HealthSample::Kind::Workout)
                    continue;
                // The division drops fractions: 59.9 s counts as 59 and is skipped, 60.9 s is kept
                // as 60. An end before the start gives a negative length and is skipped too.
                const qint64 seconds = s.start.msecsTo(s.end) / 1000;
                if (seconds < 60)
                    continue;
                r->found.workouts.append({s.uuid, s.start, seconds, s.totalEnergyKcal, s.sourceName,
                                          QString::fromUtf16(kTypes[index].second)});
            }
            // Counts what the query returned, including samples skipped above, since it is the
            // query's limit that matters. With a limit of 100 the list cannot be empty here.
            if (samples->size() >= kWorkoutsPerType) {
                QDateTime oldest = samples->first().start;
                for (const HealthSample& s : *samples)
                    oldest = std::min(oldest, s.start);
                if (!r->found.limitFrom || oldest < *r->found.limitFrom)
                    r->found.limitFrom = oldest;
            }
            r->next(index + 1);
        });
    };
    read->next(0);
}

void importBodyMeasurements(Services& services, qint64 userID, QObject* context, std::function<void()> done)
{
    const auto finish = finisher(context, std::move(done));
    const QDateTime now = services.clock.now();
    const auto importKey = prefs::healthWeightsImported(userID);
    if (!startRun(services, prefs::healthWeightsRun(userID), now))
        return finish();
    const auto marker = services.prefs.find(importKey);
    HealthSampleQuery q;
    q.type = HealthSampleQuery::Type::BodyMass;
    // A marker of 10 May 12:00 reads from 9 May 12:00, so a sample that reached the store somewhat
    // late is still found. Without a marker the last 90 days are read.
    q.from = marker ? marker->addSecs(-kDaySeconds) : now.addSecs(-kLookBackSeconds);
    // The same `now` ends the query and becomes the new marker, so weights recorded while the
    // request runs belong to the next span.
    q.to = now;
    services.health.sampleQuery(q, context, [&services, context, now, importKey, finish](HealthStore::Samples samples) {
        // A failed query ends the run as a failed request does: the marker stays.
        if (!samples)
            return finish();
        QList<std::pair<QDateTime, double>> weights;
        for (const HealthSample& s : *samples) {
            // Weights this application saved itself are left out, or they would come back as
            // imports.
            if (s.kind == HealthSample::Kind::Quantity && !s.ownSource)
                weights.append({s.end, s.value});
        }
        const QList<DayWeight> days = dailyLatestWeights(weights);
        if (days.isEmpty()) {
            services.prefs.set(importKey, now);
            return finish();
        }
        measurementsImport(services.api, weightImportRows(days), context,
                           [&services, now, importKey, finish](Result<ImportResponse> r) {
                               // An absent `success` counts as failure: the marker stays and a
                               // later run reads the span again. An absent `imported` counts as 0,
                               // which moves the marker without a broadcast.
                               if (r && r->success.value_or(false)) {
                                   services.prefs.set(importKey, now);
                                   if (r->imported.value_or(0) > 0)
                                       services.broadcasts.post(broadcast::weightsImported);
                               }
                               finish();
                           });
    });
}

// Follows the same steps as importBodyMeasurements, with its own pair of keys and the reading left
// to readStrengthWorkouts. The extra day is also taken off the default, so a first run reaches
// back 91 days.
void importWorkouts(Services& services, qint64 userID, QObject* context, std::function<void()> done)
{
    const auto finish = finisher(context, std::move(done));
    const QDateTime now = services.clock.now();
    const auto sinceKey = prefs::healthWorkoutsSince(userID);
    if (!startRun(services, prefs::healthWorkoutsRun(userID), now))
        return finish();
    const QDateTime since = services.prefs.find(sinceKey).value_or(now.addSecs(-kLookBackSeconds));
    readStrengthWorkouts(services.health, since.addSecs(-kDaySeconds), context,
                         [&services, context, now, sinceKey, finish](std::optional<StrengthWorkouts> read) {
                             if (!read)
                                 return finish();
                             const QDateTime reached = read->limitFrom ? std::min(now, *read->limitFrom) : now;
                             // The list can be empty although `limitFrom` is set, when a full
                             // query held only workouts under 60 s; `reached` covers that case as
                             // well.
                             if (read->workouts.isEmpty()) {
                                 services.prefs.set(sinceKey, reached);
                                 return finish();
                             }
                             QJsonArray rows;
                             for (const ImportedWorkout& w : read->workouts)
                                 rows.append(w.importRow());
                             workoutsImport(services.api, rows, context,
                                            [&services, reached, sinceKey, finish](Result<ImportResponse> r) {
                                                if (r && r->success.value_or(false)) {
                                                    services.prefs.set(sinceKey, reached);
                                                    if (r->imported.value_or(0) > 0)
                                                        services.broadcasts.post(broadcast::workoutsChanged);
                                                }
                                                finish();
                                            });
                         });
}

} // namespace ztl::health
