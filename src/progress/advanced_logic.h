#pragma once

#include "models/progress_advanced.h"
#include "ui/theme.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the advanced analytics screen draws of its reply: the state shown, the comparison
// tiles, the strength changes, the muscle bars and badges, the consistency figures, the
// twelve-month heatmap and the plateau texts.
namespace ztl::progress {

enum class AdvancedState { Loading, Failed, Content, Empty, Nothing };
AdvancedState advancedState(bool loading, bool hasReply, bool replyHasData, bool hasError);

struct CompareTile {
    QString title;
    QString value;                 // "12500 kg"
    std::optional<QString> change; // "▲ 699.5 kg"; none when both sides are 0
    ThemeColor changeColor = ThemeColor::TextSecondary;
};
QList<CompareTile> compareTiles(const AdvancedProgress::Compare& compare);

QString strengthChangeText(double changePct); // "+12%", "−3.4%"
ThemeColor strengthChangeColor(double changePct);

// The largest sets4w, at least 1.
qint64 maxSets(const QList<AdvancedProgress::Group>& groups);
// "Neantrenat" for "none", "Slab" for anything but "ok", none for "ok".
std::optional<QString> muscleBadge(const QString& status);
ThemeColor muscleBarColor(const QString& status);

struct ConsistencyTexts {
    QString perWeek, currentStreak, bestStreak;
};
ConsistencyTexts consistencyTexts(const AdvancedProgress::Consistency& consistency);

// One heatmap square: its day, and its count (none for a day after now).
struct HeatCell {
    QDate day;
    std::optional<qint64> count;
    bool operator==(const HeatCell&) const = default;
};
inline constexpr int kHeatColumns = 53;
inline constexpr int kHeatRows = 7;
// Column by column (oldest first), Monday to Sunday in each; the last column is this week.
QList<HeatCell> heatmapCells(const QList<AdvancedProgress::Day>& days, const QDateTime& now);
double heatmapCellSide(double width);
// The fill's opacity of the accent colour: none for a future day (transparent), 0 for the
// second card colour, 0.55 for one workout, 1 for more.
std::optional<double> heatCellAccentOpacity(const HeatCell& cell);

QString plateauText(qint64 weeks);

} // namespace ztl::progress
