/*
 * Turns a workout into a row of up to three figures, each a glyph over a value over a label, and
 * paints it on the QPainter it is given. One function decides which figures exist, and both the
 * painting and showsSessionStats() go through it, so they agree on when there is nothing to show.
 * The height comes from the fonts and fixed spacing, while the width is shared out at each paint.
 * The widget at the end holds a workout, reports its sizes and passes its rectangle to the
 * painter.
 */
#include "ui/session_stats_bar.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "ui/icons.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr qreal kPaddingY = 10;
constexpr qreal kCellSpacing = 3;
constexpr qreal kRadius = 10;
constexpr qreal kDividerMaxHeight = 30;
constexpr qreal kMinValueScale = 0.75;

QFont symbolFont() { return Theme::font(TextStyle::Caption, QFont::Bold); }
QFont valueFont() { return Theme::font(TextStyle::Subheadline, QFont::Bold); }
QFont labelFont() { return Theme::font(TextStyle::Caption2, QFont::Medium); }

qreal lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// The glyph box of a symbol in a text style: Material glyphs fill about 5/6 of their box, so
// a box a quarter above the font size matches the symbol's ink to the text.
int symbolBox(const QFont& font)
{
    // Needs a font sized in pixels, as pixelSize() is -1 for one sized in points; 12 pixels give a
    // box of 15.
    return int(std::lround(font.pixelSize() * 1.25));
}

qreal cellHeight()
{
    // The first row is as high as the taller of the symbol font's line and the glyph box; paint()
    // works out the same row height, and the two must stay alike.
    return std::max<qreal>(lineHeight(symbolFont()), symbolBox(symbolFont())) + kCellSpacing
           + lineHeight(valueFont()) + kCellSpacing + lineHeight(labelFont());
}

} // namespace

QList<SessionStatCell> sessionStatCells(const Workout& w)
{
    // An unset figure and one under its threshold both leave the cell out. The flags are settled
    // before the list is built because a cell's divider depends on a later figure.
    const bool duration = w.totalSeconds && *w.totalSeconds >= 1;
    const bool pauses = w.pauseSeconds && *w.pauseSeconds >= 1;
    const bool lifted = w.volume && *w.volume > 0;
    QList<SessionStatCell> cells;
    if (duration)
        cells.append({SessionStatCell::Kind::Duration, u"timer"_s, formatDuration(w.totalSeconds),
                      localized(u"Durată"_s), pauses});
    if (pauses)
        cells.append({SessionStatCell::Kind::Pauses, u"pause.circle.fill"_s, formatDuration(w.pauseSeconds),
                      localized(u"Pauze"_s), lifted});
    if (lifted)
        cells.append({SessionStatCell::Kind::Lifted, u"dumbbell.fill"_s, formatDecimal(*w.volume) + u" kg"_s,
                      localized(u"Ridicate"_s), false});
    return cells;
}

bool showsSessionStats(const Workout& workout)
{
    return !sessionStatCells(workout).isEmpty();
}

QColor sessionStatColor(SessionStatCell::Kind kind, Appearance appearance)
{
    switch (kind) {
    case SessionStatCell::Kind::Duration: return Color::ztlBlue(appearance);
    case SessionStatCell::Kind::Pauses: return Color::ztlWarning(appearance);
    case SessionStatCell::Kind::Lifted: return Color::ztlSuccess(appearance);
    }
    // Reached only by a value outside the enumeration; with no default case, a compiler can warn
    // of a kind left out of the switch.
    return Color::ztlBlue(appearance);
}

namespace SessionStatsBarPainter {

int height()
{
    return int(std::ceil(cellHeight() + 2 * kPaddingY));
}

void paint(QPainter& painter, const QRectF& rect, const Workout& workout, Appearance appearance)
{
    const QList<SessionStatCell> cells = sessionStatCells(workout);
    if (cells.isEmpty() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QColor fill = Color::ztlAccent(appearance);
    fill.setAlphaF(0.06f);
    // Half a pixel in: the thin outline is rasterised about a pixel wide and must not leak.
    const QRectF frame = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Color::ztlBorder(appearance), 0.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, kRadius, kRadius);

    const qreal dividers = qreal(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.dividerAfter; }));
    // Each divider takes one pixel: a width of 300 with three cells and two dividers leaves 298 /
    // 3, about 99.3, for each cell.
    const qreal cellWidth = std::max<qreal>(0, (rect.width() - dividers) / qreal(cells.size()));
    const qreal contentTop = rect.top() + (rect.height() - cellHeight()) / 2;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    const QFont symbol = symbolFont();
    const QFont value = valueFont();
    const QFont label = labelFont();
    const qreal symbolRow = std::max<qreal>(lineHeight(symbol), symbolBox(symbol));
    qreal x = rect.left();
    for (const SessionStatCell& cell : cells) {
        const QRectF box(x, contentTop, cellWidth, cellHeight());
        const int glyph = symbolBox(symbol);
        const QPixmap pixmap = Icons::pixmap(cell.symbol, sessionStatColor(cell.kind, appearance), glyph, dpr);
        // Rounded because a pixmap at a fractional position can blur: a centre of 50 and a glyph
        // of 15 give 42.5, drawn at 43.
        painter.drawPixmap(QPointF(std::round(box.center().x() - glyph / 2.0), std::round(box.top() + (symbolRow - glyph) / 2)),
                           pixmap);

        qreal y = box.top() + symbolRow + kCellSpacing;
        QFont shown = value;
        const qreal inner = std::max<qreal>(0, cellWidth - 4);
        const qreal natural = QFontMetricsF(value).horizontalAdvance(cell.value);
        // A value too wide is shrunk to fit, but not below three quarters, and what still does not
        // fit is elided. With a font of 20 pixels and 80 pixels of room, a text 100 wide gets 20 *
        // 0.8 = 16; one 200 wide stops at 20 * 0.75 = 15 and is cut.
        if (natural > inner && natural > 0)
            shown.setPixelSize(std::max(1, int(std::floor(value.pixelSize() * std::max(kMinValueScale, inner / natural)))));
        painter.setFont(shown);
        painter.setPen(Color::ztlText(appearance));
        const QString valueText = QFontMetricsF(shown).elidedText(cell.value, Qt::ElideRight, inner);
        // The row keeps the height of the unshrunk font, so the labels below line up across the
        // cells.
        painter.drawText(QRectF(box.left(), y, cellWidth, lineHeight(value)), Qt::AlignCenter | Qt::TextSingleLine, valueText);
        y += lineHeight(value) + kCellSpacing;

        painter.setFont(label);
        painter.setPen(Color::ztlTextSecondary(appearance));
        painter.drawText(QRectF(box.left(), y, cellWidth, lineHeight(label)), Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(label).elidedText(cell.label, Qt::ElideRight, inner));
        x += cellWidth;

        if (cell.dividerAfter) {
            const qreal h = std::min(kDividerMaxHeight, rect.height());
            const qreal top = rect.top() + (rect.height() - h) / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(Color::ztlBorder(appearance));
            painter.drawRect(QRectF(std::round(x), top, 1, h));
            // The pixel set aside for this divider when the cell width was worked out.
            x += 1;
        }
    }
    painter.restore();
}

} // namespace SessionStatsBarPainter

SessionStatsBar::SessionStatsBar(Workout workout, QWidget* parent) : QWidget(parent), m_workout(std::move(workout))
{
    setObjectName(QStringLiteral("sessionStatsBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SessionStatsBar::setWorkout(Workout workout)
{
    m_workout = std::move(workout);
    // The height does not depend on the workout, so a repaint is enough and the layout need not be
    // told.
    update();
}

QSize SessionStatsBar::sizeHint() const
{
    return {300, SessionStatsBarPainter::height()};
}

QSize SessionStatsBar::minimumSizeHint() const
{
    return {120, SessionStatsBarPainter::height()};
}

void SessionStatsBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SessionStatsBarPainter::paint(painter, QRectF(rect()), m_workout);
}

} // namespace ztl
