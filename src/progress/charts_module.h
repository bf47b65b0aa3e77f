#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

class QWidget;

// The charts through Qt Charts live in a module of their own (zentrel_charts), loaded when the
// first chart is shown, so that a start never maps the Qt Charts library. This header names no
// Qt Charts type and no symbol of the application: the module links against Qt alone.
namespace ztl {

// One chart as the screens describe it; the module turns it into a QChartView.
struct ChartSpec {
    enum class Kind {
        Line,        // smoothed line, points at pointOpacity, first and last annotated
        LinePoints,  // smoothed line and points, automatic y axis
        Bars,        // one bar per day, a gradient of the colour, automatic y axis
        Point,       // a single point
    };
    Kind kind = Kind::Line;
    QList<QPointF> points; // x: milliseconds since the epoch
    std::optional<std::pair<double, double>> yDomain;
    double pointOpacity = 1.0;
    QString firstLabel, lastLabel; // the annotations of the first and last point (Line)
    QColor color, text, grid, background;
    QLocale locale;
};

class ChartsModule {
public:
    virtual ~ChartsModule() = default;
    // A chart view drawing `spec`, a child of `parent`.
    virtual QWidget* create(const ChartSpec& spec, QWidget* parent) = 0;
    // Draws `spec` in a view made by create(), reusing its series.
    virtual void update(QWidget* chart, const ChartSpec& spec) = 0;
};

// At most `threshold` of `points` (x ascending) that keep the line's shape: the first and the
// last, and from each of the buckets between the point spanning the largest triangle with the
// one kept before and the next bucket's mean (largest-triangle-three-buckets). A chart draws no
// more points than its plot has pixels: beyond that they cost the drawing and show nothing.
inline QList<QPointF> decimatedPoints(const QList<QPointF>& points, qsizetype threshold)
{
    const qsizetype n = points.size();
    if (threshold < 3 || n <= threshold)
        return points;
    QList<QPointF> out;
    out.reserve(threshold);
    out.append(points.first());
    const double every = double(n - 2) / double(threshold - 2);
    qsizetype kept = 0;
    for (qsizetype b = 0; b < threshold - 2; ++b) {
        const qsizetype nextFrom = qsizetype(double(b + 1) * every) + 1;
        const qsizetype nextTo = std::min(qsizetype(double(b + 2) * every) + 1, n);
        QPointF mean;
        for (qsizetype j = nextFrom; j < nextTo; ++j)
            mean += points.at(j);
        mean /= double(std::max<qsizetype>(1, nextTo - nextFrom));
        const QPointF& a = points.at(kept);
        qsizetype best = qsizetype(double(b) * every) + 1;
        double bestArea = -1;
        for (qsizetype j = best; j < nextFrom; ++j) {
            const QPointF& p = points.at(j);
            const double area = std::abs((a.x() - mean.x()) * (p.y() - a.y()) - (a.x() - p.x()) * (mean.y() - a.y()));
            if (area > bestArea)
                bestArea = area, best = j;
        }
        out.append(points.at(best));
        kept = best;
    }
    out.append(points.last());
    return out;
}

// The range a flat series is drawn over: its value a tenth of itself (at least 1) from either
// end, inside the doubles.
inline std::pair<double, double> flatAxisRange(double value)
{
    const double pad = std::max(1.0, std::abs(value) * 0.1);
    return {std::max(value - pad, -DBL_MAX), std::min(value + pad, DBL_MAX)};
}

// The gap from a magnitude to the next double above it: a smaller step added to a value of that
// size leaves it where it was.
inline double doubleSpacing(double magnitude)
{
    return magnitude >= DBL_MIN ? std::ldexp(1.0, std::ilogb(magnitude) - (DBL_MANT_DIG - 1))
                                : std::numeric_limits<double>::denorm_min();
}

// The value axis over a range: the range it shows and its ticks, every multiple of `interval`
// in it (the first is `anchor`), the interval 1, 2, 2.5 or 5 times a power of ten that gives
// three to five steps, and the decimals its labels need (2.5 one more than 2 or 5). A range too
// narrow for such steps to move the values at its ends (an empty one, a few doubles apart) is
// shown as a flat series around its middle: an axis steps forward by adding the interval, and
// one that adds nothing never reaches the end. A range that is reversed, not finite or
// wider than the doubles has none.
struct AxisTicks {
    double lower = 0;
    double upper = 0;
    double anchor = 0;
    double interval = 0;
    int decimals = 0;
    bool operator==(const AxisTicks&) const = default;
};
inline std::optional<AxisTicks> dividedAxis(double lower, double upper)
{
    const double span = upper - lower;
    const double rough = span / 5;
    // A range of a few subnormals: the step underflows to 0 and its logarithm is -inf.
    if (!std::isfinite(span) || !std::isnormal(rough))
        return std::nullopt;
    const int exponent = int(std::floor(std::log10(rough)));
    const double power = std::pow(10.0, exponent);
    double step = 10;
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
        if (m * power >= rough * (1 - 1e-9)) {
            step = m;
            break;
        }
    }
    AxisTicks t;
    t.lower = lower;
    t.upper = upper;
    t.interval = step * power;
    // Each step rounds to the doubles near the next tick; sixteen of their gaps keep every tick
    // at the round value its label gives.
    if (t.interval < 16 * doubleSpacing(std::max(std::abs(lower), std::abs(upper))))
        return std::nullopt;
    // A step of 10 is the next power's 1.
    t.decimals = std::max(0, -(step == 10 ? exponent + 1 : exponent) + (step == 2.5 ? 1 : 0));
    // "+ 0.0" turns a -0 into 0, which labels without a sign. A tick a rounding below the lower
    // end stays on it: the axis would leave it out.
    t.anchor = std::max(lower, std::ceil(lower / t.interval - 1e-9) * t.interval) + 0.0;
    return t;
}
inline std::optional<AxisTicks> axisTicks(double lower, double upper)
{
    if (!std::isfinite(lower) || !std::isfinite(upper) || lower > upper || !std::isfinite(upper - lower))
        return std::nullopt;
    if (auto t = dividedAxis(lower, upper))
        return t;
    const auto [from, to] = flatAxisRange(lower / 2 + upper / 2);
    return dividedAxis(from, to);
}

// Where the label of the line's point `at` goes, all in the chart's coordinates (y downwards):
// centred over the point and moved sideways to stay inside `plot`; then above the line as it
// runs under the label (`line`: the drawn points, x ascending), or below it when the plot has
// no room above, `gap` away from the point and the line. Only where neither side has the room
// does it lie over the line, on the side with more of it; it never leaves the plot.
inline QRectF annotationRect(const QRectF& plot, const QList<QPointF>& line, QPointF at, QSizeF size, double gap)
{
    const double left = std::max(plot.left(), std::min(at.x() - size.width() / 2, plot.right() - size.width()));
    const double right = left + size.width();
    double top = at.y(), bottom = at.y();
    const auto take = [&](double y) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF& a = line.at(i);
        const QPointF& b = line.at(i + 1);
        if (b.x() < left || a.x() > right)
            continue;
        if (b.x() - a.x() <= 0) {
            take(a.y());
            take(b.y());
            continue;
        }
        // The segment's ends where the label's columns cut it.
        for (double x : {std::max(left, a.x()), std::min(right, b.x())})
            take(a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    }
    const double above = top - gap - size.height();
    const double below = bottom + gap;
    double y = above;
    if (above < plot.top() && below + size.height() <= plot.bottom())
        y = below;
    else if (above < plot.top())
        y = top - plot.top() >= plot.bottom() - bottom ? plot.top() : plot.bottom() - size.height();
    y = std::max(plot.top(), std::min(y, plot.bottom() - size.height()));
    return {QPointF(left, y), size};
}

// The module, loaded on the first call; nothing when it cannot be loaded.
ChartsModule* chartsModule();
// Maps the module's libraries on a worker thread, so that the first chart's chartsModule() on
// the main thread finds them in memory (mapping Qt Charts costs a few milliseconds).
void preloadChartsModule();

} // namespace ztl

#define ZtlChartsModule_iid "ro.zentrel.trainer.ChartsModule/1"
Q_DECLARE_INTERFACE(ztl::ChartsModule, ZtlChartsModule_iid)
