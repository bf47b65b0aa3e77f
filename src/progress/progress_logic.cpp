/*
 * Turns progress data into what the screens show: chart series, growth and record lists, colours
 * and finished texts. Days go through DayReader and decimal texts through readDecimal(), and the
 * history leaves out points where either fails. historyByExercise() sorts each exercise by time,
 * and growthItems() depends on that order when it compares first and last values. recordGroups()
 * sorts the records before topRecordGroups() cuts them to a short list. DayReader remembers days
 * and the last zone offset, so each thread needs a reader of its own.
 */
#include "progress/progress_logic.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "ui/accessible_parts.h"

#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <future>
#include <vector>

using namespace Qt::StringLiterals;

namespace ztl::progress {

namespace {

// The real minus sign, not the hyphen on the keyboard. signedText() puts it before negative
// amounts.
constexpr QChar kMinus = QChar(0x2212);
// Shown wherever a figure is missing or cannot be worked out.
const QString kDash = u"—"_s;

// Used for sorting only: a missing or unreadable weight counts as 0 and so comes after all
// positive ones.
double recordWeightOrZero(const PersonalRecord& r)
{
    return readDecimal(r.maxW).value_or(0);
}

// Neutral where the value has no text (see signedText).
ThemeColor signColor(double v)
{
    if (!std::isfinite(v))
        return ThemeColor::TextSecondary;
    return v > 0 ? ThemeColor::Success : v < 0 ? ThemeColor::Danger : ThemeColor::TextSecondary;
}

} // namespace

QList<Period> allPeriods()
{
    return {Period::W4, Period::M3, Period::M6, Period::Y1, Period::All};
}

QString periodRawValue(Period period)
{
    // There is no default case, so the compiler can warn when a new period is added without a
    // text.
    switch (period) {
    case Period::W4: return u"4 săpt."_s;
    case Period::M3: return u"3 luni"_s;
    case Period::M6: return u"6 luni"_s;
    case Period::Y1: return u"1 an"_s;
    case Period::All: break;
    }
    return u"Tot"_s;
}

// No value means no limit, and the callers then keep all dates.
std::optional<int> periodDays(Period period)
{
    switch (period) {
    case Period::W4: return 28;
    case Period::M3: return 91;
    case Period::M6: return 182;
    case Period::Y1: return 365;
    case Period::All: break;
    }
    return std::nullopt;
}

// The cut-off itself is inside. On 29 March at 10:00, four weeks reach back to 1 March at 10:00,
// so a point at midnight on 1 March is already out.
bool insidePeriod(const QDateTime& date, Period period, const QDateTime& now)
{
    const auto days = periodDays(period);
    if (!days)
        return true;
    // Calendar days back from now keep its time of day, across a daylight-saving change too.
    const QDateTime cutoff = now.addDays(-*days);
    return !cutoff.isValid() || date >= cutoff;
}

QList<ChartPoint> inPeriod(const QList<ChartPoint>& points, Period period, const QDateTime& now)
{
    const auto days = periodDays(period);
    // A period without days leaves the cut-off invalid, so the next test covers both that case and
    // a date that cannot be worked out.
    const QDateTime cutoff = days ? now.addDays(-*days) : QDateTime();
    if (!cutoff.isValid())
        return points;
    // One cut-off for the whole list, compared as instants.
    const qint64 from = cutoff.toMSecsSinceEpoch();
    QList<ChartPoint> out;
    out.reserve(points.size());
    for (const ChartPoint& p : points) {
        if (p.at >= from)
            out.append(p);
    }
    return out;
}

// localtime_r() is not required to read the zone settings itself, so they are loaded here once for
// each reader.
DayReader::DayReader()
{
    // The zone rules as they are now (TZ may have changed since the last read).
    tzset();
}

// Each distinct text is read once. A failed read is stored as well, so a bad date that repeats
// does not go through the parsers again.
std::optional<DayReader::Day> DayReader::operator()(const QString& text)
{
    auto it = m_days.constFind(text);
    if (it == m_days.cend())
        it = m_days.insert(text, read(text));
    return *it;
}

// Finds local midnight by guessing the zone's offset and checking the guess with localtime_r().
// Anything this quick way cannot settle goes to Formatters::day() at the end.
std::optional<DayReader::Day> DayReader::read(const QString& text)
{
    const auto date = Formatters::dayDate(text);
    if (!date)
        return std::nullopt;
    // Only the years 1971 to 2099 take the quick way.
    if (date->year() > 1970 && date->year() < 2100) {
        const time_t utcMidnight = time_t(QDateTime(*date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
        const auto offsetAt = [](time_t t, tm& parts) { return localtime_r(&t, &parts) ? parts.tm_gmtoff : LONG_MIN; };
        // The offset of the day before is nearly always right; else the one found at the guess.
        long guess = m_offset;
        // Two hours east of UTC with a guess of 0, the first try lands on 02:00 local time and the
        // offset found, 7200, becomes the guess. The second try lands on 22:00 UTC of the day
        // before, which is local midnight. If that fails too, the loop ends and the fallback takes
        // over.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const time_t t = utcMidnight - guess;
            tm parts{};
            const long offset = offsetAt(t, parts);
            // LONG_MIN marks a failed localtime_r() call, so `parts` must not be used.
            if (offset == LONG_MIN)
                break;
            const bool midnight = parts.tm_hour == 0 && parts.tm_min == 0 && parts.tm_sec == 0
                               && parts.tm_mday == date->day() && parts.tm_mon + 1 == date->month()
                               && parts.tm_year + 1900 == date->year();
            if (!midnight) {
                guess = offset;
                continue;
            }
            tm around{};
            // The offset has to be the same an hour before and after. Near a clock change midnight
            // may be missing or come twice, and the check above cannot tell.
            if (offsetAt(t - 3600, around) != offset || offsetAt(t + 3600, around) != offset)
                break; // a clock change next to midnight: Formatters::day decides
            // Kept as the first guess for the next day, which spares the second try as long as the
            // offset stays the same.
            m_offset = offset;
            return Day{QDateTime(*date, QTime(0, 0), Qt::OffsetFromUTC, int(offset)), qint64(t) * 1000};
        }
    }
    const auto start = Formatters::day(text);
    if (!start)
        return std::nullopt;
    return Day{*start, start->toMSecsSinceEpoch()};
}

// A missing text and an unreadable one give the same empty result, so callers need one check.
std::optional<double> readDecimal(const std::optional<QString>& text)
{
    return text ? parseDecimalText(*text) : std::nullopt;
}

YDomain chartYDomain(const QList<ChartPoint>& points)
{
    if (points.isEmpty())
        return {0, 2};
    const auto [lo, hi] = std::minmax_element(points.cbegin(), points.cend(),
                                              [](const ChartPoint& a, const ChartPoint& b) { return a.value < b.value; });
    const double min = lo->value, max = hi->value;
    // Values near the double's limits: their spread or the pad would overflow to infinity.
    const auto bounded = [](double v) { return std::clamp(v, -DBL_MAX, DBL_MAX); };
    // All values are equal, so the spread gives no height. The pad is a tenth of the value but at
    // least 1: 80 gives 72 to 88, and 5 gives 4 to 6.
    if (min == max) {
        const double pad = std::max(1.0, 0.1 * std::abs(max));
        return {bounded(max - pad), bounded(max + pad)};
    }
    const double spread = max - min;
    // Adds 15 percent of the spread on both sides, at least 0.5: 70 to 80 becomes 68.5 to 81.5.
    // When the spread itself overflows, each limit is scaled before subtracting, which keeps the
    // pad finite.
    const double pad = std::max(0.5, std::isfinite(spread) ? 0.15 * spread : 0.15 * max - 0.15 * min);
    return {bounded(min - pad), bounded(max + pad)};
}

double pointOpacity(qsizetype count)
{
    return count <= 40 ? 1.0 : 0.4;
}

QString annotationText(double value, const QString& unit)
{
    return unit.isEmpty() ? formatDecimal(value) : formatDecimal(value) + u' ' + unit;
}

// Puts a chart into words for a screen reader: the last point as the name, the range and trend as
// the description. The points must be in time order, since the last one is read as the latest.
ChartReading chartReading(const QList<ChartPoint>& points, const QString& unit, const QLocale& locale)
{
    if (points.isEmpty())
        return {};
    const auto text = [&unit](double v) { return annotationText(v, unit); };
    const ChartPoint& last = points.last();
    ChartReading r;
    r.name = StringsStore::text(u"Ultima valoare %@, pe %@"_s, {text(last.value), locale.toString(last.date.date(), u"d MMM"_s)});
    if (points.size() < 2)
        return r;
    const auto [lowest, highest] = std::ranges::minmax(points, {}, &ChartPoint::value);
    QList<double> values;
    values.reserve(points.size());
    for (const ChartPoint& p : points)
        values.append(p.value);
    // When all values are equal there is no range to tell and only the trend text is given.
    if (lowest.value < highest.value)
        r.description = StringsStore::text(u"Între %@ și %@"_s, {text(lowest.value), text(highest.value)}) + u". "_s;
    r.description += trendText(values, text);
    return r;
}

// Whole numbers lose their decimals, so 80.0 reads "80".
QString formatWeight(double value)
{
    if (const auto whole = wholeInt64(value))
        return QString::number(*whole);
    return shortestDoubleText(value);
}

// An unreadable text is shown as it came and not replaced by the dash, which stands for a missing
// one.
QString formatRecordWeight(const std::optional<QString>& text)
{
    if (!text)
        return kDash;
    if (const auto v = parseDecimalText(*text))
        return formatWeight(*v);
    return *text;
}

QString signedText(double value, QString (*magnitude)(double), QStringView unit)
{
    // A difference of values near the double's limits overflows: it has no text to show.
    if (!std::isfinite(value))
        return kDash;
    // The sign comes from the value and the digits from its absolute value, so `magnitude` cannot
    // add a second minus. Zero counts as positive and gets a plus.
    return (value >= 0 ? QString(u'+') : QString(kMinus)) + magnitude(std::abs(value)) + unit;
}

TabSeries tabSeries(const std::optional<ProgressData>& data, Period period, const QDateTime& now)
{
    DayReader days;
    return tabSeries(data, period, now, days);
}

// The reader is shared by the four series, so a day found in several charts is read once. A caller
// that keeps its reader saves the work on later calls too.
TabSeries tabSeries(const std::optional<ProgressData>& data, Period period, const QDateTime& now, DayReader& days)
{
    if (!data)
        return {};
    // Weight, volume, calories, body fat: the same order as the chart numbers 0 to 3 in
    // chartTitle() and chartEmptyTexts().
    return {inPeriod(seriesPoints(data->chartWeights, &WeightPoint::w, days), period, now),
            inPeriod(seriesPoints(data->chartVolume, &VolumePoint::vol, days), period, now),
            inPeriod(seriesPoints(data->chartKcal, &KcalPoint::kcal, days), period, now),
            inPeriod(seriesPoints(data->chartFat, &FatPoint::f, days), period, now)};
}

QString recordCountText(const std::optional<ProgressData>& data)
{
    if (!data || !data->prs || data->prs->isEmpty())
        return kDash;
    return QString::number(data->prs->size());
}

QString weightChangeText(const QList<ChartPoint>& points)
{
    if (points.size() < 2 || points.first().value <= 0)
        return kDash;
    const double first = points.first().value;
    // From 80 to 76 is -4 / 80 * 100 = -5 percent. The test above keeps a first value of zero or
    // less out of the division.
    return signedText((points.last().value - first) / first * 100.0, formatDecimal, u"%");
}

QString measurementCountText(const std::optional<ProgressData>& data)
{
    const qsizetype n = data ? (data->weights ? data->weights->size() : 0)
                                   + (data->bodyMeasurements ? data->bodyMeasurements->size() : 0)
                             : 0;
    return n < 1 ? kDash : QString::number(n);
}

QString kcalTotalText(const QList<ChartPoint>& points)
{
    double sum = 0;
    for (const ChartPoint& p : points)
        sum += p.value;
    // Written as a negation so that NaN, which fails every comparison, gets the dash as well.
    if (!(sum > 0))
        return kDash;
    // std::round rounds halves away from zero.
    const auto rounded = wholeInt64(std::round(sum));
    if (!rounded)
        return kDash;
    // Grouped the Romanian way whatever the interface language, so 12345 reads "12.345".
    return QLocale(QLocale::Romanian, QLocale::Romania).toString(*rounded);
}

ThemeColor weightTrendColor(const QList<ChartPoint>& points)
{
    if (points.size() < 2)
        return ThemeColor::Accent;
    const double f = points.first().value, l = points.last().value;
    if (f <= 0 || f == l)
        return ThemeColor::Accent;
    // Losing weight is the good direction here, the reverse of signColor(), where a rise is good.
    return f > l ? ThemeColor::Success : ThemeColor::Danger;
}

QString chartTitle(int chart)
{
    switch (chart) {
    case 0: return localized(u"Greutate (kg)"_s);
    case 1: return localized(u"Volum antrenamente (kg)"_s);
    case 2: return localized(u"Calorii arse pe antrenamente (kcal)"_s);
    default: return localized(u"Grăsime corporală (%)"_s);
    }
}

EmptyTexts chartEmptyTexts(int chart, bool healthStore)
{
    switch (chart) {
    case 0:
        return {u"scalemass"_s, localized(u"Fără măsurători"_s),
                localized(u"Antrenorul tău poate adăuga măsurători de greutate de pe site."_s)};
    case 1:
        return {u"chart.bar"_s, localized(u"Fără antrenamente finalizate"_s),
                localized(u"Volumul apare după ce finalizezi sesiuni de antrenament."_s)};
    case 2:
        // Without a health store nothing is sent to it: the text leaves that out.
        return {u"flame"_s, localized(u"Fără antrenamente finalizate"_s),
                healthStore ? localized(u"Caloriile apar după sesiuni de ≥ 5 minute — aceeași estimare pe care o trimitem în Apple Health."_s)
                            : localized(u"Caloriile apar după sesiuni de ≥ 5 minute."_s)};
    default:
        return {u"figure.stand"_s, localized(u"Fără măsurători"_s), localized(u"Nu există înregistrări de grăsime corporală."_s)};
    }
}

namespace {

// Adds the points from `from` up to but not including `to`, skipping those without a readable day
// or weight. The reader is local because slices run at the same time and its cache has no lock.
void appendHistory(HistoryByExercise& out, const QList<ExerciseHistoryPoint>& points, qsizetype from, qsizetype to)
{
    DayReader days;
    for (qsizetype i = from; i < to; ++i) {
        const ExerciseHistoryPoint& h = points.at(i);
        const auto day = days(h.date);
        const auto weight = readDecimal(h.maxWeight);
        if (day && weight)
            out[h.exerciseID].append(ChartPoint{day->start, *weight, day->at});
    }
}

} // namespace

HistoryByExercise historyByExercise(const std::optional<ProgressData>& data)
{
    HistoryByExercise out;
    if (!data || !data->exerciseHistory)
        return out;
    const QList<ExerciseHistoryPoint>& points = *data->exerciseHistory;
    // Years of history are grouped in slices on threads of their own, joined in the order sent.
    constexpr qsizetype kSlice = 4096;
    // One slice for each full 4096 points, at most 8. Below 8192 points this gives 0 or 1 and all
    // work stays on the calling thread.
    const qsizetype slices = std::min<qsizetype>(8, points.size() / kSlice);
    if (slices < 2) {
        appendHistory(out, points, 0, points.size());
    } else {
        std::vector<std::future<HistoryByExercise>> rest;
        for (qsizetype k = 1; k < slices; ++k) {
            // Each slice ends where the next begins: 10000 points in 2 slices split at 5000.
            // `points` is captured by reference, which holds because the futures from std::async
            // wait for their threads before this function can leave.
            rest.push_back(std::async(std::launch::async, [&points, from = points.size() * k / slices,
                                                           to = points.size() * (k + 1) / slices] {
                HistoryByExercise part;
                appendHistory(part, points, from, to);
                return part;
            }));
        }
        appendHistory(out, points, 0, points.size() / slices);
        // Collected in slice order and not as they finish, so each exercise has its points in the
        // same order as without threads.
        for (auto& slice : rest) {
            const HistoryByExercise part = slice.get();
            for (auto it = part.cbegin(); it != part.cend(); ++it)
                out[it.key()].append(it.value());
        }
    }
    for (QList<ChartPoint>& list : out) {
        // Stable, so points at the same instant stay in the order sent.
        std::stable_sort(list.begin(), list.end(), [](const ChartPoint& a, const ChartPoint& b) { return a.at < b.at; });
    }
    return out;
}

QHash<qint64, LibraryExercise> exerciseByID(const QList<LibraryExercise>& library)
{
    QHash<qint64, LibraryExercise> out;
    out.reserve(library.size());
    for (const LibraryExercise& e : library)
        out.insert(e.id, e); // a repeated id keeps the last
    return out;
}

QList<GrowthItem> growthItems(const std::optional<ProgressData>& data, const HistoryByExercise& history,
                              const QHash<qint64, LibraryExercise>& library, Period period, const QDateTime& now)
{
    QHash<qint64, QString> names;
    if (data && data->prs) {
        for (const PersonalRecord& r : *data->prs)
            names.insert(r.id, r.name.value_or(kDash));
    }
    // A fixed order before the stable sort, so equal growths always list alike.
    QList<qint64> ids = history.keys();
    std::sort(ids.begin(), ids.end());
    QList<GrowthItem> out;
    for (qint64 id : std::as_const(ids)) {
        // Growth needs two points inside the period. The list is sorted by time, so its first and
        // last are the oldest and newest kept.
        const QList<ChartPoint> kept = inPeriod(history.value(id), period, now);
        if (kept.size() < 2)
            continue;
        const auto exercise = library.constFind(id);
        // The library's name comes first, then the one from the records, then the dash.
        const QString name = exercise != library.cend() ? exercise->displayName() : names.value(id, kDash);
        out.append(GrowthItem{id, name, kept.first().value, kept.last().value});
    }
    std::stable_sort(out.begin(), out.end(), [](const GrowthItem& a, const GrowthItem& b) { return a.growth() > b.growth(); });
    return out;
}

GrowthTexts growthTexts(const GrowthItem& item)
{
    GrowthTexts t;
    const QString first = formatWeight(item.firstValue) + u" kg"_s, last = formatWeight(item.lastValue) + u" kg"_s;
    t.range = first + u" → "_s + last;
    t.spokenRange = StringsStore::text(u"De la %@ la %@"_s, {first, last});
    const double growth = item.growth();
    t.growth = signedText(growth, formatDecimal, u" kg");
    t.growthColor = signColor(growth);
    if (item.firstValue > 0) {
        // From 60 to 75 kg the growth is 15, and 15 / 60 * 100 gives 25 percent. Without a
        // positive first value there is no percentage and the dash is shown.
        const double p = growth / item.firstValue * 100.0;
        t.percent = signedText(p, formatDecimal, u"%");
        t.percentColor = signColor(p);
    } else {
        t.percent = kDash;
    }
    return t;
}

// Groups appear in the order in which their first record comes. `index` maps a title to its place
// in `groups`, so finding a group needs no search through the list.
QList<RecordGroup> groupRecordsByMuscle(const QList<PersonalRecord>& records, const QHash<qint64, QString>& muscleByID)
{
    QList<RecordGroup> groups;
    QHash<QString, qsizetype> index;
    for (const PersonalRecord& r : records) {
        const QString code = muscleByID.value(r.id);
        QString title = code.isEmpty() ? QString() : muscleGroupName(code);
        // Records without a muscle code and those whose code has no name share this one group.
        if (title.isEmpty())
            title = u"Alte exerciții"_s;
        auto it = index.constFind(title);
        if (it == index.cend()) {
            // The size before the append is the place the new group is about to get, so this must
            // come first.
            it = index.insert(title, groups.size());
            groups.append(RecordGroup{title, {}});
        }
        groups[*it].items.append(r);
    }
    return groups;
}

QList<RecordGroup> recordGroups(const std::optional<ProgressData>& data, const QList<LibraryExercise>& library)
{
    if (!data || !data->prs || data->prs->isEmpty())
        return {};
    QHash<qint64, QString> muscles;
    QHash<qint64, QString> names;
    for (const LibraryExercise& e : library) {
        muscles.insert(e.id, e.muscleGroup.value_or(QString()));
        names.insert(e.id, e.displayName());
    }
    // Named as the growth list and the library name them, in the language of the server's names.
    QList<PersonalRecord> records = *data->prs;
    // Works on a copy, so the names in `data` stay as they were. Exercises not in the library keep
    // the record's own name.
    for (PersonalRecord& r : records) {
        if (const auto name = names.constFind(r.id); name != names.cend())
            r.name = *name;
    }
    QList<RecordGroup> groups = groupRecordsByMuscle(records, muscles);
    for (RecordGroup& g : groups) {
        std::stable_sort(g.items.begin(), g.items.end(), [](const PersonalRecord& a, const PersonalRecord& b) {
            return recordWeightOrZero(a) > recordWeightOrZero(b);
        });
    }
    // Groups are ranked by their first record, which is their heaviest only because the items were
    // sorted just before. A group is created together with a record, so first() has something to
    // return.
    std::stable_sort(groups.begin(), groups.end(), [](const RecordGroup& a, const RecordGroup& b) {
        return recordWeightOrZero(a.items.first()) > recordWeightOrZero(b.items.first());
    });
    return groups;
}

QList<RecordGroup> topRecordGroups(const QList<RecordGroup>& groups)
{
    QList<RecordGroup> out;
    qsizetype total = 0;
    for (const RecordGroup& g : groups) {
        if (total > 5)
            break;
        // Takes only what is missing to six. Groups of 4, 3 and 2 give 4 and 2 records, and the
        // third group is not reached.
        const QList<PersonalRecord> taken = g.items.mid(0, 6 - total);
        if (!taken.isEmpty())
            out.append(RecordGroup{g.group, taken});
        total += taken.size();
    }
    return out;
}

QString recordWeightText(const std::optional<QString>& maxW)
{
    return formatRecordWeight(maxW) + u" kg"_s;
}

// The period affects only the change and the percentage, which come from `filtered`. Record,
// maximum and minimum are taken from `pr` and stay the same for every period.
ExerciseFigures exerciseFigures(const PersonalRecord& pr, const QList<ChartPoint>& filtered)
{
    ExerciseFigures f;
    if (filtered.size() >= 2) {
        f.change = filtered.last().value - filtered.first().value;
        if (filtered.first().value > 0)
            f.changePercent = *f.change / filtered.first().value * 100.0;
    }
    f.record = recordWeightText(pr.maxW);
    f.maximum = recordWeightText(pr.maxValue ? pr.maxValue : pr.maxW);
    // A missing minimum is caught here because recordWeightText() would add the unit after the
    // dash.
    f.minimum = pr.minValue ? recordWeightText(pr.minValue) : kDash;
    f.growth = f.change ? signedText(*f.change, formatWeight, u" kg") : kDash;
    f.percent = f.changePercent ? signedText(*f.changePercent, formatWeight, u"%") : kDash;
    return f;
}

QString romanianDay(const QDateTime& date)
{
    // Static, so the format is built at the first call and reused for all rows. Pattern and locale
    // are fixed and do not follow the interface language.
    static const DisplayDateFormat format(DisplayDateFormat::FixedPattern{u"d MMM yyyy"_s}, u"ro_RO"_s);
    return format.format(date.date());
}

} // namespace ztl::progress
