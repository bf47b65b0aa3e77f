// The charts module: Qt Charts behind ChartsModule. Built as a plugin of its own and loaded
// when the first chart is shown (see charts_module.h).
#include "progress/charts_module.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cfloat>

namespace ztl {

namespace {

// Round ticks over the range the axis was given, labelled in the chart's locale.
void setRoundTicks(QValueAxis& axis, double lower, double upper)
{
    // A pad around values near the double's limits overflows to infinity.
    lower = std::max(lower, -DBL_MAX);
    upper = std::min(upper, DBL_MAX);
    const auto ticks = axisTicks(lower, upper);
    // The axis lays itself out the moment its range changes, stepping by the interval it holds
    // then: the old one over a range far wider (0.5 over 1e11) is billions of ticks. The range
    // changes under the fixed five ticks; the steps that fit it come back after.
    axis.setTickType(QValueAxis::TicksFixed);
    if (!ticks) {
        axis.setRange(lower, upper);
        return;
    }
    axis.setRange(ticks->lower, ticks->upper);
    axis.setTickAnchor(ticks->anchor);
    axis.setTickInterval(ticks->interval);
    axis.setLabelFormat(QStringLiteral("%.") + QString::number(ticks->decimals) + QLatin1Char('f'));
    axis.setTickType(QValueAxis::TicksDynamic);
}

class ChartWidget final : public QChartView {
public:
    explicit ChartWidget(QWidget* parent) : QChartView(parent)
    {
        setObjectName(QStringLiteral("progressChart"));
        setRenderHint(QPainter::Antialiasing);
        setMinimumHeight(200);
        // Nothing in a chart answers the keyboard: neither a Tab stop without a ring, nor a
        // click that leaves Tab inside the chart's scene.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setFocusPolicy(Qt::NoFocus);
        // The card shows through: no frame and no view background of its own.
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::NoBrush);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("background: transparent;"));
        chart()->legend()->hide();
        // Axis labels in the interface's decimal rule (a comma in Romanian).
        chart()->setLocalizeNumbers(true);
        chart()->setMargins(QMargins(4, 8, 4, 4));
        chart()->setBackgroundRoundness(0);
        for (auto* label : {&m_first, &m_last}) {
            *label = new QGraphicsSimpleTextItem(chart());
            (*label)->setZValue(10);
        }
        QObject::connect(chart(), &QChart::plotAreaChanged, chart(), [this](const QRectF& plot) {
            // A wider plot takes more of the points.
            if (m_kind && m_kind != ChartSpec::Kind::Bars && shownCount(plot) != m_shownCount)
                drawLine(m_spec);
            placeLabels();
        });
    }

    void draw(const ChartSpec& spec)
    {
        if (!m_kind || *m_kind != spec.kind)
            rebuild(spec.kind);
        m_spec = spec;
        QChart* c = chart();
        c->setLocale(spec.locale);
        c->setBackgroundBrush(spec.background);
        c->setBackgroundVisible(false);
        c->setPlotAreaBackgroundVisible(false);
        for (QAbstractAxis* axis : c->axes()) {
            axis->setLabelsColor(spec.text);
            axis->setGridLineColor(spec.grid);
            axis->setLinePenColor(spec.grid);
        }
        if (spec.kind == ChartSpec::Kind::Bars)
            drawBars(spec);
        else
            drawLine(spec);
        placeLabels();
    }

private:
    void rebuild(ChartSpec::Kind kind)
    {
        QChart* c = chart();
        c->removeAllSeries();
        for (QAbstractAxis* axis : c->axes())
            c->removeAxis(axis), delete axis;
        m_smooth = nullptr;
        m_straight = nullptr;
        m_points = nullptr;
        m_pointsColor = QColor();
        m_ends = nullptr;
        m_bars = nullptr;
        m_kind = kind;
        auto* y = new QValueAxis;
        y->setLabelFormat(QStringLiteral("%g"));
        c->addAxis(y, Qt::AlignLeft);
        if (kind == ChartSpec::Kind::Bars) {
            m_bars = new QBarSeries;
            m_bars->setBarWidth(0.8);
            c->addSeries(m_bars);
            auto* x = new QBarCategoryAxis;
            c->addAxis(x, Qt::AlignBottom);
            m_bars->attachAxis(x);
            m_bars->attachAxis(y);
            return;
        }
        auto* x = new QDateTimeAxis;
        x->setFormat(QStringLiteral("d MMM"));
        x->setTickCount(5);
        // Five dates at the default label size were elided ("19 s…") in a 420 px window.
        QFont small = x->labelsFont();
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.8);
        else
            small.setPixelSize(std::max(9, small.pixelSize() * 8 / 10));
        x->setLabelsFont(small);
        y->setLabelsFont(small);
        c->addAxis(x, Qt::AlignBottom);
        if (kind != ChartSpec::Kind::Point) {
            m_smooth = new QSplineSeries;
            m_straight = new QLineSeries;
            for (QXYSeries* line : {static_cast<QXYSeries*>(m_smooth), static_cast<QXYSeries*>(m_straight)}) {
                c->addSeries(line);
                line->attachAxis(x);
                line->attachAxis(y);
            }
        }
        m_points = new QScatterSeries;
        m_points->setMarkerSize(7);
        m_points->setBorderColor(Qt::transparent);
        c->addSeries(m_points);
        m_points->attachAxis(x);
        m_points->attachAxis(y);
        if (kind == ChartSpec::Kind::Line) {
            m_ends = new QScatterSeries;
            m_ends->setMarkerSize(8);
            m_ends->setBorderColor(Qt::transparent);
            c->addSeries(m_ends);
            m_ends->attachAxis(x);
            m_ends->attachAxis(y);
        }
    }

    // One point a pixel of the plot; before the first layout, a phone-wide plot.
    static qsizetype shownCount(const QRectF& plot) { return plot.width() >= 16 ? qsizetype(plot.width()) : 360; }

    void drawLine(const ChartSpec& spec)
    {
        m_shownCount = shownCount(chart()->plotArea());
        m_shown = decimatedPoints(spec.points, m_shownCount);
        const QList<QPointF>& shown = m_shown;
        QColor faint = spec.color;
        faint.setAlphaF(float(spec.pointOpacity));
        if (m_smooth) {
            // A long series has several points per pixel, where smoothing shows nothing and
            // costs half the drawing: it is joined by straight segments.
            const bool dense = spec.points.size() > kSmoothPoints;
            QXYSeries* line = dense ? static_cast<QXYSeries*>(m_straight) : m_smooth;
            QXYSeries* unused = dense ? static_cast<QXYSeries*>(m_smooth) : m_straight;
            QPen pen(spec.color, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            line->setPen(pen);
            line->replace(shown);
            unused->clear();
        }
        // Drawn as one image per point: the default markers are a scene item each, whose
        // making and unmaking on every period change cost more than the drawing.
        if (faint != m_pointsColor) {
            m_pointsColor = faint;
            const qreal ratio = devicePixelRatioF();
            QImage dot(QSize(7, 7) * ratio, QImage::Format_ARGB32_Premultiplied);
            dot.setDevicePixelRatio(ratio);
            dot.fill(Qt::transparent);
            QPainter p(&dot);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(faint);
            p.drawEllipse(QRectF(0, 0, 7, 7));
            p.end();
            m_points->setLightMarker(dot);
        }
        m_points->replace(shown);
        if (m_ends) {
            m_ends->setColor(spec.color);
            QList<QPointF> ends;
            if (!spec.points.isEmpty())
                ends = spec.points.size() == 1 ? QList<QPointF>{spec.points.first()}
                                               : QList<QPointF>{spec.points.first(), spec.points.last()};
            m_ends->replace(ends);
        }
        auto* x = static_cast<QDateTimeAxis*>(chart()->axes(Qt::Horizontal).value(0));
        auto* y = static_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0));
        if (!spec.points.isEmpty()) {
            double lo = spec.points.first().x(), hi = lo, ylo = spec.points.first().y(), yhi = ylo;
            for (const QPointF& p : spec.points) {
                lo = std::min(lo, p.x());
                hi = std::max(hi, p.x());
                ylo = std::min(ylo, p.y());
                yhi = std::max(yhi, p.y());
            }
            // A day on each side, so the end points and their labels are not cut.
            const double day = 86400000.0;
            x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(lo - day)), QDateTime::fromMSecsSinceEpoch(qint64(hi + day)));
            if (spec.yDomain) {
                setRoundTicks(*y, spec.yDomain->first, spec.yDomain->second);
            } else {
                // A flat series is widened by the ticks.
                const double pad = (yhi - ylo) * 0.08;
                setRoundTicks(*y, ylo - pad, yhi + pad);
            }
        }
    }

    void drawBars(const ChartSpec& spec)
    {
        m_bars->clear();
        auto* set = new QBarSet(QString());
        QStringList categories;
        double top = 0;
        for (const QPointF& p : spec.points) {
            set->append(p.y());
            top = std::max(top, p.y());
            categories.append(spec.locale.toString(QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date(), QStringLiteral("d MMM")));
        }
        QLinearGradient fill(0, 0, 0, 1);
        fill.setCoordinateMode(QGradient::ObjectBoundingMode);
        QColor soft = spec.color;
        soft.setAlphaF(0.45f);
        fill.setColorAt(0, spec.color);
        fill.setColorAt(1, soft);
        set->setBrush(fill);
        set->setPen(Qt::NoPen);
        m_bars->append(set);
        auto* x = static_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
        x->setCategories(categories);
        x->setLabelsVisible(categories.size() <= 12);
        x->setGridLineVisible(false);
        setRoundTicks(*static_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0)), 0, top > 0 ? top * 1.1 : 1);
    }

    void placeLabels()
    {
        const bool annotated = m_ends && !m_spec.points.isEmpty();
        m_first->setVisible(annotated);
        m_last->setVisible(annotated && m_spec.points.size() > 1);
        if (!annotated)
            return;
        const QRectF plot = chart()->plotArea();
        // The line where the chart draws it: the labels keep off it.
        QList<QPointF> line;
        line.reserve(m_shown.size());
        for (const QPointF& value : std::as_const(m_shown))
            line.append(chart()->mapToPosition(value, m_ends));
        auto place = [&](QGraphicsSimpleTextItem* item, const QPointF& at, const QString& text) {
            item->setText(text);
            item->setBrush(m_spec.text);
            QFont f = font();
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * 0.85);
            else
                f.setPixelSize(std::max(9, f.pixelSize() * 85 / 100));
            item->setFont(f);
            const QPointF p = chart()->mapToPosition(at, m_ends);
            item->setPos(annotationRect(plot, line, p, item->boundingRect().size(), 6).topLeft());
        };
        place(m_first, m_spec.points.first(), m_spec.firstLabel);
        place(m_last, m_spec.points.last(), m_spec.lastLabel);
    }

    std::optional<ChartSpec::Kind> m_kind;
    ChartSpec m_spec;
    static constexpr qsizetype kSmoothPoints = 150;
    qsizetype m_shownCount = 0;
    QList<QPointF> m_shown; // the points the line is drawn through
    QSplineSeries* m_smooth = nullptr;
    QLineSeries* m_straight = nullptr;
    QScatterSeries* m_points = nullptr;
    QScatterSeries* m_ends = nullptr;
    QColor m_pointsColor;
    QBarSeries* m_bars = nullptr;
    QGraphicsSimpleTextItem* m_first = nullptr;
    QGraphicsSimpleTextItem* m_last = nullptr;
};

} // namespace

class ChartsModulePlugin : public QObject, public ChartsModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZtlChartsModule_iid)
    Q_INTERFACES(ztl::ChartsModule)

public:
    QWidget* create(const ChartSpec& spec, QWidget* parent) override
    {
        auto* chart = new ChartWidget(parent);
        chart->draw(spec);
        return chart;
    }

    void update(QWidget* chart, const ChartSpec& spec) override
    {
        if (auto* c = dynamic_cast<ChartWidget*>(chart))
            c->draw(spec);
    }
};

} // namespace ztl

#include "charts_module_plugin.moc"
