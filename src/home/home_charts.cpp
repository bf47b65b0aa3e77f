/*
 * Paints the home's charts with QPainter from values handed over once, in the constructor, so a
 * new series needs a new widget. Each paintEvent works out its geometry from the current width and
 * height and asks for the theme's appearance again. Sparkline drops non-finite values on the way
 * in, while both bar charts keep them as stubs so that the other bars hold their places. The two
 * bar charts share the rounded-top shape. WeekBarsChart also describes its columns to a screen
 * reader, with the same column arithmetic that its painting uses.
 */
#include "home/home_charts.h"

#include "core/interface_language.h"
#include "ui/accessible_parts.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl::home {

namespace {

// A rectangle with its two top corners rounded.
QPainterPath topRounded(const QRectF& r, qreal radius)
{
    // The radius shrinks to fit: a stub 3 high asked for a radius of 4 gets 3 at most, and a
    // narrow bar half its width. Otherwise the two curves would overlap or run below the base.
    const qreal rad = std::min({radius, r.width() / 2, r.height()});
    QPainterPath p;
    p.moveTo(r.bottomLeft());
    p.lineTo(r.left(), r.top() + rad);
    p.quadTo(r.topLeft(), QPointF(r.left() + rad, r.top()));
    p.lineTo(r.right() - rad, r.top());
    p.quadTo(r.topRight(), QPointF(r.right(), r.top() + rad));
    p.lineTo(r.bottomRight());
    p.closeSubpath();
    return p;
}

// Runs before the values are stored, since a NaN has no order and would spoil the minimum and
// maximum that the painting takes.
QList<double> finiteOnly(QList<double> values)
{
    values.removeIf([](double v) { return !std::isfinite(v); });
    return values;
}

} // namespace

Sparkline::Sparkline(QList<double> values, QWidget* parent) : QWidget(parent), m_values(finiteOnly(std::move(values)))
{
    setMinimumHeight(26);
    // Mouse events pass through to whatever lies beneath, so the chart doesn't swallow clicks
    // meant for the widget around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Sparkline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Appearance a = Theme::appearance();
    const qreal w = width(), h = height();
    // Also keeps n - 1 below from being zero.
    if (m_values.size() < 2) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(0, h / 2 - 1, w, 2), 1, 1);
        p.fillPath(capsule, Color::ztlCard2(a));
        return;
    }
    const auto [lo, hi] = std::ranges::minmax(m_values);
    // A difference of two finite doubles may still overflow: then the line lies flat.
    const double spread = hi - lo;
    // The floor keeps equal values from dividing by zero. They then all get y = 1, a level line at
    // the bottom edge.
    const double range = std::isfinite(spread) ? std::max(spread, 0.0001) : 1.0;
    const qsizetype n = m_values.size();
    QPolygonF line;
    for (qsizetype i = 0; i < n; ++i) {
        const double y = std::isfinite(spread) ? (1 - (m_values[i] - lo) / range) : 0.5;
        // The 3 on each side leaves room for the end dot's radius. With a width of 80 and three
        // values, x runs 3, 40, 77.
        line.append(QPointF((w - 6) * qreal(i) / qreal(n - 1) + 3, y * (h - 6) + 3));
    }
    p.setPen(QPen(Color::ztlAccent(a), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
    p.setPen(QPen(Color::ztlCard(a), 1.5));
    p.setBrush(Color::ztlAccent(a));
    p.drawEllipse(line.last(), 3, 3);
}

MiniBars::MiniBars(QList<double> values, QWidget* parent) : QWidget(parent), m_values(std::move(values))
{
    setMinimumHeight(26);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MiniBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Appearance a = Theme::appearance();
    // Starting at 1 avoids dividing by zero when all values are zero. It also means that smaller
    // values aren't stretched: a largest value of 0.4 fills 40 % of the height.
    double top = 1;
    for (double v : m_values) {
        if (std::isfinite(v))
            top = std::max(top, v);
    }
    const qsizetype n = std::max<qsizetype>(m_values.size(), 1);
    // Gaps of 2 stand between the bars only: five bars in a width of 80 get (80 - 8) / 5 = 14.4
    // each.
    const qreal barWidth = (width() - (n - 1) * 2.0) / qreal(n);
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const double v = std::isfinite(m_values[i]) ? std::max(m_values[i], 0.0) : 0.0;
        const qreal h = std::max(v / top * height(), 3.0);
        QColor c = Color::ztlAccent(a);
        c.setAlphaF(i == m_values.size() - 1 ? 1.0f : 0.45f);
        p.fillPath(topRounded(QRectF(i * (barWidth + 2), height() - h, barWidth, h), 3), c);
    }
}

// valueText is called only here and isn't stored; the spoken texts are fixed at construction.
WeekBarsChart::WeekBarsChart(QList<WeekBar> bars, ThemeColor color, QString (*valueText)(double), QWidget* parent)
    : QWidget(parent), m_bars(std::move(bars)), m_color(color)
{
    setMinimumHeight(170);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each bar's column is one element to the screen reader, the chart's trend its description.
    QStringList names;
    QList<double> values;
    for (const WeekBar& b : m_bars) {
        names.append(localized(u"Săptămâna din"_s) + u' ' + b.label + u": "_s + valueText(b.value));
        values.append(b.value);
    }
    // The names are captured by copy because the local list ends with the constructor. The
    // rectangles are worked out from the widget's size at the time of the call, and must use the
    // same gap of 4 as paintEvent to match the painted columns.
    readPaintedElements(*this, QAccessible::Chart, [this, names] {
        QList<PaintedElement> columns;
        const qsizetype n = std::max<qsizetype>(names.size(), 1);
        const qreal columnWidth = (width() - (n - 1) * 4.0) / qreal(n);
        for (qsizetype i = 0; i < names.size(); ++i)
            columns.append({names[i], QRectF(i * (columnWidth + 4), 0, columnWidth, height()).toAlignedRect()});
        return columns;
    });
    setAccessibleDescription(trendText(values, valueText));
}

void WeekBarsChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Appearance a = Theme::appearance();
    const double scale = barScale(m_bars);
    const qsizetype n = std::max<qsizetype>(m_bars.size(), 1);
    const qreal columnWidth = (width() - (n - 1) * 4.0) / qreal(n);
    QFont label = Theme::font(TextStyle::Caption2);
    // Labels shrink with columns narrower than 30, down to 6 points: twelve bars in a width of 320
    // have columns of 23 and labels of about 6.1 points. The size must be set before the label
    // height is measured, as the baseline depends on it.
    label.setPointSizeF(std::max(6.0, 8.0 * std::min(1.0, columnWidth / 30.0)));
    p.setFont(label);
    const qreal labelHeight = QFontMetricsF(label).height();
    const qreal baseline = height() - labelHeight - 4;
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const double v = std::isfinite(m_bars[i].value) ? std::max(m_bars[i].value, 0.0) : 0.0;
        // A full bar is 150 high, or as high as the baseline allows if that is less. With the
        // baseline at 120, a bar at half the scale is 0.5 * 150 * 0.8 = 60.
        const qreal h = std::max(3.0, std::min(v / scale, 1.0) * 150.0 * (baseline / 150.0 > 1 ? 1 : baseline / 150.0));
        const qreal x = i * (columnWidth + 4);
        QColor c = themeColor(m_color).resolve(a);
        c.setAlphaF(i == m_bars.size() - 1 ? 1.0f : 0.5f);
        p.fillPath(topRounded(QRectF(x, baseline - h, columnWidth, h), 4), c);
        p.setPen(Color::ztlTextSecondary(a));
        // The label may reach 2 past its column on each side, half the gap, so neighbouring labels
        // can touch but not overlap.
        p.drawText(QRectF(x - 2, baseline + 4, columnWidth + 4, labelHeight), Qt::AlignHCenter | Qt::AlignTop,
                   QFontMetricsF(label).elidedText(m_bars[i].label, Qt::ElideRight, columnWidth + 4));
    }
}

} // namespace ztl::home
