#pragma once

#include "models/dashboard.h"
#include "models/progress.h"

#include <QDate>
#include <QString>

#include <optional>

// The client home's texts and choices, from the dashboard and progress records.
namespace ztl::home {

// "d MMM yyyy" of the date, then " · " and the first five characters of a time of five or more.
QString plannedWhen(const Workout& w);
// The title, "Antrenament" when absent or empty.
QString workoutTitle(const Workout& w);
// "Bun venit, Ana!"
QString greeting(const QString& firstName);

// Whether the running free workout that the local copy names (`workoutID`) is gone from the
// dashboard's reply: neither in progress nor finished, as after a restart of the web service.
bool freeWorkoutGone(const DashboardResponse& data, qint64 workoutID);

enum class WorkoutCardKind { Active, Planned, Empty };
WorkoutCardKind workoutCardKind(const std::optional<DashboardResponse>& data);

// The running workout's sets: done of total (a total below 2 counts as 1).
struct SetProgress {
    qint64 done = 0;
    qint64 total = 1;
    QString countText;   // "3 / 8 serii"
    QString percentText; // "37%"; "—" when it leaves the integer range
    double fraction = 0; // for the bar, clamped to 0...1
};
SetProgress setProgress(const ActiveProgress& progress);

// The weight evolution card's three rows.
struct WeightSummary {
    QString current; // "79.5 kg −0.5 kg" or "—"
    QString trend;   // "→", "↑", "↓"
    QString minimum;
    QString maximum;
};
WeightSummary weightSummary(const QList<double>& series, const std::optional<DashboardStats>& stats);
// "↑ +3", "↓ -3", "→".
QString monthDifferenceText(qint64 thisMonth, qint64 lastMonth);
// The volume points that read, and this month's sum (the month key is the Gregorian
// "yyyy-MM" of today in ASCII digits, whatever the regional settings).
struct MonthVolume {
    bool anyPoint = false;
    double sum = 0;
};
MonthVolume monthVolume(const std::optional<ProgressData>& prog, QDate today);
QList<double> fatValues(const std::optional<ProgressData>& prog);

struct GoalTexts {
    QString title;
    QString current; // "84 kg"
    QString target;
    double percent = 0; // 0...100
    QString percentText;
    std::optional<QString> remaining; // "-4 kg"
};
GoalTexts goalTexts(const DashboardGoal& goal);

} // namespace ztl::home
