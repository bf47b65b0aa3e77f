/*
 * Builds the cards, tiles, pickers and buttons as parented widgets and keeps one chart widget up
 * to date through ChartHost. Each show call with points makes a ChartSpec and stores its colour,
 * then showSpec either leaves an identical chart alone or passes the spec to redraw, which fills
 * in the theme colours and hands it to the charts module. showEmpty goes the other way: it forgets
 * the spec and hides the chart for later reuse. A change of appearance enters redraw directly and
 * works from the stored spec and colour.
 */
#include "progress/progress_views.h"

#include "core/interface_language.h"
#include "core/number_text.h"
#include "ui/accessible_parts.h"
#include "ui/date_locale.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/segmented_choice.h"
#include "ui/shared_views.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::progress {

namespace {

// A colour without a case here gets StyleRole::None, so a label in a new ThemeColor needs its own
// line.
StyleRole roleOf(ThemeColor color)
{
    switch (color) {
    case ThemeColor::Success: return StyleRole::Success;
    case ThemeColor::Danger: return StyleRole::Error;
    case ThemeColor::TextSecondary: return StyleRole::Secondary;
    case ThemeColor::Accent: return StyleRole::AccentText;
    case ThemeColor::Info: return StyleRole::Info;
    case ThemeColor::Warning: return StyleRole::Warning;
    default: return StyleRole::None;
    }
}

} // namespace

QFrame* card(QWidget* parent, int spacing)
{
    auto* frame = new QFrame(parent);
    frame->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*frame, StyleRole::Card);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    return frame;
}

// The cast is unchecked: it holds for frames made by card(), whose layout is a QVBoxLayout.
QVBoxLayout* cardLayout(QFrame* card)
{
    return static_cast<QVBoxLayout*>(card->layout());
}

QWidget* cardTitle(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!symbol.isEmpty()) {
        auto* icon = new QLabel(row);
        icon->setPixmap(Icons::pixmap(symbol, Color::ztlAccent(), 18, row->devicePixelRatioF()));
        layout->addWidget(icon);
    }
    layout->addWidget(plainTextLabel(text, TextStyle::Headline, row, QFont::DemiBold), 1);
    return row;
}

void setTextColor(QLabel& label, ThemeColor color)
{
    Theme::setStyleRole(label, roleOf(color));
}

QLabel* coloredLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent, QFont::Weight weight)
{
    auto* label = plainTextLabel(text, style, parent, weight);
    setTextColor(*label, color);
    return label;
}

namespace {

// A tile's value on one line: a long one (an unrounded per cent) shrinks to 0.7 of its size to
// fit the tile, and only then is clipped.
class FittingValue final : public QLabel {
public:
    // m_base keeps the full-size font, so every resize scales from it and not from an already
    // shrunk one; a tile that grows gets its large text back.
    FittingValue(const QString& text, const QFont& font, QWidget* parent) : QLabel(text, parent), m_base(font)
    {
        setFont(m_base);
        setTextFormat(Qt::PlainText);
        // Ignored lets the layout make the label narrower than its text. With the usual policy the
        // text's width would be the minimum and shrinking would never start.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const int needed = QFontMetrics(m_base).horizontalAdvance(text());
        QFont f = m_base;
        if (needed > width() && width() > 0) {
            // For a text 200 px wide in a 160 px label the scale is 0.8, so 20 pt becomes 16 pt.
            // In a 100 px label 0.5 is raised to 0.7, giving 14 pt, and the rest is clipped.
            const double scale = std::max(0.7, double(width()) / double(needed));
            // A font sized in pixels reports a point size of -1, so it is scaled by its pixel
            // size, kept at 1 or more because Qt rejects zero.
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * scale);
            else
                f.setPixelSize(std::max(1, int(f.pixelSize() * scale)));
        }
        // Setting a font asks for a new layout, which can resize the label again; skipping an
        // equal font ends that round.
        if (f != font())
            setFont(f);
    }

private:
    QFont m_base;
};

} // namespace

QFrame* statTile(const QString& title, const QString& value, ThemeColor valueColor, QWidget* parent, const QString& symbol)
{
    auto* tile = new QFrame(parent);
    tile->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*tile, StyleRole::Card2);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    if (!symbol.isEmpty()) {
        auto* icon = new QLabel(tile);
        icon->setPixmap(Icons::pixmap(symbol, Color::ztlTextSecondary(), 13, tile->devicePixelRatioF()));
        head->addWidget(icon);
    }
    head->addWidget(coloredLabel(title, TextStyle::Caption2, ThemeColor::TextSecondary, tile), 1);
    column->addLayout(head);
    auto* v = new FittingValue(value, Theme::font(TextStyle::Title3, QFont::Bold), tile);
    setTextColor(*v, valueColor);
    v->setObjectName(u"tileValue"_s);
    // The full value stays readable here when the label clips it.
    v->setToolTip(value);
    column->addWidget(v);
    return tile;
}

QWidget* segmentedPicker(const QString& name, const QString& label, const QStringList& labels, int checked,
                         QWidget* parent, std::function<void(int)> chosen)
{
    auto* picker = new SegmentedChoice(label, parent);
    picker->setObjectName(name);
    // A custom QWidget subclass does not paint its style sheet background by itself without this
    // attribute.
    picker->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*picker, StyleRole::Segments);
    // Four or five segments share a 420 px window: the theme's segment text (15 pt, wide
    // padding) cut "4 săpt." and "Greutate" there. One sheet for the track: a sheet per
    // segment cost the tab's first frame several milliseconds.
    picker->setStyleSheet(u"QPushButton { font-size: 12pt; padding-left: 2px; padding-right: 2px; }"_s);
    picker->row()->setContentsMargins(3, 3, 3, 3);
    picker->row()->setSpacing(3);
    for (int i = 0; i < labels.size(); ++i) {
        // The index doubles as the button's id, which is what idClicked later passes to `chosen`.
        QPushButton* b = picker->addSegment(labels.at(i), i);
        b->setObjectName(name + QString::number(i));
        b->setChecked(i == checked);
        b->setMinimumHeight(30);
        // Segments share the row's width: a narrow window shrinks them instead of scrolling.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
        Theme::setStyleRole(*b, StyleRole::Segment);
    }
    // idClicked follows clicks, not setChecked, so the initial selection above does not call
    // `chosen`.
    QObject::connect(picker->group(), &QButtonGroup::idClicked, picker, std::move(chosen));
    return picker;
}

QWidget* seeAllButton(QWidget* parent, const QString& spoken, std::function<void()> clicked)
{
    auto* b = new QPushButton(localized(u"Vezi toate"_s), parent);
    b->setObjectName(u"seeAll"_s);
    b->setAccessibleName(spoken);
    b->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    b->setMinimumHeight(34);
    Theme::setStyleRole(*b, StyleRole::Tinted);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(clicked));
    return b;
}

// Widgets are deleted at once, not later, so this must not run from a signal of a widget inside
// the layout: the sender would be destroyed while still emitting.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* l = item->layout())
            clearLayout(l);
        // A nested layout is its own item, so this frees it after its contents are gone; for a
        // spacer it is the only step.
        delete item;
    }
}

ChartHost::ChartHost(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The spec holds resolved colours, which go stale when the appearance changes. This calls
    // redraw directly because showSpec would find the same series and return.
    connect(&Theme::instance(), &Theme::appearanceChanged, this, [this] { redraw(); });
}

namespace {

ChartSpec specOf(ChartSpec::Kind kind, const QList<ChartPoint>& points)
{
    ChartSpec s;
    s.kind = kind;
    s.points.reserve(points.size());
    for (const ChartPoint& p : points)
        s.points.append(QPointF(double(p.at), p.value));
    return s;
}

} // namespace

// The vertical range and the point opacity are computed from the series, and the first and last
// values are written out. With a single point both labels show the same value.
void ChartHost::showLine(const QList<ChartPoint>& points, const QString& unit, ThemeColor color)
{
    ChartSpec s = specOf(ChartSpec::Kind::Line, points);
    const YDomain d = chartYDomain(points);
    s.yDomain = std::pair(d.lower, d.upper);
    s.pointOpacity = pointOpacity(points.size());
    // first() and last() require a non-empty list.
    if (!points.isEmpty()) {
        s.firstLabel = annotationText(points.first().value, unit);
        s.lastLabel = annotationText(points.last().value, unit);
    }
    m_color = color;
    showSpec(std::move(s), points, unit);
}

void ChartHost::showLinePoints(const QList<ChartPoint>& points, ThemeColor color, const QString& unit)
{
    // Stored before showSpec, which compares it with the colour last drawn.
    m_color = color;
    showSpec(specOf(ChartSpec::Kind::LinePoints, points), points, unit);
}

void ChartHost::showBars(const QList<ChartPoint>& points, ThemeColor color, const QString& unit)
{
    m_color = color;
    showSpec(specOf(ChartSpec::Kind::Bars, points), points, unit);
}

// The point travels as a list of one, so it gets its vertical range and its reading the way a line
// does.
void ChartHost::showPoint(const ChartPoint& point, ThemeColor color, const QString& unit)
{
    ChartSpec s = specOf(ChartSpec::Kind::Point, {point});
    const YDomain d = chartYDomain({point});
    s.yDomain = std::pair(d.lower, d.upper);
    m_color = color;
    showSpec(std::move(s), {point}, unit);
}

void ChartHost::showEmpty(const EmptyTexts& texts)
{
    // Without a spec, redraw returns early, so a change of appearance cannot bring the hidden
    // chart back over the empty state.
    m_spec.reset();
    m_reading = {};
    if (m_chart)
        m_chart->hide();
    // The QPointer turns null on deletion, and deleting null does nothing, so the first call needs
    // no check.
    delete m_empty;
    m_empty = new EmptyStateView(texts.icon, texts.title, texts.message, std::nullopt, {}, this);
    m_empty->setObjectName(u"chartEmpty"_s);
    layout()->addWidget(m_empty);
}

void ChartHost::showSpec(ChartSpec spec, const QList<ChartPoint>& points, const QString& unit)
{
    // Computed before redraw, which copies it into the chart's accessible texts.
    m_reading = chartReading(points, unit, interfaceLocale());
    // The tab shows its chart again on every change of its state (a reload starting, another
    // chart picked and back): the same series in the same colour is not drawn twice.
    if (m_spec && m_chart && !m_empty && m_drawnColor == m_color && m_spec->kind == spec.kind
        && m_spec->pointOpacity == spec.pointOpacity && m_spec->yDomain == spec.yDomain
        && m_spec->firstLabel == spec.firstLabel && m_spec->lastLabel == spec.lastLabel && m_spec->points == spec.points)
        return;
    delete m_empty;
    m_spec = std::move(spec);
    redraw();
}

void ChartHost::redraw()
{
    if (!m_spec)
        return;
    // Remembered apart from the spec because showSpec's comparison leaves out the spec's resolved
    // colours.
    m_drawnColor = m_color;
    m_spec->color = themeColor(m_color.value_or(ThemeColor::Info)).resolve();
    m_spec->text = Color::ztlTextSecondary();
    m_spec->grid = Color::ztlBorder();
    m_spec->background = Color::ztlCard();
    m_spec->locale = interfaceLocale();
    ChartsModule* module = chartsModule();
    // The spec stays stored and m_chart stays null, so the next show call is not skipped as
    // unchanged and tries again.
    if (!module)
        return;
    // The widget is created once and then updated in place; show() undoes the hiding done by
    // showEmpty.
    if (!m_chart) {
        m_chart = module->create(*m_spec, this);
        layout()->addWidget(m_chart);
    } else {
        module->update(m_chart, *m_spec);
        m_chart->show();
    }
    // What the chart shows, for the screen reader.
    m_chart->setAccessibleName(m_reading.name);
    m_chart->setAccessibleDescription(m_reading.description);
}

} // namespace ztl::progress
