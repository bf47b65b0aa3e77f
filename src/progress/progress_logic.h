#pragma once

#include "core/formatters.h"
#include "models/library_exercise.h"
#include "models/progress.h"
#include "ui/theme.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The figures of the progress tab, its charts, growths and records and the exercise detail:
// plain functions of the loaded record, the library, the period and the current moment.
namespace ztl::progress {

// One sample of a chart: the start of its local day (or a measured moment) and its value.
struct ChartPoint {
    ChartPoint() = default;
    ChartPoint(QDateTime day, double v) : date(std::move(day)), value(v), at(date.toMSecsSinceEpoch()) {}
    ChartPoint(QDateTime day, double v, qint64 instant) : date(std::move(day)), value(v), at(instant) {}
    QDateTime date;
    double value = 0;
    // The instant in milliseconds, read once: comparing local date-times converts each time.
    qint64 at = 0;
    bool operator==(const ChartPoint&) const = default;
};

enum class Period { W4, M3, M6, Y1, All };
QList<Period> allPeriods();
// The picker's text, before the lookup: "4 săpt.", "3 luni", "6 luni", "1 an", "Tot".
QString periodRawValue(Period period);
// The window in days; none for "Tot".
std::optional<int> periodDays(Period period);
// Inside when on or after `now` minus the window in calendar days, at the same time of day.
bool insidePeriod(const QDateTime& date, Period period, const QDateTime& now);
QList<ChartPoint> inPeriod(const QList<ChartPoint>& points, Period period, const QDateTime& now);

// A decimal text of the server: the whole text, "." as the separator, finite values only.
std::optional<double> readDecimal(const std::optional<QString>& text);

// The start of a "yyyy-MM-dd" day, as Formatters::day reads it, remembering the days already
// read: two years of history repeat the same few hundred days thousands of times. A day whose
// midnight is plain (no clock change within an hour of it) is found from the C library's zone
// rules, read once per reader, and carries its UTC offset; any other day, and any day outside
// 1971-2099, goes through Formatters::day, whose local-time conversion asks for the zone file
// each time.
class DayReader {
public:
    struct Day {
        QDateTime start;
        qint64 at = 0;
    };
    DayReader();
    std::optional<Day> operator()(const QString& text);

private:
    std::optional<Day> read(const QString& text);
    QHash<QString, std::optional<Day>> m_days;
    long m_offset = 0; // seconds east of UTC of the day read last
};

// Points in the order sent; entries whose day or value does not read are left out.
template <typename Point>
QList<ChartPoint> seriesPoints(const std::optional<QList<Point>>& list, std::optional<QString> Point::*value);
// The same, reading days with `days` (one reader for every list of a reply reads each day once).
template <typename Point>
QList<ChartPoint> seriesPoints(const std::optional<QList<Point>>& list, std::optional<QString> Point::*value, DayReader& days);

struct YDomain {
    double lower = 0;
    double upper = 0;
    bool operator==(const YDomain&) const = default;
};
YDomain chartYDomain(const QList<ChartPoint>& points);
// Every point of a line chart is drawn at this opacity; the first and last at 1.
double pointOpacity(qsizetype count);
// The annotation of the first and last point: the value and the unit when there is one.
QString annotationText(double value, const QString& unit);

// A chart as a screen reader gets it, read as a sighted user reads it: its last value as the
// chart writes it and that point's day ("Ultima valoare 78.5 kg, pe 2 iun."), then the range
// of its values and the way it went ("Între 77 kg și 83 kg. De la 80 kg la 78.5 kg, în
// scădere"); the parts one point does not have are left out. Empty without points.
struct ChartReading {
    QString name;
    QString description;
    bool operator==(const ChartReading&) const = default;
};
ChartReading chartReading(const QList<ChartPoint>& points, const QString& unit, const QLocale& locale);

// A whole value as an integer, anything else in its shortest exact decimal text.
QString formatWeight(double value);
// "—" for no text, formatWeight of a text that reads, any other text unchanged.
QString formatRecordWeight(const std::optional<QString>& text);

// "+" or "−" (U+2212), the magnitude as `magnitude` writes it and the unit; "—" for a value
// that is not finite.
QString signedText(double value, QString (*magnitude)(double), QStringView unit = {});

struct TabSeries {
    QList<ChartPoint> weight, volume, kcal, fat;
};
// The four series inside the period.
TabSeries tabSeries(const std::optional<ProgressData>& data, Period period, const QDateTime& now);
TabSeries tabSeries(const std::optional<ProgressData>& data, Period period, const QDateTime& now, DayReader& days);

QString recordCountText(const std::optional<ProgressData>& data);
QString weightChangeText(const QList<ChartPoint>& weightPoints);
QString measurementCountText(const std::optional<ProgressData>& data);
// The rounded sum with Romanian digit grouping ("1.234"); "—" when not above 0.
QString kcalTotalText(const QList<ChartPoint>& kcalPoints);
ThemeColor weightTrendColor(const QList<ChartPoint>& weightPoints);

// The chart card's title by the picker's value; and each chart's empty texts (the calorie
// chart's names the health store only where there is one).
QString chartTitle(int chart);
struct EmptyTexts {
    QString icon, title, message;
};
EmptyTexts chartEmptyTexts(int chart, bool healthStore);

// Per exercise id, its sessions' heaviest weights by day (stable).
using HistoryByExercise = QHash<qint64, QList<ChartPoint>>;
HistoryByExercise historyByExercise(const std::optional<ProgressData>& data);
QHash<qint64, LibraryExercise> exerciseByID(const QList<LibraryExercise>& library);

struct GrowthItem {
    qint64 id = 0;
    QString name;
    double firstValue = 0;
    double lastValue = 0;
    double growth() const { return lastValue - firstValue; }
    bool operator==(const GrowthItem&) const = default;
};
// Exercises with two or more points in the period, the largest growth first (stable; items
// come in exercise id order before sorting).
QList<GrowthItem> growthItems(const std::optional<ProgressData>& data, const HistoryByExercise& history,
                              const QHash<qint64, LibraryExercise>& library, Period period, const QDateTime& now);
struct GrowthTexts {
    QString range;   // "80 kg → 87.5 kg"
    QString spokenRange; // "De la 80 kg la 87.5 kg", for the screen reader
    QString growth;  // "+7.5 kg"
    QString percent; // "+9.4%", "—" for a first value not above 0
    ThemeColor growthColor = ThemeColor::TextSecondary;
    ThemeColor percentColor = ThemeColor::TextSecondary;
};
GrowthTexts growthTexts(const GrowthItem& item);

struct RecordGroup {
    QString group;
    QList<PersonalRecord> items;
    bool operator==(const RecordGroup&) const = default;
};
// By the muscle group's label ("Alte exerciții" without one), in the order groups first appear.
QList<RecordGroup> groupRecordsByMuscle(const QList<PersonalRecord>& records, const QHash<qint64, QString>& muscleByID);
// Grouped, each group heaviest first, groups by their heaviest record (both stable).
QList<RecordGroup> recordGroups(const std::optional<ProgressData>& data, const QList<LibraryExercise>& library);
// The first six records in group order.
QList<RecordGroup> topRecordGroups(const QList<RecordGroup>& groups);
// "100 kg", "— kg", "abc kg".
QString recordWeightText(const std::optional<QString>& maxW);

// The exercise detail's figures over the points of its period.
struct ExerciseFigures {
    std::optional<double> change;
    std::optional<double> changePercent;
    QString record;  // "Record personal"
    QString maximum; // "Maxim"
    QString minimum; // "Minim"
    QString growth;  // "Creștere totală"
    QString percent; // "Progres"
};
ExerciseFigures exerciseFigures(const PersonalRecord& pr, const QList<ChartPoint>& filtered);

// "d MMM yyyy" under ro_RO whatever the interface language (the history lists).
QString romanianDay(const QDateTime& date);

template <typename Point>
QList<ChartPoint> seriesPoints(const std::optional<QList<Point>>& list, std::optional<QString> Point::*value)
{
    DayReader days;
    return seriesPoints(list, value, days);
}

template <typename Point>
QList<ChartPoint> seriesPoints(const std::optional<QList<Point>>& list, std::optional<QString> Point::*value, DayReader& days)
{
    QList<ChartPoint> out;
    if (!list)
        return out;
    out.reserve(list->size());
    for (const Point& p : *list) {
        const auto day = days(p.d);
        if (!day)
            continue;
        if (const auto v = readDecimal(p.*value))
            out.append(ChartPoint{day->start, *v, day->at});
    }
    return out;
}

} // namespace ztl::progress
