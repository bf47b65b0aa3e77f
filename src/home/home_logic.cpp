/*
 * Turns dashboard and progress data into the texts, numbers and choices that the home shows. The
 * functions keep no state and don't change their input, so they can be called in any order.
 * Missing or unreadable input doesn't stop them: it ends as a dash, a zero, an empty list or a
 * default title. Numbers are checked for being finite before they are formatted or clamped.
 */
#include "home/home_logic.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl::home {

namespace {

QString decimalOrDash(double v)
{
    return std::isfinite(v) ? formatDecimal(v) : u"—"_s;
}

} // namespace

QString plannedWhen(const Workout& w)
{
    // A time is cut to its first five characters, so 18:30:00 shows as 18:30. A shorter one is
    // left out and the date stands alone.
    QString text = displayDate(w.workoutDate);
    if (w.workoutTime && w.workoutTime->size() >= 5)
        text += u" · "_s + w.workoutTime->left(5);
    return text;
}

QString workoutTitle(const Workout& w)
{
    return w.title && !w.title->isEmpty() ? *w.title : localized(u"Antrenament"_s);
}

QString greeting(const QString& firstName)
{
    return localized(u"Bun venit, "_s) + firstName + u'!';
}

// True when the workout is neither the active one nor in either list. A list that is absent counts
// as not naming it, so a response with no active workout and no lists gives true.
bool freeWorkoutGone(const DashboardResponse& data, qint64 workoutID)
{
    const auto named = [workoutID](const std::optional<QList<Workout>>& list) {
        return list && std::any_of(list->begin(), list->end(), [workoutID](const Workout& w) { return w.id == workoutID; });
    };
    if (data.activeWorkout && data.activeWorkout->id == workoutID)
        return false;
    return !named(data.inProgress) && !named(data.completed);
}

WorkoutCardKind workoutCardKind(const std::optional<DashboardResponse>& data)
{
    // The order decides: an active workout wins over a plan when the response holds both.
    if (data && data->activeWorkout)
        return WorkoutCardKind::Active;
    if (data && data->plan)
        return WorkoutCardKind::Planned;
    return WorkoutCardKind::Empty;
}

SetProgress setProgress(const ActiveProgress& progress)
{
    SetProgress p;
    // A count below zero is none done: the texts and the bar then agree.
    p.done = std::max<qint64>(0, progress.done.value_or(0));
    // A total that is absent or below 2 becomes 1, which also keeps the divisions below from
    // dividing by zero.
    p.total = progress.total && *progress.total >= 2 ? *progress.total : 1;
    p.countText = QString::number(p.done) + u" / "_s + QString::number(p.total) + u' ' + localized(u"serii"_s);
    const double percent = double(p.done) / double(p.total) * 100;
    const auto whole = truncatedInt64(percent);
    p.percentText = whole ? QString::number(*whole) + u'%' : u"—"_s;
    // Only the fraction is held to 0..1. With 3 done and no total the count starts with 3 / 1,
    // while the fraction stays at 1.
    p.fraction = std::clamp(double(p.done) / double(p.total), 0.0, 1.0);
    return p;
}

WeightSummary weightSummary(const QList<double>& series, const std::optional<DashboardStats>& stats)
{
    WeightSummary s{u"—"_s, u"→"_s, u"—"_s, u"—"_s};
    // Without a series only the current weight can be filled in, from the stats; the other fields
    // keep their placeholders.
    if (series.isEmpty()) {
        if (stats && stats->weight && std::isfinite(*stats->weight))
            s.current = formatDecimal(*stats->weight) + u" kg"_s;
        return s;
    }
    const double current = series.last();
    QString change;
    if (series.size() >= 2) {
        // The change compares the last two entries only. For 82, 80.5, 81 the trend is up by 0.5,
        // though the series as a whole fell; the minimum is 80.5 and the maximum 82.
        const double d = current - series[series.size() - 2];
        // False for equal values and for a NaN difference alike, so both keep the level arrow and
        // add no change text.
        if (d > 0 || d < 0) {
            s.trend = d > 0 ? u"↑"_s : u"↓"_s;
            // The sign is written by hand, so the number goes in as its absolute value.
            change = u' ' + QString(d > 0 ? u"+"_s : u"−"_s) + decimalOrDash(std::abs(d)) + u" kg"_s;
        }
    }
    s.current = decimalOrDash(current) + u" kg"_s + change;
    // Non-finite values take no part in the extremes.
    std::optional<double> lo, hi;
    for (double v : series) {
        if (!std::isfinite(v))
            continue;
        lo = lo ? std::min(*lo, v) : v;
        hi = hi ? std::max(*hi, v) : v;
    }
    if (lo)
        s.minimum = formatDecimal(*lo) + u" kg"_s;
    if (hi)
        s.maximum = formatDecimal(*hi) + u" kg"_s;
    return s;
}

QString monthDifferenceText(qint64 thisMonth, qint64 lastMonth)
{
    if (thisMonth == lastMonth)
        return u"→"_s;
    // The size of the difference in unsigned arithmetic, exact for any two counts.
    const bool up = thisMonth > lastMonth;
    // Signed subtraction could overflow for counts far apart. Unsigned wraps round to the right
    // size: 5 against -3 gives 8.
    const quint64 size = up ? quint64(thisMonth) - quint64(lastMonth) : quint64(lastMonth) - quint64(thisMonth);
    return up ? u"↑ +"_s + QString::number(size) : u"↓ -"_s + QString::number(size);
}

MonthVolume monthVolume(const std::optional<ProgressData>& prog, QDate today)
{
    MonthVolume m;
    if (!prog || !prog->chartVolume)
        return m;
    // QDate writes the proleptic Gregorian month in ASCII digits.
    const QString key = today.toString(u"yyyy-MM"_s);
    for (const VolumePoint& p : *prog->chartVolume) {
        const auto v = p.vol ? parseDecimalText(*p.vol) : std::nullopt;
        if (!v)
            continue;
        // Set before the month is tested, so a zero sum with anyPoint true means that there are
        // readable points but they add nothing for this month.
        m.anyPoint = true;
        if (p.d.startsWith(key))
            m.sum += *v;
    }
    return m;
}

// Points without a readable value are skipped, so an index in the result need not match the one in
// chartFat.
QList<double> fatValues(const std::optional<ProgressData>& prog)
{
    QList<double> values;
    if (!prog || !prog->chartFat)
        return values;
    for (const FatPoint& p : *prog->chartFat) {
        if (const auto f = p.f ? parseDecimalText(*p.f) : std::nullopt)
            values.append(*f);
    }
    return values;
}

GoalTexts goalTexts(const DashboardGoal& goal)
{
    GoalTexts g;
    const QString unit = goal.unit.value_or(QString());
    g.title = goal.title ? *goal.title : localized(u"Obiectiv"_s);
    g.current = goal.currentValue.value_or(u"—"_s) + u' ' + unit;
    g.target = goal.targetValue.value_or(u"—"_s) + u' ' + unit;
    const double percent = goal.progressPercent();
    // The finite test comes first because clamp would let a NaN through. A percent of 130 becomes
    // 100 and -5 becomes 0, and the text is made from this clamped value.
    g.percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    g.percentText = QString::number(truncatedInt64(g.percent).value_or(0)) + u'%';
    // Without a finite remainder the field keeps its default.
    if (const auto left = goal.remaining(); left && std::isfinite(*left))
        g.remaining = formatDecimal(*left) + u' ' + unit;
    return g;
}

} // namespace ztl::home
