// Progress and measurements: progress_data, progress_advanced, my_measurements_add and
// my_measurements_delete (both also for a client of the signed-in trainer, with `client_id`),
// my_measurements_import (the health store's weights, into the same history).
//
// Each person's history is made at the reset from sample/progress.json (sessions, weights, body
// measurements over several months ending yesterday); the sessions finished on the running
// service are added to it, so that a workout finished while trying the application moves the
// figures. Every figure is computed here from those sessions and measurements, for the
// signed-in user's profile (a trainer in personal mode is their own client).
#include "handlers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// A weight of 0 means a set without a load; such sets add nothing to volume and never make a
// record.
struct DoneSet {
    double weight = 0;
    qint64 reps = 0;
};

// The group may be empty when the exercise is not known to the library; muscles() then leaves it
// out of its counts.
struct DoneExercise {
    qint64 id = 0;
    QString name;
    QString group;
    QList<DoneSet> sets;

    // Gives 0 for an exercise with no sets or with unloaded sets only. The callers take 0 as "no
    // weight to compare" and skip the exercise in records, plateaus and history.
    double maxWeight() const
    {
        double best = 0;
        for (const DoneSet& s : sets)
            best = std::max(best, s.weight);
        return best;
    }
};

// One finished session as the figures need it.
struct DoneSession {
    QDateTime started;
    qint64 durationSeconds = 0;
    QList<DoneExercise> exercises;

    QDate day() const { return started.date(); }
    // Sets of 50, 60, 60 and 60 kg with 10 repetitions each give 500 + 3 * 600 = 2300.
    double volume() const
    {
        double v = 0;
        for (const DoneExercise& e : exercises) {
            for (const DoneSet& s : e.sets)
                v += s.weight * double(s.reps);
        }
        return v;
    }
};

// Weights and measurements are stored and sent as text with two decimals, so 72.5 becomes "72.50".
// data() relies on this: a string is a value, null is none.
QString decimalText(double v)
{
    return QString::number(v, 'f', 2);
}

// One decimal, for example 72.46 becomes 72.5; halves go away from zero.
double round1(double v)
{
    return std::round(v * 10.0) / 10.0;
}

// The working weight of an exercise on day `fraction` (0 first, 1 last) of the history, in
// 2.5 kg steps.
double plannedWeight(double start, double end, double fraction)
{
    // From 40 to 60 kg at fraction 0.3 the straight line gives 46; 46 / 2.5 is 18.4, rounded to
    // 18, so the result is 45 kg.
    return std::round((start + (end - start) * fraction) / 2.5) * 2.5;
}

// A small wobble that repeats, so the weight line is not straight and tests stay reproducible.
double wobble(qint64 dayIndex)
{
    // Stays within 0.35 either way and comes round about every 42 days. It depends on the day's
    // index alone, so the same index gives the same value after each reset.
    return 0.35 * std::sin(double(dayIndex) * 0.15);
}

QString isoWeekLabel(QDate day)
{
    int year = 0;
    // weekNumber() also fills in the year the ISO week belongs to, which can differ from the
    // calendar year: Monday 2024-12-30 gives 2025-W01. Taking day.year() instead would mislabel
    // such weeks.
    const int week = day.weekNumber(&year);
    return u"%1-W%2"_s.arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

QDate mondayOf(QDate day)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Monday maps to itself and a Sunday
    // goes back six days.
    return day.addDays(1 - day.dayOfWeek());
}

// A number of the request body: present, a JSON number, finite and not negative.
std::optional<double> bodyValue(const QJsonObject& body, const QString& key)
{
    const QJsonValue v = body.value(key);
    // A missing key gives an undefined value and fails the first test. Zero passes on purpose:
    // add() reads it as a field left blank.
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0)
        return std::nullopt;
    return v.toDouble();
}

const QList<QString>& circumferenceKeys()
{
    // add() demands a number for every key listed here, and makeHistory() writes each of them into
    // its rows, so a new key also becomes a required field of the request.
    static const QList<QString> keys{u"chest"_s,    u"waist"_s,     u"hips"_s,       u"neck"_s,
                                     u"left_arm"_s, u"right_arm"_s, u"left_thigh"_s, u"right_thigh"_s};
    return keys;
}

// Sessions come from two places: m_history, generated at the reset, and the session store, read
// anew by sessionsOf() on each request. Weights and body measurements are kept as ready JSON rows,
// which add, import and remove change directly. The figures are worked out afresh each time and
// not cached, so a change shows in the next reply.
class Progress final : public MeasurementHistory {
public:
    Progress(DevServer& server, std::shared_ptr<SessionStore> sessions, std::shared_ptr<PlannedWorkouts> planned,
             std::shared_ptr<const ExerciseLibrary> library)
        : m_server(server), m_sessions(std::move(sessions)), m_planned(std::move(planned)), m_library(std::move(library))
    {
    }

    // The lookup does not create an entry, so an unknown person simply gets an empty array.
    QJsonArray weights(qint64 person) const override { return newestFirst(m_weights.value(person)); }
    QJsonArray bodyMeasurements(qint64 person) const override { return newestFirst(m_bodies.value(person)); }

    // Clears before generating, since makeHistory() appends. The id counter restarts too, so
    // resetting twice on one day with the same sample gives the rows the same ids. The server's
    // sample files have to be loaded by then.
    void reset()
    {
        m_history.clear();
        m_weights.clear();
        m_bodies.clear();
        m_nextId = 60001;
        // Read once, so that everyone's history ends on the same day even if midnight passes
        // during the loop.
        const QDate today = QDate::currentDate();
        for (const QJsonValue& p : m_server.data().files.value(u"progress"_s).object().value(u"people"_s).toArray())
            makeHistory(p.toObject(), today);
    }

    Reply data(RequestContext& ctx)
    {
        const qint64 person = profileOf(ctx);
        const QList<DoneSession> sessions = sessionsOf(person);
        QList<QJsonObject> weights = m_weights.value(person);
        // Days are written year first, so comparing them as text puts them in date order. The sort
        // is stable: of two weights on the same day the one added later stays last and becomes the
        // latest weight below.
        std::stable_sort(weights.begin(), weights.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"measured_at"_s).toString() < b.value(u"measured_at"_s).toString();
        });

        QJsonArray chartWeights, chartFat;
        for (const QJsonObject& w : std::as_const(weights)) {
            const QString day = w.value(u"measured_at"_s).toString().left(10);
            // A value that was left blank is stored as null, not as text, so it gives no chart
            // point. Body fat is often missing, which makes that line sparser than the weight
            // line.
            if (w.value(u"weight"_s).isString())
                chartWeights.append(QJsonObject{{u"d"_s, day}, {u"w"_s, w.value(u"weight"_s)}});
            if (w.value(u"body_fat"_s).isString())
                chartFat.append(QJsonObject{{u"d"_s, day}, {u"f"_s, w.value(u"body_fat"_s)}});
        }
        // The latest weight is applied to every session, old ones included, so adding a newer
        // weight changes past calorie figures as well. Without any weight it is 0 and the fixed
        // hourly rate is used.
        const double latestWeight = weights.isEmpty() ? 0 : weights.last().value(u"weight"_s).toString().toDouble();

        // Per day: volume, sessions, heaviest weight and the calorie estimate of the summary
        // (5 kcal per kg per hour, 375 an hour without a weight, sessions of 5 minutes or more).
        struct DayFigures {
            double volume = 0;
            qint64 sessions = 0;
            double maxWeight = 0;
            qint64 kcal = 0;
        };
        // Ordered by date, which is what puts the volume and calorie charts in time order further
        // down.
        QMap<QDate, DayFigures> byDay;
        struct Record {
            QString name;
            double max = 0;
            double min = 0;
        };
        QMap<qint64, Record> records;
        QJsonArray history;
        for (const DoneSession& s : sessions) {
            DayFigures& d = byDay[s.day()];
            d.volume += s.volume();
            d.sessions += 1;
            if (s.durationSeconds >= 300) {
                // At 80 kg the rate is 400 kcal an hour, so 2700 seconds give 2700 * 400 / 3600 =
                // 300. Each session is rounded by itself before it is added to its day.
                const double rate = latestWeight > 0 ? 5.0 * latestWeight : 375.0;
                d.kcal += qint64(std::round(double(s.durationSeconds) * rate / 3600.0));
            }
            for (const DoneExercise& e : s.exercises) {
                const double top = e.maxWeight();
                d.maxWeight = std::max(d.maxWeight, top);
                // The session and its volume are already counted above; an exercise without a load
                // is only kept out of the history and the records.
                if (top <= 0)
                    continue;
                history.append(QJsonObject{{u"exercise_id"_s, e.id},
                                           {u"date"_s, s.day().toString(u"yyyy-MM-dd")},
                                           {u"max_weight"_s, decimalText(top)}});
                // Both ends are the heaviest weight of a session, so min is the weakest session's
                // top weight and not the lightest set. The first session sets both, as starting
                // min at 0 would never let it rise.
                auto it = records.find(e.id);
                if (it == records.end()) {
                    records.insert(e.id, Record{e.name, top, top});
                } else {
                    it->max = std::max(it->max, top);
                    it->min = std::min(it->min, top);
                }
            }
        }
        QJsonArray chartVolume, chartKcal;
        for (auto it = byDay.cbegin(); it != byDay.cend(); ++it) {
            const QString day = it.key().toString(u"yyyy-MM-dd");
            chartVolume.append(QJsonObject{{u"d"_s, day},
                                           {u"vol"_s, decimalText(it->volume)},
                                           {u"sessions"_s, it->sessions},
                                           {u"maxw"_s, decimalText(it->maxWeight)}});
            // A day whose sessions were all too short for an estimate is left out here, though it
            // still has its point in the volume chart.
            if (it->kcal > 0)
                chartKcal.append(QJsonObject{{u"d"_s, day}, {u"kcal"_s, QString::number(it->kcal)}});
        }
        QJsonArray prs;
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            prs.append(QJsonObject{{u"id"_s, it.key()},
                                   {u"name"_s, it->name},
                                   {u"max_w"_s, decimalText(it->max)},
                                   {u"min_value"_s, decimalText(it->min)},
                                   {u"max_value"_s, decimalText(it->max)}});
        }
        return Reply::json({{u"chart_weights"_s, chartWeights},
                            {u"chart_volume"_s, chartVolume},
                            {u"chart_fat"_s, chartFat},
                            {u"chart_kcal"_s, chartKcal},
                            {u"prs"_s, prs},
                            {u"weights"_s, newestFirst(m_weights.value(person))},
                            {u"body_measurements"_s, newestFirst(m_bodies.value(person))},
                            {u"exercise_history"_s, history}});
    }

    Reply advanced(RequestContext& ctx)
    {
        // sessionsOf() returns the sessions oldest first, and strength(), plateaus() and window()
        // depend on that order.
        const QList<DoneSession> sessions = sessionsOf(profileOf(ctx));
        const QDate today = QDate::currentDate();
        // The two compared windows hold 30 days each and do not overlap: today and the 29 days
        // before it, then days 59 to 30 back.
        return Reply::json({{u"has_data"_s, !sessions.isEmpty()},
                            {u"strength"_s, strength(sessions)},
                            {u"muscles"_s, QJsonObject{{u"groups"_s, muscles(sessions, today)}}},
                            {u"consistency"_s, consistency(sessions, today)},
                            {u"plateaus"_s, plateaus(sessions, today)},
                            {u"compare"_s, QJsonObject{{u"current"_s, window(sessions, today.addDays(-29), today)},
                                                       {u"previous"_s, window(sessions, today.addDays(-59), today.addDays(-30))}}}});
    }

    Reply add(RequestContext& ctx)
    {
        const QJsonObject& body = ctx.body;
        auto person = targetOf(ctx);
        if (!person)
            return person.error();
        QHash<QString, double> values;
        // All ten numbers must be in the request, even when only one was filled in; blanks come as
        // 0. The reply names the first key that fails.
        for (const QString& key : QList<QString>{u"weight"_s, u"body_fat"_s} + circumferenceKeys()) {
            const auto v = bodyValue(body, key);
            if (!v)
                return Reply::error(400, u"Valoare invalidă: %1."_s.arg(key));
            values.insert(key, *v);
        }
        static const QRegularExpression dayPattern(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
        const QString day = body.value(u"measured_at"_s).toString();
        // The pattern fixes the shape and the parse checks the calendar: 2023-02-30 matches the
        // pattern but is no date. The fixed shape matters because the sorting compares these days
        // as text.
        if (!dayPattern.match(day).hasMatch() || !QDate::fromString(day, u"yyyy-MM-dd").isValid())
            return Reply::error(400, u"Data măsurătorii este invalidă."_s);

        const bool anyCircumference = std::any_of(circumferenceKeys().cbegin(), circumferenceKeys().cend(),
                                                  [&](const QString& k) { return values.value(k) > 0; });
        if (body.contains(u"edit_id"_s)) {
            const QJsonValue id = body.value(u"edit_id"_s);
            const QString type = body.value(u"type"_s).toString();
            if (!id.isDouble() || (type != u"weight" && type != u"body"))
                return Reply::error(400, u"Cerere invalidă: edit_id, type."_s);
            // Looks only in the list of the person settled by targetOf(), so an id from someone
            // else's history ends in the 404 below. The pointer leads into the stored list, so
            // writing through it changes the history itself.
            QJsonObject* entry = find(type == u"weight" ? m_weights[*person] : m_bodies[*person], id.toInteger());
            if (!entry)
                return Reply::error(404, u"Înregistrarea nu există."_s);
            entry->insert(u"measured_at"_s, day);
            if (type == u"weight") {
                if (values.value(u"weight"_s) <= 0)
                    return Reply::error(400, u"Greutatea lipsește."_s);
                entry->insert(u"weight"_s, positiveText(values.value(u"weight"_s)));
                entry->insert(u"body_fat"_s, positiveText(values.value(u"body_fat"_s)));
            } else {
                if (!anyCircumference)
                    return Reply::error(400, u"Completează cel puțin o măsurătoare."_s);
                for (const QString& k : circumferenceKeys())
                    entry->insert(k, positiveText(values.value(k)));
            }
            return Reply::success();
        }
        if (values.value(u"weight"_s) <= 0 && !anyCircumference)
            return Reply::error(400, u"Completează greutatea sau o măsurătoare."_s);
        // One request can add two rows: 75 kg with a waist of 82 gives a weight row and a body
        // row, each with its own id. Body fat goes with the weight row; the body row always has
        // null there.
        if (values.value(u"weight"_s) > 0)
            m_weights[*person].append(weightEntry(*person, day, values.value(u"weight"_s), values.value(u"body_fat"_s)));
        if (anyCircumference) {
            QJsonObject entry{{u"id"_s, m_nextId++}, {u"client_id"_s, *person}, {u"measured_at"_s, day},
                              {u"body_fat"_s, QJsonValue::Null}};
            for (const QString& k : circumferenceKeys())
                entry.insert(k, positiveText(values.value(k)));
            m_bodies[*person].append(entry);
        }
        return Reply::success();
    }

    // The health store's daily weights of oneself: a day that already holds a weight keeps it
    // and is not counted; the others join the history that progress_data returns.
    Reply importWeights(RequestContext& ctx)
    {
        const QJsonValue items = ctx.body.value(u"items"_s);
        if (!items.isArray())
            return Reply::error(400, u"Cerere invalidă."_s);
        const qint64 person = profileOf(ctx);
        // New rows wait here until every item has passed, so one bad item refuses the request and
        // leaves the history unchanged.
        QList<QJsonObject> fresh;
        QSet<QString> days;
        // left(10) keeps the day even if a stored time stamp also holds an hour.
        for (const QJsonObject& w : std::as_const(m_weights[person]))
            days.insert(w.value(u"measured_at"_s).toString().left(10));
        for (const QJsonValue& v : items.toArray()) {
            const QString day = v[u"date"_s].toString();
            const QJsonValue weight = v[u"weight"_s];
            // The last test is written as not greater than 0, so zero and negative weights are
            // both refused; unlike in add(), 0 does not mean blank here.
            if (day.size() != 10 || !QDate::fromString(day, u"yyyy-MM-dd"_s).isValid() || !weight.isDouble()
                || !std::isfinite(weight.toDouble()) || !(weight.toDouble() > 0))
                return Reply::error(400, u"Cerere invalidă."_s);
            // The set grows as items are taken, so the first weight of a day wins within the
            // request too. With 1 March already stored, items for 1, 2 and 2 March give imported
            // 1.
            if (days.contains(day))
                continue;
            days.insert(day);
            fresh.append(weightEntry(person, day, weight.toDouble(), 0));
        }
        m_weights[person].append(fresh);
        return Reply::json({{u"success"_s, true}, {u"imported"_s, fresh.size()}});
    }

    Reply remove(RequestContext& ctx)
    {
        const QJsonValue id = ctx.body.value(u"id"_s);
        const QString type = ctx.body.value(u"type"_s).toString();
        if (!id.isDouble() || (type != u"weight" && type != u"body"))
            return Reply::error(400, u"Cerere invalidă: id, type."_s);
        auto person = targetOf(ctx);
        if (!person)
            return person.error();
        // A reference to the stored list, not a copy, so that removeIf() changes the history. For
        // a person without rows it creates an empty list and the request ends in 404.
        QList<QJsonObject>& list = type == u"weight" ? m_weights[*person] : m_bodies[*person];
        // Weight and body rows draw ids from one counter, so at most one row matches. An id with a
        // fraction reads as 0, which no row has because ids start at 60001.
        const auto removed = list.removeIf([&](const QJsonObject& e) { return e.value(u"id"_s).toInteger() == id.toInteger(); });
        if (removed == 0)
            return Reply::error(404, u"Înregistrarea nu există."_s);
        return Reply::success();
    }

private:
    // Histories are keyed by the id inside the profile, which is a different thing from the
    // account's own id that targetOf() compares with trainer_id.
    static qint64 profileOf(const RequestContext& ctx) { return ctx.account->profile.value(u"id"_s).toInteger(); }

    // Oneself, or with `client_id` a client of the signed-in trainer.
    std::expected<qint64, Reply> targetOf(const RequestContext& ctx) const
    {
        const QJsonValue client = ctx.body.value(u"client_id"_s);
        // A missing client_id and a null one both mean oneself, whatever the role.
        if (client.isUndefined() || client.isNull())
            return profileOf(ctx);
        const bool trainer = ctx.role() == u"ADMIN" || ctx.role() == u"SUPERADMIN";
        if (!client.isDouble() || !trainer)
            return std::unexpected(Reply::error(403, u"Poți adăuga măsurători doar pentru tine."_s));
        // An unknown client and another trainer's client get the same reply. The ownership test
        // holds for SUPERADMIN as well: the role alone does not open every client.
        const auto record = m_planned->clientRecord(client.toInteger());
        if (record && record->value(u"trainer_id"_s).toInteger() == ctx.account->id)
            return client.toInteger();
        return std::unexpected(Reply::error(403, u"Clientul nu îți aparține."_s));
    }

    // Turns the request's 0 for "blank" into the null that the stored rows use for it.
    static QJsonValue positiveText(double v) { return v > 0 ? QJsonValue(decimalText(v)) : QJsonValue(QJsonValue::Null); }

    // The pointer is good only until the list is next changed, since an append or removal may move
    // its elements.
    static QJsonObject* find(QList<QJsonObject>& list, qint64 id)
    {
        for (QJsonObject& e : list) {
            if (e.value(u"id"_s).toInteger() == id)
                return &e;
        }
        return nullptr;
    }

    // Takes the list by value, so sorting does not disturb the stored order. Rows of the same day
    // stay in the order in which they were added.
    static QJsonArray newestFirst(QList<QJsonObject> list)
    {
        std::stable_sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"measured_at"_s).toString() > b.value(u"measured_at"_s).toString();
        });
        QJsonArray out;
        for (const QJsonObject& e : std::as_const(list))
            out.append(e);
        return out;
    }

    // Each call uses up an id, so call it only for a row that is meant to be kept. The weight is
    // always written as text, so callers must have checked that it is above 0; a body fat of 0
    // becomes null.
    QJsonObject weightEntry(qint64 person, const QString& day, double weight, double bodyFat)
    {
        return {{u"id"_s, m_nextId++},       {u"client_id"_s, person},          {u"measured_at"_s, day},
                {u"weight"_s, decimalText(weight)}, {u"body_fat"_s, positiveText(bodyFat)}, {u"notes"_s, QJsonValue::Null}};
    }

    void makeHistory(const QJsonObject& p, QDate today)
    {
        const qint64 person = p.value(u"client_id"_s).toInteger();
        const QDate first = today.addMonths(-p.value(u"months"_s).toInt());
        const QDate last = today.addDays(-1);
        // At least 1, because it is a divisor below. With months missing or 0 the first day is
        // today, which lies after the last one, and the day loop does not run at all.
        const qint64 span = std::max<qint64>(1, first.daysTo(last));
        // A straight line between the two ends of a range: for [80, 74] over a span of 180 days,
        // day 90 gives 80 - 6 * 90 / 180 = 77.
        auto along = [&](const QJsonValue& range, qint64 dayIndex) {
            const QJsonArray r = range.toArray();
            return r.at(0).toDouble() + (r.at(1).toDouble() - r.at(0).toDouble()) * double(dayIndex) / double(span);
        };
        QList<int> weekdays;
        for (const QJsonValue& d : p.value(u"weekdays"_s).toArray())
            weekdays.append(d.toInt());
        const QJsonArray rotation = p.value(u"rotation"_s).toArray();
        const QJsonObject body = p.value(u"body"_s).toObject();
        qint64 sessionIndex = 0;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const qint64 i = first.daysTo(day);
            const QString dayText = day.toString(u"yyyy-MM-dd");
            // A weight every second day, with body fat on every sixth: days 0, 6 and 12 have both,
            // days 2, 4, 8 and 10 the weight alone.
            if (i % 2 == 0) {
                const double w = round1(along(p.value(u"weight"_s), i) + wobble(i));
                const double fat = round1(along(p.value(u"body_fat"_s), i));
                m_weights[person].append(weightEntry(person, dayText, w, i % 6 == 0 ? fat : 0));
            }
            if (i % 14 == 0 && !body.isEmpty()) {
                QJsonObject entry{{u"id"_s, m_nextId++}, {u"client_id"_s, person}, {u"measured_at"_s, dayText},
                                  {u"body_fat"_s, QJsonValue::Null}};
                // Each row carries all the circumference keys, with null for those the sample
                // gives no range for, so generated rows have the same keys as those from add().
                for (const QString& k : circumferenceKeys())
                    entry.insert(k, body.contains(k) ? positiveText(round1(along(body.value(k), i))) : QJsonValue(QJsonValue::Null));
                m_bodies[person].append(entry);
            }
            // Every sixth week off, so that streaks end and start again.
            if (!weekdays.contains(day.dayOfWeek()) || (first.daysTo(mondayOf(day)) / 7) % 6 == 5 || rotation.isEmpty())
                continue;
            DoneSession s;
            s.started = QDateTime(day, QTime(18, 0));
            // Cycles through 45, 50, 55, 60 and 65 minutes.
            s.durationSeconds = 2700 + (sessionIndex % 5) * 300;
            // The rotation moves on by sessions held, not by calendar days, so a week off skips no
            // group. With three groups, indexes 0, 1, 2, 3 pick groups 0, 1, 2, 0.
            const QJsonArray group = rotation.at(sessionIndex % rotation.size()).toArray();
            ++sessionIndex;
            for (const QJsonValue& v : group) {
                const QJsonObject plan = v.toObject();
                // An id the library does not know gives an empty object, and so an exercise with
                // an empty name and group instead of a failure.
                const QJsonObject exercise = m_library->exercise(plan.value(u"id"_s).toInteger()).value_or(QJsonObject());
                DoneExercise e{plan.value(u"id"_s).toInteger(), exercise.value(u"name"_s).toString(),
                               exercise.value(u"muscle_group"_s).toString(), {}};
                // From this day on the weight stops rising, which gives plateaus() something to
                // find. With a span of 180 days and 4 plateau weeks it is day 152, so the fraction
                // stays at 152 / 180, about 0.84, and the planned end weight is not fully reached.
                // With 0 weeks the last day gets fraction 1.
                const qint64 flatFrom = span - plan.value(u"plateau_weeks"_s).toInt() * 7;
                const double fraction = double(std::min(i, flatFrom)) / double(span);
                const double top = plannedWeight(plan.value(u"start"_s).toDouble(), plan.value(u"end"_s).toDouble(), fraction);
                const qint64 reps = plan.value(u"reps"_s).toInteger();
                // Four sets, the first 10 kg lighter but never below 0: a top of 60 gives 50, 60,
                // 60, 60. An exercise planned without a load stays at 0 throughout.
                for (int set = 0; set < 4; ++set)
                    e.sets.append(DoneSet{set == 0 && top > 0 ? std::max(0.0, top - 10.0) : top, reps});
                s.exercises.append(e);
            }
            m_history[person].append(s);
        }
    }

    // Works on a copy of the generated history, so finished sessions are merged anew for each
    // request and never stored twice.
    QList<DoneSession> sessionsOf(qint64 person) const
    {
        QList<DoneSession> out = m_history.value(person);
        for (const QJsonObject& live : m_sessions->finishedSessions(person)) {
            DoneSession s;
            s.started = QDateTime::fromString(live.value(u"started_at"_s).toString(), u"yyyy-MM-dd HH:mm:ss");
            // A session whose start cannot be read has no day to be counted on, so it is left out
            // altogether.
            if (!s.started.isValid())
                continue;
            s.durationSeconds = live.value(u"duration_seconds"_s).toInteger();
            for (const QJsonValue& v : live.value(u"exercises"_s).toArray()) {
                DoneExercise e{v[u"exercise_id"_s].toInteger(), v[u"name"_s].toString(), v[u"muscle_group"_s].toString(), {}};
                for (const QJsonValue& set : v[u"sets"_s].toArray()) {
                    if (set[u"status"_s] != u"COMPLETED"_s)
                        continue;
                    bool ok = false;
                    const double w = set[u"actual_weight"_s].toString().toDouble(&ok);
                    e.sets.append(DoneSet{ok && std::isfinite(w) ? w : 0, set[u"actual_reps"_s].toInteger()});
                }
                // An exercise with no completed set is dropped, but the session itself is still
                // added below and counts towards days, weeks and streaks.
                if (!e.sets.isEmpty())
                    s.exercises.append(e);
            }
            out.append(s);
        }
        // The store's order is not relied on: generated and live sessions are put in one line by
        // start time, which "first reached" and "new record" need to be right.
        std::stable_sort(out.begin(), out.end(), [](const DoneSession& a, const DoneSession& b) { return a.started < b.started; });
        return out;
    }

    // Epley's estimate over sets of 1 to 12 repetitions with a weight, per session; exercises
    // seen in at least two sessions, strongest first.
    static QJsonArray strength(const QList<DoneSession>& sessions)
    {
        struct Series {
            QString name;
            QList<std::pair<QDate, double>> points;
        };
        QMap<qint64, Series> byExercise;
        for (const DoneSession& s : sessions) {
            for (const DoneExercise& e : s.exercises) {
                double best = 0;
                for (const DoneSet& set : e.sets) {
                    // 60 kg for 10 repetitions gives 60 * (1 + 10 / 30) = 80. Longer sets are left
                    // out of the estimate, so a session with nothing but 15 repetition sets adds
                    // no point.
                    if (set.weight > 0 && set.reps >= 1 && set.reps <= 12)
                        best = std::max(best, set.weight * (1.0 + double(set.reps) / 30.0));
                }
                if (best > 0) {
                    Series& series = byExercise[e.id];
                    series.name = e.name;
                    series.points.append({s.day(), round1(best)});
                }
            }
        }
        QList<QJsonObject> rows;
        for (auto it = byExercise.cbegin(); it != byExercise.cend(); ++it) {
            // A single point shows no change, so there is nothing to compare yet.
            if (it->points.size() < 2)
                continue;
            QJsonArray series;
            double best = 0;
            // The series and its best cover the last 24 points at most, while first and change_pct
            // go back to the very first session. From 80 to 90 the change is 12.5.
            for (const auto& [day, e1rm] : it->points.mid(std::max<qsizetype>(0, it->points.size() - 24))) {
                series.append(QJsonObject{{u"date"_s, day.toString(u"yyyy-MM-dd")}, {u"e1rm"_s, e1rm}});
                best = std::max(best, e1rm);
            }
            const double first = it->points.first().second;
            const double current = it->points.last().second;
            rows.append({{u"id"_s, it.key()},
                         {u"name"_s, it->name},
                         {u"current"_s, current},
                         {u"best"_s, std::max(best, current)},
                         {u"first"_s, first},
                         {u"change_pct"_s, round1((current - first) / first * 100.0)},
                         {u"series"_s, series}});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"current"_s).toDouble() > b.value(u"current"_s).toDouble();
        });
        QJsonArray out;
        // At most the eight strongest by current estimate; mid() copes with a shorter list.
        for (const QJsonObject& r : rows.mid(0, 8))
            out.append(r);
        return out;
    }

    // Completed sets per muscle group over 4 and 8 weeks; the main groups are always listed,
    // so that an untrained one shows as such.
    static QJsonArray muscles(const QList<DoneSession>& sessions, QDate today)
    {
        // These always come first and in this order; a group met only in the sessions is appended
        // after them when it first appears.
        QList<QString> order{u"CHEST"_s, u"BACK"_s, u"SHOULDERS"_s, u"CVADRICEPS"_s, u"FEMURALI"_s, u"BICEPS"_s, u"TRICEPS"_s};
        QHash<QString, std::pair<qint64, qint64>> counts;
        for (const DoneSession& s : sessions) {
            // Today has age 0, so the ages 0 to 55 make up the eight weeks and 0 to 27 the last
            // four.
            const qint64 age = s.day().daysTo(today);
            if (age >= 56)
                continue;
            for (const DoneExercise& e : s.exercises) {
                if (e.group.isEmpty())
                    continue;
                if (!order.contains(e.group))
                    order.append(e.group);
                // Bound by reference, so the additions reach the hash. The eight-week figure
                // includes the four-week one.
                auto& [four, eight] = counts[e.group];
                eight += e.sets.size();
                if (age < 28)
                    four += e.sets.size();
            }
        }
        QJsonArray out;
        for (const QString& g : std::as_const(order)) {
            // A group without sets has no entry in the hash and reads as 0 and 0.
            const auto [four, eight] = counts.value(g);
            // The status looks at the last four weeks only: 0 sets is none, 1 to 9 low, 10 or more
            // ok. A group with 20 sets, all of them five weeks ago, is none.
            out.append(QJsonObject{{u"group"_s, g},
                                   {u"sets_8w"_s, eight},
                                   {u"sets_4w"_s, four},
                                   {u"status"_s, four == 0 ? u"none"_s : four < 10 ? u"low"_s : u"ok"_s}});
        }
        return out;
    }

    static QJsonObject consistency(const QList<DoneSession>& sessions, QDate today)
    {
        QMap<QDate, qint64> perDay;
        // Weeks are keyed by their Monday, so stepping seven days always lands on a possible key,
        // also across a new year.
        QMap<QDate, qint64> perWeek;
        for (const DoneSession& s : sessions) {
            perDay[s.day()] += 1;
            perWeek[mondayOf(s.day())] += 1;
        }
        const QDate thisWeek = mondayOf(today);
        QJsonArray weeks;
        qint64 total = 0;
        // Twelve weeks, oldest first, the last being the running one. Weeks without a session are
        // listed with 0, and the average divides by 12 even when the history is shorter: 30
        // sessions give 2.5.
        for (int k = 11; k >= 0; --k) {
            const QDate monday = thisWeek.addDays(-7 * k);
            weeks.append(QJsonObject{{u"week"_s, isoWeekLabel(monday)}, {u"sessions"_s, perWeek.value(monday)}});
            total += perWeek.value(monday);
        }
        // The running week counts once it has a session; until then the streak is the one before.
        qint64 current = 0;
        QDate week = perWeek.value(thisWeek) > 0 ? thisWeek : thisWeek.addDays(-7);
        // Stops at the first week without a session. value() gives 0 for a missing week and adds
        // nothing to the map, so the loop ends at the start of the history.
        while (perWeek.value(week) > 0) {
            ++current;
            week = week.addDays(-7);
        }
        qint64 best = 0, run = 0;
        // firstKey() may not be called on an empty map. The walk goes through every week, also the
        // empty ones that have no key, as those are what ends a run: three weeks trained, one off,
        // two trained gives a best of 3.
        if (!perWeek.isEmpty()) {
            for (QDate w = perWeek.firstKey(); w <= thisWeek; w = w.addDays(7)) {
                run = perWeek.value(w) > 0 ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        QJsonArray days;
        // Starts on the Monday 52 weeks before this one, so the days fill whole weeks up to the
        // running one. Days without a session are not listed.
        const QDate firstDay = thisWeek.addDays(-52 * 7);
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
            if (it.key() >= firstDay && it.key() <= today)
                days.append(QJsonObject{{u"date"_s, it.key().toString(u"yyyy-MM-dd")}, {u"count"_s, it.value()}});
        }
        return {{u"weeks"_s, weeks},
                {u"avg_per_week"_s, round1(double(total) / 12.0)},
                {u"current_streak"_s, current},
                {u"best_streak"_s, best},
                {u"days"_s, days}};
    }

    // Exercises trained in the last four weeks whose heaviest weight was first reached four or
    // more weeks ago.
    static QJsonArray plateaus(const QList<DoneSession>& sessions, QDate today)
    {
        struct Best {
            QString name;
            double weight = 0;
            QDate reached;
            QDate lastSeen;
        };
        QMap<qint64, Best> byExercise;
        for (const DoneSession& s : sessions) {
            for (const DoneExercise& e : s.exercises) {
                const double top = e.maxWeight();
                if (top <= 0)
                    continue;
                Best& b = byExercise[e.id];
                b.name = e.name;
                b.lastSeen = s.day();
                // Strictly greater, so lifting the same weight again does not move the date; with
                // the sessions oldest first, this keeps the day it was first reached.
                if (top > b.weight) {
                    b.weight = top;
                    b.reached = s.day();
                }
            }
        }
        QJsonArray out;
        for (auto it = byExercise.cbegin(); it != byExercise.cend(); ++it) {
            // Whole weeks, rounded down: 27 days give 3 and 28 give 4. A best first reached 35
            // days ago and an exercise last trained 5 days ago are listed with 5 weeks.
            const qint64 weeks = it->reached.daysTo(today) / 7;
            if (weeks >= 4 && it->lastSeen.daysTo(today) < 28 && it->lastSeen > it->reached)
                out.append(QJsonObject{{u"id"_s, it.key()}, {u"name"_s, it->name}, {u"best"_s, it->weight}, {u"weeks"_s, weeks}});
        }
        return out;
    }

    // Sessions, volume, minutes and new records (a session's heaviest weight of an exercise
    // above every earlier one) of the days from `from` to `to`.
    static QJsonObject window(const QList<DoneSession>& sessions, QDate from, QDate to)
    {
        qint64 count = 0, seconds = 0, records = 0;
        double volume = 0;
        // The walk covers sessions before the window too, since they set the weight a record has
        // to beat. An exercise's very first weight only sets that mark and is no record.
        QHash<qint64, double> bestSoFar;
        for (const DoneSession& s : sessions) {
            const bool inside = s.day() >= from && s.day() <= to;
            for (const DoneExercise& e : s.exercises) {
                const double top = e.maxWeight();
                // Looked up before the insert below, so both tests compare with the best of
                // earlier sessions. With 60 as the earlier best, sessions at 62.5, 62.5 and 65
                // make two records.
                const auto it = bestSoFar.constFind(e.id);
                if (inside && top > 0 && it != bestSoFar.cend() && top > *it)
                    ++records;
                if (top > 0 && (it == bestSoFar.cend() || top > *it))
                    bestSoFar.insert(e.id, top);
            }
            // A session outside the window has done its part by updating the bests and adds
            // nothing to the totals.
            if (!inside)
                continue;
            ++count;
            seconds += s.durationSeconds;
            volume += s.volume();
        }
        // Seconds are added up before the division, so odd seconds are not lost per session: two
        // sessions of 90 seconds make 3 minutes, not 2.
        return {{u"sessions"_s, count}, {u"volume"_s, round1(volume)}, {u"minutes"_s, seconds / 60}, {u"new_records"_s, records}};
    }

    DevServer& m_server;
    std::shared_ptr<SessionStore> m_sessions;
    std::shared_ptr<PlannedWorkouts> m_planned;
    std::shared_ptr<const ExerciseLibrary> m_library;
    // The generated sessions only; live ones stay in the session store. This and the two lists
    // below are keyed by profile id.
    QHash<qint64, QList<DoneSession>> m_history;
    // Kept in the order they were added, not by date; readers sort their own copy.
    QHash<qint64, QList<QJsonObject>> m_weights;
    QHash<qint64, QList<QJsonObject>> m_bodies;
    // One counter for weight and body rows of all people, so an id is not used twice between
    // resets.
    qint64 m_nextId = 60001;
};

} // namespace

// Hands back the same object the handlers use, seen as a MeasurementHistory, so its caller reads
// the very rows that add, import and remove change. The history is empty until the reset hook has
// run.
std::shared_ptr<MeasurementHistory> registerProgressHandlers(DevServer& server, std::shared_ptr<SessionStore> sessions,
                                                             std::shared_ptr<PlannedWorkouts> planned,
                                                             std::shared_ptr<const ExerciseLibrary> library)
{
    auto h = std::make_shared<Progress>(server, std::move(sessions), std::move(planned), std::move(library));
    // The returned callables each hold the shared pointer, so the object stays alive with the
    // handlers even if the caller drops the returned one.
    auto on = [h](Reply (Progress::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"progress_data"_s, Method::Get, Access::Session, on(&Progress::data));
    server.addHandler(u"progress_advanced"_s, Method::Get, Access::Session, on(&Progress::advanced));
    server.addHandler(u"my_measurements_add"_s, Method::Post, Access::Session, on(&Progress::add));
    server.addHandler(u"my_measurements_delete"_s, Method::Post, Access::Session, on(&Progress::remove));
    server.addHandler(u"my_measurements_import"_s, Method::Post, Access::Session, on(&Progress::importWeights));
    return h;
}

} // namespace ztl::dev
