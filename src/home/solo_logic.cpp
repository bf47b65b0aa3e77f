/*
 * Turns workouts, weight records and calorie points into the series, tile texts, week lists and
 * chart bars of the solo home. Numbers and dates that arrive as text are parsed first, and a
 * record whose needed value can't be read is passed over instead of spoiling the rest. The series
 * run from oldest to newest with the current month or week last; the tiles and bar labels count
 * back from that end, so the order must hold. Functions that depend on the current day take it as
 * a parameter, and apart from a cache of date formats nothing changeable is kept between calls.
 */
#include "home/solo_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl::home {

namespace {

// Absent and unreadable text both come out as nullopt, so callers need a single check.
std::optional<double> numberOf(const std::optional<QString>& text)
{
    return text ? parseDecimalText(*text) : std::nullopt;
}

// A workout without a readable date has no day and so drops out of the monthly, weekly and per-day
// groupings.
std::optional<QDate> workoutDay(const Workout& w)
{
    return w.workoutDate ? Formatters::dayDate(*w.workoutDate) : std::nullopt;
}

// A fixed pattern under one locale, whatever the interface language.
QString formatIn(QDate date, const QString& pattern, const QString& locale)
{
    // Each pattern and locale pair is built once and kept for the run. Nothing is ever evicted, so
    // patterns should stay a small fixed set, and without a lock the cache belongs to one thread.
    static QHash<QString, std::shared_ptr<DisplayDateFormat>> formats;
    const QString key = pattern + u'|' + locale;
    auto it = formats.find(key);
    if (it == formats.end())
        it = formats.insert(key, std::make_shared<DisplayDateFormat>(DisplayDateFormat::FixedPattern{pattern}, locale));
    return (*it)->format(date);
}

// Every language code other than "en" falls back to Romanian.
QString interfaceLocale()
{
    return StringsStore::interfaceLanguageCode() == u"en"_s ? u"en_US"_s : u"ro_RO"_s;
}

QString arrow(bool up)
{
    return up ? u"↑ "_s : u"↓ "_s;
}

// A percentage as a whole number; "—" when it cannot be one.
QString wholePercent(double p)
{
    // The sign is dropped because the arrow in front of the number already tells the direction.
    const auto rounded = roundedInt64(std::abs(p));
    return rounded ? QString::number(*rounded) : u"—"_s;
}

QString finiteDecimal(double v)
{
    return std::isfinite(v) ? formatDecimal(v) : u"—"_s;
}

} // namespace

// Qt numbers Monday 1 to Sunday 7, so a Thursday moves back 3 days, a Sunday 6 and a Monday none.
QDate isoWeekStart(QDate day)
{
    return day.addDays(1 - day.dayOfWeek());
}

// Chart points win, in the order they came. The measurements serve only when no chart point yields
// a number, so the two sources are never mixed.
QList<double> weightSeries(const std::optional<ProgressData>& prog)
{
    QList<double> series;
    if (!prog)
        return series;
    for (const WeightPoint& p : prog->chartWeights.value_or(QList<WeightPoint>())) {
        if (const auto w = numberOf(p.w))
            series.append(*w);
    }
    if (!series.isEmpty())
        return series;
    QList<std::pair<QDateTime, double>> pairs;
    for (const WeightMeasurement& m : prog->weights.value_or(QList<WeightMeasurement>())) {
        const auto date = parseServerDate(m.measuredAt);
        const auto w = numberOf(m.weight);
        if (date && w)
            pairs.append({*date, *w});
    }
    // Callers read the last value as the current weight, so the measurements must be in time
    // order. The stable sort keeps equal times in the order received.
    std::ranges::stable_sort(pairs, {}, &std::pair<QDateTime, double>::first);
    for (const auto& p : pairs)
        series.append(p.second);
    return series;
}

// Gives n counts, the current month last: with n = 6 the first month is 5 back. Months without
// workouts stay in as 0, which keeps positions and months aligned.
QList<qint64> monthlyWorkoutCounts(const QList<Workout>& workouts, int n, QDate today)
{
    QList<qint64> counts;
    for (int i = 0; i < n; ++i) {
        // addMonths shortens the day where needed (31 March less one month is the last of
        // February), which is harmless as only year and month are compared.
        const QDate ref = today.addMonths(i - (n - 1));
        qint64 count = 0;
        for (const Workout& w : workouts) {
            const auto day = workoutDay(w);
            if (day && ref.isValid() && day->year() == ref.year() && day->month() == ref.month())
                ++count;
        }
        counts.append(count);
    }
    return counts;
}

// Gives n sums for Monday-based weeks, the current week last: with n = 12 the first starts 77 days
// before this Monday.
QList<double> weeklyVolume(const QList<Workout>& workouts, int n, QDate today)
{
    QList<double> sums;
    const QDate current = isoWeekStart(today);
    for (int k = n - 1; k >= 0; --k) {
        const QDate start = current.addDays(-7 * qint64(k));
        // The end is exclusive, so a workout on the next Monday counts in that week alone.
        const QDate end = start.addDays(7);
        double sum = 0;
        for (const Workout& w : workouts) {
            const auto day = workoutDay(w);
            const double v = w.volume.value_or(0);
            // One NaN or infinity would spoil the whole week's sum, so such volumes are left out.
            if (day && *day >= start && *day < end && std::isfinite(v))
                sum += v;
        }
        sums.append(sum);
    }
    return sums;
}

// Always six sums, the current week last, and all zero without a record.
QList<double> kcalWeeks(const std::optional<ProgressData>& prog, QDate today)
{
    QList<double> sums(6, 0.0);
    if (!prog)
        return sums;
    const QDate current = isoWeekStart(today);
    for (const KcalPoint& p : prog->chartKcal.value_or(QList<KcalPoint>())) {
        const auto kcal = numberOf(p.kcal);
        const auto day = Formatters::dayDate(p.d);
        if (!kcal || !day)
            continue;
        // Both ends are Mondays, so the difference is a whole number of weeks: 14 days is 2 weeks
        // back and lands in slot 5 - 2 = 3. Future weeks are negative and must be refused before
        // the index is formed, as must those over 5 weeks back.
        const qint64 days = isoWeekStart(*day).daysTo(current);
        if (days < 0 || days / 7 > 5)
            continue;
        sums[5 - days / 7] += *kcal;
    }
    return sums;
}

// Unlike weightSeries, this drops weights of zero or less and keeps the source measurement in each
// entry. Entries end up oldest first.
progress::MeasurementMetric soloWeightMetric(const QList<WeightMeasurement>& weights)
{
    progress::MeasurementMetric metric;
    metric.id = u"weight"_s;
    metric.name = localized(u"Greutate"_s);
    metric.unit = u"kg"_s;
    metric.lowerIsBetter = true;
    for (const WeightMeasurement& m : weights) {
        const auto value = numberOf(m.weight);
        if (!value || *value <= 0)
            continue;
        const auto date = parseServerDate(m.measuredAt);
        if (!date)
            continue;
        metric.entries.append({*date, *value, m, std::nullopt});
    }
    std::ranges::stable_sort(metric.entries, {}, &progress::MeasurementEntry::date);
    return metric;
}

// If the shifted month isn't a valid date, today's month is named instead.
QString monthAbbreviation(int offset, QDate today)
{
    QDate date = today.addMonths(offset);
    if (!date.isValid())
        date = today;
    return formatIn(date, u"LLL"_s, interfaceLocale()).toLower();
}

// Grouped the Romanian way in either interface language: 12345 becomes "12.345". A value with no
// 64-bit whole number gives "—".
QString formatInteger(double value)
{
    const auto whole = roundedInt64(value);
    if (!whole)
        return u"—"_s;
    return QLocale(QLocale::Romanian, QLocale::Romania).toString(*whole);
}

// Compares the last two weights: 79.5 after 80 shows "↓" with 0.5. The arrow carries the sign, so
// the size is printed without one. An empty series or a non-finite last weight gives a bare "—"
// with no unit.
KpiTexts weightTile(const QList<double>& weights)
{
    KpiTexts t;
    if (weights.isEmpty() || !std::isfinite(weights.last())) {
        t.value = u"—"_s;
        return t;
    }
    t.value = formatDecimal(weights.last());
    t.unit = u"kg"_s;
    if (weights.size() < 2 || !std::isfinite(weights[weights.size() - 2]))
        return t;
    const double d = weights.last() - weights[weights.size() - 2];
    // Differences under 0.05 kg count as unchanged, so 79.52 after 79.5 shows "→".
    if (std::abs(d) < 0.05)
        t.change = u"→ "_s + localized(u"la fel ca anterior"_s);
    else
        t.change = arrow(d > 0) + finiteDecimal(std::abs(d)) + u' ' + localized(u"față de anterior"_s);
    return t;
}

// Expects monthlyWorkoutCounts' order: the last count is matched with today's month name and the
// one before it with the previous month's. A single count gives no comparison.
KpiTexts workoutsTile(const QList<qint64>& monthly, QDate today)
{
    KpiTexts t;
    t.value = monthly.isEmpty() ? u"0"_s : QString::number(monthly.last());
    t.unit = monthAbbreviation(0, today);
    if (monthly.size() < 2)
        return t;
    const qint64 last = monthly.last();
    const qint64 prev = monthly[monthly.size() - 2];
    const QString previousMonth = monthAbbreviation(-1, today);
    if (last == prev) {
        t.change = u"→ ca în "_s + previousMonth;
        return t;
    }
    // The difference's size in unsigned arithmetic: exact for any two 64-bit counts.
    const quint64 size = last > prev ? quint64(last) - quint64(prev) : quint64(prev) - quint64(last);
    t.change = arrow(last > prev) + QString::number(size) + u" vs. "_s + previousMonth;
    return t;
}

// From 1000 kg the value is shown in tonnes with one decimal: 12340 / 100 rounds to 123 tenths,
// shown as 12.3.
KpiTexts volumeTile(const QList<double>& weeks)
{
    KpiTexts t;
    const double v = weeks.isEmpty() ? 0 : weeks.last();
    if (!std::isfinite(v)) {
        t.value = u"—"_s;
    } else if (v >= 1000) {
        const auto tenths = roundedInt64(v / 100);
        t.value = tenths ? formatDecimal(double(*tenths) / 10) : u"—"_s;
        t.unit = u"t"_s;
    } else {
        t.value = formatDecimal(v);
        t.unit = u"kg"_s;
    }
    // Reached without a unit only when the sum wasn't finite; the "—" still gets "kg".
    if (!t.unit)
        t.unit = u"kg"_s;
    if (weeks.size() < 2)
        return t;
    const double prev = weeks[weeks.size() - 2];
    // Written as a negation so that NaN is refused along with zero and negative values, none of
    // which can be a base for a percentage.
    if (!(prev > 0))
        return t;
    // 1500 after 1200 is 1.25 - 1, so 25%. Changes under 1% are told as equal.
    const double p = (v / prev - 1) * 100;
    if (!std::isfinite(p))
        return t;
    if (std::abs(p) < 1)
        t.change = u"→ "_s + localized(u"ca săpt. trecută"_s);
    else
        t.change = arrow(p > 0) + wholePercent(p) + u"% "_s + localized(u"vs. săpt. trecută"_s);
    return t;
}

KpiTexts kcalTile(const QList<double>& weeks)
{
    KpiTexts t;
    t.value = formatInteger(weeks.isEmpty() ? 0 : weeks.last());
    t.unit = u"kcal"_s;
    if (weeks.size() < 2)
        return t;
    const double last = weeks.last();
    const double prev = weeks[weeks.size() - 2];
    if (!std::isfinite(last) || !std::isfinite(prev))
        return t;
    // The threshold here is 1 kcal, not 1% as in volumeTile.
    if (std::abs(last - prev) < 1) {
        t.change = u"→ ca săpt. trecută"_s;
        return t;
    }
    // After a week of 0 there is no ratio to form, so the defaults stand and the tile shows "↑
    // 100%".
    double p = 100;
    bool up = true;
    if (prev > 0) {
        p = (last - prev) / prev * 100;
        up = p > 0;
    }
    t.change = arrow(up) + wholePercent(p) + u"% "_s + localized(u"vs. săpt. trecută"_s);
    return t;
}

QDate weekStart(QDate today, int weekOffset)
{
    // An offset of -1 is last week. The multiplication is done in 64 bits so that a large offset
    // can't overflow int.
    return isoWeekStart(today).addDays(7 * qint64(weekOffset));
}

// Slot 0 is `start` itself, so slots match Monday to Sunday only when `start` comes from
// weekStart. Workouts outside the seven days are ignored, and within a day the highest id comes
// first.
std::array<QList<Workout>, 7> workoutsByDay(const QList<Workout>& completed, QDate start)
{
    std::array<QList<Workout>, 7> days;
    for (const Workout& w : completed) {
        const auto day = workoutDay(w);
        if (!day)
            continue;
        const qint64 index = start.daysTo(*day);
        if (index >= 0 && index <= 6)
            days[index].append(w);
    }
    for (auto& list : days)
        std::ranges::stable_sort(list, std::greater<>(), &Workout::id);
    return days;
}

// Only the current week contains today, so other offsets give none. Monday is 0, a Wednesday 2.
std::optional<int> todayIndex(QDate today, int weekOffset)
{
    if (weekOffset != 0)
        return std::nullopt;
    return int(isoWeekStart(today).daysTo(today));
}

// A choice by the user stands even if that day has no workouts. Until then the latest day of the
// week that has some is used, and none in an empty week.
std::optional<int> dayInEffect(const WeekView& view, const std::array<QList<Workout>, 7>& days)
{
    if (view.userPicked)
        return view.selectedDay;
    for (int i = 6; i >= 0; --i) {
        if (!days[i].isEmpty())
            return i;
    }
    return std::nullopt;
}

// The two nearest weeks are named from the offset alone, so `start` and `weekOffset` must describe
// the same week. Other weeks show their first and last day, 6 days apart.
QString weekTitle(QDate start, int weekOffset)
{
    if (weekOffset == 0)
        return localized(u"Săptămâna asta"_s);
    if (weekOffset == -1)
        return localized(u"Săptămâna trecută"_s);
    return formatIn(start, u"d MMM"_s, u"ro_RO"_s) + u" – "_s + formatIn(start.addDays(6), u"d MMM"_s, u"ro_RO"_s);
}

QString weekSummary(qsizetype count)
{
    if (count == 0)
        return localized(u"Niciun antrenament în această săptămână."_s);
    if (count == 1)
        return localized(u"1 antrenament finalizat"_s);
    // The pattern's %lld expects a 64-bit argument, hence the conversion.
    return StringsStore::text(u"%lld antrenamente finalizate"_s, {qint64(count)});
}

// Joins muscle groups, volume and duration with " · ", leaving out the parts that are absent or
// not positive. The date stands in only when all three are missing.
QString weekWorkoutSubtitle(const Workout& w)
{
    QStringList parts;
    if (w.workedGroups && !w.workedGroups->isEmpty()) {
        QStringList labels;
        // Empty pieces are skipped, so a doubled or trailing comma adds no blank label.
        for (const QString& piece : w.workedGroups->split(u',', Qt::SkipEmptyParts))
            labels.append(muscleGroupName(piece.trimmed()));
        parts.append(labels.join(u", "_s));
    }
    if (w.volume && *w.volume > 0)
        parts.append(finiteDecimal(*w.volume) + u" kg"_s);
    if (w.totalSeconds && *w.totalSeconds > 0)
        parts.append(formatDuration(w.totalSeconds));
    if (parts.isEmpty())
        return displayDate(w.workoutDate);
    return parts.join(u" · "_s);
}

QString dayLetter(int index)
{
    static const QStringList letters{u"L"_s, u"M"_s, u"M"_s, u"J"_s, u"V"_s, u"S"_s, u"D"_s};
    // value() returns an empty string for an index outside 0 to 6, where operator[] would be
    // undefined.
    return letters.value(index);
}

// The weekday is formatted apart from the date so that only it is capitalised; the month keeps its
// locale's case. English puts the month before the day.
QString dayName(QDate day)
{
    return capitalizedWords(formatIn(day, u"EEEE"_s, interfaceLocale())) + u", "_s
        + formatIn(day, StringsStore::interfaceLanguageCode() == u"en"_s ? u"MMMM d"_s : u"d MMMM"_s, interfaceLocale());
}

QString volumeText(double kg)
{
    if (!std::isfinite(kg))
        return u"—"_s;
    if (kg < 1000)
        return formatDecimal(kg) + u" kg"_s;
    // Rounded to tenths of a tonne before formatting: 1234 kg gives 12 tenths, shown as 1.2 t.
    const auto tenths = roundedInt64(kg / 100);
    return tenths ? formatDecimal(double(*tenths) / 10) + u" t"_s : u"—"_s;
}

QString kcalText(double kcal)
{
    const QString number = formatInteger(kcal);
    return number + u" kcal"_s;
}

namespace {

// The last value must belong to the current week, as labels are counted back from there: of 12
// values the first gets the Monday 77 days ago.
QList<WeekBar> labelled(const QList<double>& values, QDate today)
{
    QList<WeekBar> bars;
    const QDate current = isoWeekStart(today);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QDate start = current.addDays(-7 * (values.size() - 1 - i));
        bars.append({formatIn(start, u"d MMM"_s, u"ro_RO"_s), values[i]});
    }
    return bars;
}

} // namespace

QList<WeekBar> volumeWeekBars(const QList<Workout>& history, QDate today)
{
    return labelled(weeklyVolume(history, 12, today), today);
}

QList<Workout> volumeWorkouts(const QList<Workout>& history)
{
    QList<Workout> out;
    for (const Workout& w : history) {
        if (w.volume && *w.volume > 0)
            out.append(w);
    }
    // The workouts list's newest-first order: the date text, then the id.
    std::ranges::sort(out, [](const Workout& a, const Workout& b) {
        // Dates are compared as text, which is chronological only for a year-first format. A
        // missing date counts as empty text and so ends up last.
        const QString da = a.workoutDate.value_or(QString());
        const QString db = b.workoutDate.value_or(QString());
        if (const int c = da.compare(db); c != 0)
            return c > 0;
        return a.id > b.id;
    });
    return out;
}

// Points of the same day aren't merged; they stay separate, in the order received.
QList<DayPoint> kcalDayPoints(const QList<KcalPoint>& points)
{
    QList<DayPoint> out;
    for (const KcalPoint& p : points) {
        const auto kcal = numberOf(p.kcal);
        if (!kcal || *kcal <= 0)
            continue;
        const auto day = Formatters::dayDate(p.d);
        if (!day)
            continue;
        out.append({*day, *kcal});
    }
    std::ranges::stable_sort(out, {}, &DayPoint::date);
    return out;
}

QList<WeekBar> kcalWeekBars(const QList<DayPoint>& points, QDate today)
{
    QList<double> totals(12, 0.0);
    const QDate current = isoWeekStart(today);
    for (const DayPoint& p : points) {
        const qint64 days = isoWeekStart(p.date).daysTo(current);
        if (days < 0 || days / 7 > 11)
            continue;
        // Same scheme as kcalWeeks with twelve slots: a point from 2 weeks back goes to slot 11 -
        // 2 = 9.
        totals[11 - days / 7] += p.kcal;
    }
    return labelled(totals, today);
}

// Compares the last two bars: 900 after 1200 gives "↓ 25" plus the text. There is no band for
// "unchanged" as in the tiles, so equal weeks read "↑ 0". Without a positive, finite earlier week
// there is no text.
std::optional<QString> thisWeekChange(const QList<WeekBar>& bars)
{
    if (bars.size() < 2)
        return std::nullopt;
    const double last = bars.last().value;
    const double prev = bars[bars.size() - 2].value;
    if (!(prev > 0) || !std::isfinite(prev))
        return std::nullopt;
    const double p = (last / prev - 1) * 100;
    const auto rounded = roundedInt64(std::abs(p));
    if (!rounded)
        return std::nullopt;
    return arrow(p >= 0) + QString::number(*rounded) + localized(u"% față de săptămâna trecută"_s);
}

// Never below 1, so bars divided by it can't divide by zero when every week is empty. Non-finite
// values don't stretch the scale.
double barScale(const QList<WeekBar>& bars)
{
    double top = 1;
    for (const WeekBar& b : bars) {
        if (std::isfinite(b.value))
            top = std::max(top, b.value);
    }
    return top;
}

// Every word is capitalised, the month too, and the text is Romanian whatever the interface
// language.
QString dayTitle(QDate date)
{
    return capitalizedWords(formatIn(date, u"EEEE, d MMMM"_s, u"ro_RO"_s));
}

QString dayDate(QDate date)
{
    return formatIn(date, u"d MMM yyyy"_s, u"ro_RO"_s);
}

// Case doesn't matter. The names must match those heroFocusPoint compares with, or the picture
// gets the default focus.
QString heroImageName(const std::optional<QString>& gender)
{
    const QString g = gender.value_or(QString()).toUpper();
    if (g == u"MALE"_s)
        return u"hero_male"_s;
    if (g == u"FEMALE"_s)
        return u"hero_female"_s;
    return u"hero_gym"_s;
}

// The focus is given as fractions of the picture's width and height, from its top left corner.
QPointF heroFocusPoint(const QString& name)
{
    if (name == u"hero_male"_s)
        return {0.62, 0.28};
    if (name == u"hero_female"_s)
        return {0.55, 0.25};
    return {0.62, 0.5};
}

// Scales the picture to cover the banner and brings the focus as near the centre as it can without
// baring an edge. An 800 x 800 picture in a 400 x 200 banner is scaled by 0.5 to 400 x 400; a
// focus of 0.28 down gives y = 100 - 112 = -12.
QRectF heroImageFrame(QSizeF image, QPointF focus, QSizeF banner)
{
    // Stands in for a missing size, which would otherwise be divided by below.
    if (image.isEmpty())
        image = QSizeF(1, 1);
    const double w = banner.width();
    const double h = banner.height();
    const double scale = std::max(w / image.width(), h / image.height());
    const double dw = image.width() * scale;
    const double dh = image.height() * scale;
    // The offset is held between w - dw, where the far edges meet, and 0, where the near edges do.
    const double x = std::min(std::max(w - dw, w / 2 - focus.x() * dw), 0.0);
    const double y = std::min(std::max(h - dh, h / 2 - focus.y() * dh), 0.0);
    return {x, y, dw, dh};
}

QString soloGreetingSubtitle(QDate today)
{
    QString date = formatIn(today, u"EEEE, d MMMM"_s, interfaceLocale());
    // Only the first letter is raised, unlike dayTitle. The check is needed because indexing an
    // empty string isn't allowed.
    if (!date.isEmpty())
        date[0] = date[0].toUpper();
    return date + u" · "_s + localized(u"ce facem azi?"_s);
}

} // namespace ztl::home
