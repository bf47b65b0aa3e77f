/*
 * Turns the JSON of an advanced progress reply into an AdvancedProgress and back. Decoding runs
 * from the outside in: the reply's fromJson reads its parts, whose own fromJson read the smaller
 * records inside them, and a defect at the bottom travels up and fails the whole. The helpers at
 * the top supply the checks for numbers, booleans and lists. Encoding mirrors this with toJson,
 * writing each field under the key its decoder requires, so the two sides of a record have to
 * change together.
 */
#include "models/progress_advanced.h"

#include <cmath>

namespace ztl {

using namespace Qt::StringLiterals;

namespace {

// Field rules of this family that StrictReader has no overload for: a required number (an
// integer JSON value counts; a value beyond a double, read as infinity, does not), a required
// boolean and a required list.
Decoded<double> finiteNumber(const QJsonValue& v)
{
    // Integers and fractions are both doubles to QJsonValue, so 80 and 80.5 pass while the text
    // "80" does not. The error names no key because only the value is known here.
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::unexpected(DecodeError{QString(), u"expected a finite number"_s});
    return v.toDouble();
}

// Tested before the conversion because toBool gives false for a value of another type: 1 or "true"
// would otherwise pass as a plain false.
Decoded<bool> boolean(const QJsonValue& v)
{
    if (!v.isBool())
        return std::unexpected(DecodeError{QString(), u"expected a boolean"_s});
    return v.toBool();
}

// An empty array is a valid empty list, while null or a missing array is an error. One element
// that T refuses fails the list.
template <typename T>
Decoded<QList<T>> list(const QJsonValue& v)
{
    if (!v.isArray())
        return std::unexpected(DecodeError{QString(), u"expected a list"_s});
    return StrictReader::decodeList<T>(v.toArray());
}

// The counterpart of list: an empty list becomes an empty array, not an omitted key, because the
// decoder insists on an array.
template <typename T>
QJsonArray arrayOf(const QList<T>& items)
{
    QJsonArray out;
    for (const T& item : items)
        out.append(item.toJson());
    return out;
}

} // namespace

using AP = AdvancedProgress;

Decoded<AP::StrengthPoint> AP::StrengthPoint::fromJson(const QJsonValue& v)
{
    // The reads below return nothing to check. The reader remembers a defect, and finish hands out
    // either the filled record or the error, so a record must not leave by another way.
    StrictReader r(v);
    StrengthPoint p;
    r.required("date"_L1, p.date);
    r.requiredWith("e1rm"_L1, p.e1rm, finiteNumber);
    return std::move(r).finish(std::move(p));
}

QJsonObject AP::StrengthPoint::toJson() const
{
    return {{u"date"_s, date}, {u"e1rm"_s, e1rm}};
}

Decoded<AP::Strength> AP::Strength::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Strength s;
    r.required("id"_L1, s.id);
    r.required("name"_L1, s.name);
    r.requiredWith("current"_L1, s.current, finiteNumber);
    r.requiredWith("best"_L1, s.best, finiteNumber);
    r.requiredWith("first"_L1, s.first, finiteNumber);
    // A double of either sign: a drop such as -4.5 is as valid as a gain, and no range is checked.
    r.requiredWith("change_pct"_L1, s.changePct, finiteNumber);
    r.requiredWith("series"_L1, s.series, list<StrengthPoint>);
    return std::move(r).finish(std::move(s));
}

QJsonObject AP::Strength::toJson() const
{
    // The keys are the wire names, not the member names: changePct goes out as change_pct, which
    // is what fromJson looks up.
    return {{u"id"_s, id},     {u"name"_s, name},        {u"current"_s, current},         {u"best"_s, best},
            {u"first"_s, first}, {u"change_pct"_s, changePct}, {u"series"_s, arrayOf(series)}};
}

Decoded<AP::Group> AP::Group::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Group g;
    r.required("group"_L1, g.group);
    // Both counts are qint64, so a fraction such as 12.5 is refused here, unlike the fields read
    // through finiteNumber.
    r.required("sets_8w"_L1, g.sets8w);
    r.required("sets_4w"_L1, g.sets4w);
    // Taken as it comes: a status unknown to the screens still decodes.
    r.required("status"_L1, g.status);
    return std::move(r).finish(std::move(g));
}

QJsonObject AP::Group::toJson() const
{
    return {{u"group"_s, group}, {u"sets_8w"_s, sets8w}, {u"sets_4w"_s, sets4w}, {u"status"_s, status}};
}

Decoded<AP::Muscles> AP::Muscles::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Muscles m;
    // The object around the list is required too: {"groups": []} decodes to no groups, {} is an
    // error.
    r.requiredWith("groups"_L1, m.groups, list<Group>);
    return std::move(r).finish(std::move(m));
}

QJsonObject AP::Muscles::toJson() const
{
    return {{u"groups"_s, arrayOf(groups)}};
}

Decoded<AP::Week> AP::Week::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Week w;
    r.required("week"_L1, w.week);
    r.required("sessions"_L1, w.sessions);
    return std::move(r).finish(std::move(w));
}

QJsonObject AP::Week::toJson() const
{
    return {{u"week"_s, week}, {u"sessions"_s, sessions}};
}

Decoded<AP::Day> AP::Day::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Day d;
    r.required("date"_L1, d.date);
    r.required("count"_L1, d.count);
    return std::move(r).finish(std::move(d));
}

QJsonObject AP::Day::toJson() const
{
    return {{u"date"_s, date}, {u"count"_s, count}};
}

Decoded<AP::Consistency> AP::Consistency::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Consistency c;
    r.requiredWith("weeks"_L1, c.weeks, list<Week>);
    // An average may be 3 or 3.5, while the two streaks below must be whole numbers.
    r.requiredWith("avg_per_week"_L1, c.avgPerWeek, finiteNumber);
    r.required("current_streak"_L1, c.currentStreak);
    r.required("best_streak"_L1, c.bestStreak);
    r.requiredWith("days"_L1, c.days, list<Day>);
    return std::move(r).finish(std::move(c));
}

QJsonObject AP::Consistency::toJson() const
{
    return {{u"weeks"_s, arrayOf(weeks)},
            {u"avg_per_week"_s, avgPerWeek},
            {u"current_streak"_s, currentStreak},
            {u"best_streak"_s, bestStreak},
            {u"days"_s, arrayOf(days)}};
}

Decoded<AP::Plateau> AP::Plateau::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Plateau p;
    r.required("id"_L1, p.id);
    r.required("name"_L1, p.name);
    r.requiredWith("best"_L1, p.best, finiteNumber);
    r.required("weeks"_L1, p.weeks);
    return std::move(r).finish(std::move(p));
}

QJsonObject AP::Plateau::toJson() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"best"_s, best}, {u"weeks"_s, weeks}};
}

Decoded<AP::Period> AP::Period::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Period p;
    r.required("sessions"_L1, p.sessions);
    r.requiredWith("volume"_L1, p.volume, finiteNumber);
    r.required("minutes"_L1, p.minutes);
    r.required("new_records"_L1, p.newRecords);
    return std::move(r).finish(std::move(p));
}

QJsonObject AP::Period::toJson() const
{
    return {{u"sessions"_s, sessions}, {u"volume"_s, volume}, {u"minutes"_s, minutes}, {u"new_records"_s, newRecords}};
}

Decoded<AP::Compare> AP::Compare::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Compare c;
    // Here current is an object holding a Period; in Strength the same key holds a number.
    r.requiredRecord("current"_L1, c.current);
    r.requiredRecord("previous"_L1, c.previous);
    return std::move(r).finish(std::move(c));
}

QJsonObject AP::Compare::toJson() const
{
    return {{u"current"_s, current.toJson()}, {u"previous"_s, previous.toJson()}};
}

Decoded<AP> AP::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    AP a;
    // The flag does not change what follows: a reply with has_data false must still carry all the
    // other keys, for instance as empty lists and zero counts.
    r.requiredWith("has_data"_L1, a.hasData, boolean);
    r.requiredWith("strength"_L1, a.strength, list<Strength>);
    r.requiredRecord("muscles"_L1, a.muscles);
    r.requiredRecord("consistency"_L1, a.consistency);
    r.requiredWith("plateaus"_L1, a.plateaus, list<Plateau>);
    r.requiredRecord("compare"_L1, a.compare);
    return std::move(r).finish(std::move(a));
}

QJsonObject AP::toJson() const
{
    // Written in full even when hasData is false, since fromJson would refuse a reply with a part
    // left out.
    return {{u"has_data"_s, hasData},
            {u"strength"_s, arrayOf(strength)},
            {u"muscles"_s, muscles.toJson()},
            {u"consistency"_s, consistency.toJson()},
            {u"plateaus"_s, arrayOf(plateaus)},
            {u"compare"_s, compare.toJson()}};
}

} // namespace ztl
