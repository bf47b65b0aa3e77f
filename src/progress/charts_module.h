#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtPlugin>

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

// The module, loaded on the first call; nothing when it cannot be loaded.
ChartsModule* chartsModule();

} // namespace ztl

#define ZtlChartsModule_iid "ro.zentrel.trainer.ChartsModule/1"
Q_DECLARE_INTERFACE(ztl::ChartsModule, ZtlChartsModule_iid)
