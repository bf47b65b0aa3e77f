/*
 * Turns the analytics reply into values ready to draw: texts, theme colours, optional badges and
 * heatmap cells, with no widget and no state kept between calls. advancedState picks which face
 * the screen shows, and the other functions each serve one part of the content. A missing value
 * travels as an empty optional, so the view leaves out the change line, the badge or the square
 * instead of drawing a zero.
 */
#include "progress/advanced_logic.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "core/number_text.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl::progress {

AdvancedState advancedState(bool loading, bool hasReply, bool replyHasData, bool hasError)
{
    // A held reply outranks both a running load and an error: a refresh that fails after an
    // earlier success still ends in Content or Empty.
    if (loading && !hasReply)
        return AdvancedState::Loading;
    if (hasError && !hasReply)
        return AdvancedState::Failed;
    if (hasReply)
        return replyHasData ? AdvancedState::Content : AdvancedState::Empty;
    return AdvancedState::Nothing;
}

namespace {

CompareTile tile(const QString& title, const QString& unit, double current, double previous)
{
    CompareTile t{localized(title), formatDecimal(current) + unit, std::nullopt, ThemeColor::TextSecondary};
    const double delta = current - previous;
    // Near the double's limits the difference overflows: no change line rather than "inf".
    if ((current > 0 || previous > 0) && std::isfinite(delta)) {
        // The arrow carries the sign, so the number is absolute: 12500 against 11800.5 gives "▲
        // 699.5 kg". Equal sides above 0 keep the up arrow, in the secondary colour.
        t.change = (delta >= 0 ? u"▲ "_s : u"▼ "_s) + formatDecimal(std::abs(delta)) + unit;
        t.changeColor = delta > 0 ? ThemeColor::Success : delta < 0 ? ThemeColor::Danger : ThemeColor::TextSecondary;
    }
    return t;
}

} // namespace

QList<CompareTile> compareTiles(const AdvancedProgress::Compare& c)
{
    return {tile(u"Antrenamente"_s, {}, double(c.current.sessions), double(c.previous.sessions)),
            tile(u"Volum"_s, u" kg"_s, c.current.volume, c.previous.volume),
            tile(u"Minute"_s, {}, double(c.current.minutes), double(c.previous.minutes)),
            tile(u"Recorduri noi"_s, {}, double(c.current.newRecords), double(c.previous.newRecords))};
}

QString strengthChangeText(double pct)
{
    return (pct >= 0 ? QString(u'+') : QString(QChar(0x2212))) + formatDecimal(std::abs(pct)) + u'%';
}

ThemeColor strengthChangeColor(double pct)
{
    return pct > 0 ? ThemeColor::Success : pct < 0 ? ThemeColor::Danger : ThemeColor::TextSecondary;
}

qint64 maxSets(const QList<AdvancedProgress::Group>& groups)
{
    qint64 best = 0;
    for (const auto& g : groups)
        best = std::max(best, g.sets4w);
    // The floor of 1 keeps the bars' division defined with no groups or only zero counts.
    return std::max<qint64>(1, best);
}

std::optional<QString> muscleBadge(const QString& status)
{
    if (status == u"ok")
        return std::nullopt;
    return localized(status == u"none" ? u"Neantrenat"_s : u"Slab"_s);
}

ThemeColor muscleBarColor(const QString& status)
{
    return status == u"ok" ? ThemeColor::Accent : ThemeColor::Warning;
}

ConsistencyTexts consistencyTexts(const AdvancedProgress::Consistency& c)
{
    const QString weeks = localized(u"săpt."_s);
    return {formatDecimal(c.avgPerWeek), QString::number(c.currentStreak) + u' ' + weeks,
            QString::number(c.bestStreak) + u' ' + weeks};
}

QList<HeatCell> heatmapCells(const QList<AdvancedProgress::Day>& days, const QDateTime& now)
{
    QHash<QString, qint64> counts;
    counts.reserve(days.size());
    for (const auto& d : days)
        counts.insert(d.date, d.count); // a repeated day keeps the last
    const QDate today = now.date();
    // dayOfWeek runs from 1 (Monday) to 7, so a Wednesday steps back 2 days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    QList<HeatCell> cells;
    cells.reserve(kHeatColumns * kHeatRows);
    for (int c = 0; c < kHeatColumns; ++c) {
        for (int r = 0; r < kHeatRows; ++r) {
            // Column 52 has offset 0 and column 0 lies 52 weeks back, so the first cell is this
            // Monday minus 364 days.
            const QDate day = monday.addDays(qint64(c - (kHeatColumns - 1)) * 7 + r);
            HeatCell cell{day, std::nullopt};
            if (day <= today)
                cell.count = counts.value(day.toString(u"yyyy-MM-dd"), 0);
            cells.append(cell);
        }
    }
    return cells;
}

double heatmapCellSide(double width)
{
    // 53 columns have 52 gaps of 2: a width of 422 gives (422 - 104) / 53 = 6. Below 316 the side
    // stays at 4.
    return std::max(4.0, (width - (kHeatColumns - 1) * 2.0) / kHeatColumns);
}

std::optional<double> heatCellAccentOpacity(const HeatCell& cell)
{
    if (!cell.count)
        return std::nullopt;
    return *cell.count <= 0 ? 0.0 : *cell.count == 1 ? 0.55 : 1.0;
}

QString plateauText(qint64 weeks)
{
    return StringsStore::text(u"fără progres de %d săpt."_s, {weeks});
}

} // namespace ztl::progress
