#pragma once

#include "models/progress.h"
#include "models/workout.h"
#include "progress/measurement_logic.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// The solo home's series, key-figure texts, week card and the volume and calorie screens:
// plain functions of the loaded records and of today's date (weeks are ISO weeks, Monday to
// Sunday, in local days). Non-finite numbers never reach an integer conversion: they show as
// "—" or count as nothing.
namespace ztl::home {

// Monday of the week that holds `day`.
QDate isoWeekStart(QDate day);

// Body weights, oldest first: chartWeights' readable values in server order, else the weight
// records ordered by date (stable).
QList<double> weightSeries(const std::optional<ProgressData>& prog);
// Finished workouts per calendar month, n months ending with the current one.
QList<qint64> monthlyWorkoutCounts(const QList<Workout>& workouts, int n, QDate today);
// Volume per ISO week, n weeks ending with the current one (an absent volume adds 0).
QList<double> weeklyVolume(const QList<Workout>& workouts, int n, QDate today);
// Calories per ISO week for the six weeks ending with the current one (index 5).
QList<double> kcalWeeks(const std::optional<ProgressData>& prog, QDate today);
// The weight screen's metric: readable weights above 0 with a readable date, by date.
progress::MeasurementMetric soloWeightMetric(const QList<WeightMeasurement>& weights);

// The stand-alone short month name `offset` months from today, lower case, in the interface
// language ("en" English, else Romanian).
QString monthAbbreviation(int offset, QDate today);
// Rounded, with Romanian grouping (2.350); "—" when not finite or out of range.
QString formatInteger(double value);

// One key-figure tile's texts; change is empty when there is none.
struct KpiTexts {
    QString value;
    std::optional<QString> unit;
    QString change;
};
KpiTexts weightTile(const QList<double>& weights);
KpiTexts workoutsTile(const QList<qint64>& monthly, QDate today);
KpiTexts volumeTile(const QList<double>& weeks);
KpiTexts kcalTile(const QList<double>& weeks);

// The week card (one ISO week of finished workouts, stepped back from the current week).
struct WeekView {
    int weekOffset = 0;                // 0 this week, -1 last week, ...
    std::optional<int> selectedDay;    // 0 Monday ... 6 Sunday
    bool userPicked = false;
};
QDate weekStart(QDate today, int weekOffset);
// The workouts of each day of the shown week, each day by id, highest first.
std::array<QList<Workout>, 7> workoutsByDay(const QList<Workout>& completed, QDate start);
std::optional<int> todayIndex(QDate today, int weekOffset);
// The picked day, else the latest day of the week with a workout.
std::optional<int> dayInEffect(const WeekView& view, const std::array<QList<Workout>, 7>& days);
QString weekTitle(QDate start, int weekOffset);
QString weekSummary(qsizetype count);
QString weekWorkoutSubtitle(const Workout& workout);
QString dayLetter(int index);
// The day as a screen reader says it: "Vineri, 25 decembrie", "Friday, December 25".
QString dayName(QDate day);

// The volume and calorie screens.
struct WeekBar {
    QString label; // the week's Monday, "d MMM" in Romanian
    double value = 0;
};
QString volumeText(double kg);
QString kcalText(double kcal);
QList<WeekBar> volumeWeekBars(const QList<Workout>& history, QDate today);
// Workouts with a volume above 0, newest first (date text, then id).
QList<Workout> volumeWorkouts(const QList<Workout>& history);
struct DayPoint {
    QDate date;
    double kcal = 0;
};
// Readable points with calories above 0, earliest first.
QList<DayPoint> kcalDayPoints(const QList<KcalPoint>& points);
QList<WeekBar> kcalWeekBars(const QList<DayPoint>& points, QDate today);
// "↑ 25% față de săptămâna trecută"; none without a last week above 0.
std::optional<QString> thisWeekChange(const QList<WeekBar>& bars);
// The bar heights' scale: the largest value, at least 1.
double barScale(const QList<WeekBar>& bars);
QString dayTitle(QDate date); // "Luni, 3 Iunie"
QString dayDate(QDate date);  // "3 iun. 2024"

// The banner.
QString heroImageName(const std::optional<QString>& gender);
// The point of the picture `name` (fractions of its width and height) kept near the banner's centre.
QPointF heroFocusPoint(const QString& name);
// Where a picture of `image`'s size is drawn in a banner of `banner`'s size: it covers the
// banner, with its focus point as near the centre as the picture's edges allow.
QRectF heroImageFrame(QSizeF image, QPointF focus, QSizeF banner);
QString soloGreetingSubtitle(QDate today);

} // namespace ztl::home
