/*
 * Draws a workout as one list row: title with an optional SOLO mark, date line, session figures
 * and muscle group chips on the left, a status badge on the right. The widget and the item
 * delegate both hand their row to WorkoutRowPainter::paint, which keeps finished rows as pixmaps
 * in one shared cache and calls paintRow when none matches. The measuring functions and paintRow
 * walk the same sections under the same conditions, so a change to one side has to be made on the
 * other. The cache has no lock and holds pixmaps, so painting belongs to the GUI thread.
 */
#include "ui/workout_row.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/text.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/session_stats_bar.h"
#include "ui/status_badge.h"

#include <QAbstractItemView>
#include <QCache>
#include <QCoreApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr qreal kPaddingY = 2;
constexpr qreal kColumnSpacing = 8;
constexpr qreal kLineSpacing = 6;
constexpr qreal kChipSpacing = 4;
// Between the column and the status badge: the row's spacing around its flexible space.
constexpr qreal kBadgeGap = 12;

QFont titleFont() { return Theme::font(TextStyle::Headline); }
QFont dateFont() { return Theme::font(TextStyle::Caption); }

// Rounded up, so a fractional font height never makes a line shorter than its text.
qreal lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// A quarter more than the font's pixel size, rounded: 12 gives 15, 13 gives 16. The font must have
// its size set in pixels, since pixelSize() is -1 otherwise.
int symbolBox(const QFont& font)
{
    return int(std::lround(font.pixelSize() * 1.25));
}

Capsule soloCapsule(Appearance appearance)
{
    const QColor accent = Color::ztlAccent(appearance);
    QColor soft = accent;
    soft.setAlphaF(0.14f);
    return {localized(u"SOLO"_s), Theme::font(TextStyle::Caption2, QFont::Bold), accent, soft, 6, 2};
}

Capsule chipCapsule(const QString& part, Appearance appearance)
{
    QColor soft = Color::ztlAccent(appearance);
    soft.setAlphaF(0.12f);
    return {muscleGroupName(part), Theme::font(TextStyle::Caption2, QFont::DemiBold), Color::ztlInfo(appearance), soft, 6, 2};
}

// The SOLO mark's height counts even when the mark is not shown, so the row's height does not
// depend on showSource. The appearance only picks colours here, so Light will do for measuring.
qreal titleLineHeight() { return std::max(lineHeight(titleFont()), soloCapsule(Appearance::Light).size().height()); }
qreal dateLineHeight() { return std::max<qreal>(lineHeight(dateFont()), symbolBox(dateFont())); }
qreal chipLineHeight() { return chipCapsule(u"CHEST"_s, Appearance::Light).size().height(); }

// Adds the sections up as paintRow steps through them, with a gap before each one after the title.
// The chip line is counted as soon as there is a group, even if the column turns out too narrow
// for a single chip.
qreal columnHeight(const Workout& w)
{
    qreal h = titleLineHeight() + kColumnSpacing + dateLineHeight();
    if (showsSessionStats(w))
        h += kColumnSpacing + SessionStatsBarPainter::height();
    if (!workoutMuscleGroupParts(w).isEmpty())
        h += kColumnSpacing + chipLineHeight();
    return h;
}

// The position is rounded to whole units to keep the icon's edges sharp, and the pixmap is asked
// for at the device's pixel ratio so it is not scaled up on a dense screen.
void drawSymbol(QPainter& painter, const QString& symbol, const QColor& color, const QPointF& topLeft, int box)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), Icons::pixmap(symbol, color, box, dpr));
}

// The text column: the row less the status badge and the gap before it.
qreal columnWidth(const QRect& rect, const Workout& w)
{
    // With a row 360 wide and a badge 80 wide this leaves 360 - 80 - 12 = 268. A row narrower than
    // its badge and gap gets 0, not a negative width.
    return std::max<qreal>(0, rect.width() - statusBadgeCapsule(w.status).size().width() - kBadgeGap);
}

// What the title line leaves the title: the column less the SOLO mark.
qreal titleWidthIn(const QRect& rect, const Workout& w, const WorkoutRowState& state)
{
    const qreal width = columnWidth(rect, w);
    if (!workoutRowShowsSolo(w, state.showSource))
        return width;
    // Continuing that example, a mark 40 wide leaves the title 268 - 40 - 6 = 222.
    return std::max<qreal>(0, width - soloCapsule(state.appearance).size().width() - kLineSpacing);
}

// Declared ahead because the painter functions below call it; its body stands in the second
// unnamed namespace.
void paintRow(QPainter& painter, const QRect& rect, const Workout& w, const WorkoutRowState& state);

// Rows painted before, as they were painted: a list repaints the same rows at every change of
// its filter, scroll or hover, and a row's texts are shaped several times each.
struct RowKey {
    qint64 id;
    QSize size;
    // A window moved to a screen with another pixel ratio needs its own pixmap, as the kept one
    // would be scaled there.
    qreal dpr;
    bool showSource, pressed;
    Appearance appearance;
    QString language; // the texts and dates are the interface language's
    bool operator==(const RowKey&) const = default;
};
// Takes in the same fields that operator== compares. A field added to the key belongs in both, and
// equal keys must go on giving equal hashes.
size_t qHash(const RowKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.id, k.size.width(), k.size.height(), k.dpr, k.showSource, k.pressed, int(k.appearance),
                      k.language);
}
// What of a workout its row shows: a reloaded row of the same id may show something else.
struct RowLook {
    std::optional<QString> title, workoutDate, workoutTime, sessionStart, sessionFinish, status, workedGroups;
    // Only the presence of a trainer changes the row, through the SOLO mark, so the id itself is
    // not kept.
    bool hasTrainer = false;
    std::optional<qint64> totalSeconds, pauseSeconds;
    std::optional<double> volume;
    explicit RowLook(const Workout& w)
        : title(w.title), workoutDate(w.workoutDate), workoutTime(w.workoutTime), sessionStart(w.sessionStart),
          sessionFinish(w.sessionFinish), status(w.status), workedGroups(w.workedGroups),
          hasTrainer(w.trainerID.has_value()), totalSeconds(w.totalSeconds), pauseSeconds(w.pauseSeconds),
          volume(w.volume)
    {
    }
    // A field that paintRow starts to draw has to be added above as well, or a reloaded workout
    // would go on showing its old pixmap.
    bool operator==(const RowLook&) const = default;
};
struct PaintedRow {
    RowLook look;
    QPixmap pixmap;
};
QCache<RowKey, PaintedRow>& paintedRows()
{
    // About 16 MB of pixmaps, counted in kilobytes; gone with the application, as pixmaps must.
    static QCache<RowKey, PaintedRow> cache(16 * 1024);
    static const bool cleared = [] {
        // Post routines run while the application object is being destroyed, which is earlier than
        // the destruction of function statics. The cache object itself therefore dies empty.
        qAddPostRoutine([] { paintedRows().clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return cache;
}

} // namespace

namespace WorkoutRowPainter {

// Follows paintRow's own two cuts: by character count first, then by width. The count is tested
// first, so a very long title is never measured.
bool titleElided(const QRect& rect, const Workout& workout, const WorkoutRowState& state)
{
    const QString title = workoutRowTitle(workout);
    return title.size() > kRowTextChars
        || QFontMetricsF(titleFont()).horizontalAdvance(title) > titleWidthIn(rect, workout, state);
}

// The taller of column and badge decides, plus the padding above and below: a column of 70 beside
// a badge of 24 gives 70 + 4 = 74.
int height(const Workout& workout)
{
    const qreal badge = statusBadgeCapsule(workout.status).size().height();
    return int(std::ceil(std::max(columnHeight(workout), badge) + 2 * kPaddingY));
}

// The state is not read, because neither the SOLO mark nor the pressed look changes the height.
QSize sizeHint(const Workout& workout, const WorkoutRowState&)
{
    return {360, height(workout)};
}

void paint(QPainter& painter, const QRect& rect, const Workout& w, const WorkoutRowState& state)
{
    if (rect.isEmpty())
        return;
    // A scaled or rotated painter would blur a kept pixmap: painted as it is.
    if (!painter.device() || painter.transform().type() > QTransform::TxTranslate) {
        // Drawn straight onto the caller's painter, without reading or filling the cache.
        paintRow(painter, rect, w, state);
        return;
    }
    const qreal dpr = painter.device()->devicePixelRatioF();
    // The key holds the size but not the position, so a row that has scrolled elsewhere finds its
    // pixmap again.
    const RowKey key{w.id, rect.size(), dpr, state.showSource, state.pressed, state.appearance, StringsStore::interfaceLanguageCode()};
    QCache<RowKey, PaintedRow>& cache = paintedRows();
    const PaintedRow* kept = cache.object(key);
    // A kept row whose look differs is painted anew, and the insert below replaces it under the
    // same key.
    if (!kept || !(kept->look == RowLook(w))) {
        auto* row = new PaintedRow{RowLook(w), QPixmap(rect.size() * dpr)};
        // Set before painting, so that paintRow works in the same logical units here as on the
        // screen.
        row->pixmap.setDevicePixelRatio(dpr);
        // A new pixmap's content is undefined, and the row draws no background: the hover fill
        // beneath has to show through.
        row->pixmap.fill(Qt::transparent);
        {
            // The inner block ends this painter before the pixmap is handed to the cache and
            // drawn.
            QPainter p(&row->pixmap);
            paintRow(p, QRect(QPoint(0, 0), rect.size()), w, state);
        }
        // Four bytes a pixel: a row of 360 by 74 at ratio 2 is 720 x 148 x 4 / 1024 = 416, plus 1
        // makes 417, so some 39 such rows fit. The added 1 keeps a tiny row from counting as
        // nothing.
        const qsizetype kilobytes = qsizetype(row->pixmap.width()) * row->pixmap.height() * 4 / 1024 + 1;
        // The cache owns the row from the insert on. The pointer stays good until the final draw,
        // as nothing else is inserted in between.
        kept = row;
        if (!cache.insert(key, row, kilobytes)) {
            // Larger than the whole cache: drawn once from here (insert has deleted it).
            paintRow(painter, rect, w, state);
            return;
        }
    }
    painter.drawPixmap(rect.topLeft(), kept->pixmap);
}

void warmUp()
{
    static bool warmed = false;
    if (std::exchange(warmed, true))
        return;
    Workout w;
    w.title = QString::fromLatin1("Antrenament: piept, spate, picioare"); // any words: their glyphs
    w.workoutDate = QDate::currentDate().toString(Qt::ISODate);
    w.workoutTime = u"18:30:00"_s;
    // The date takes ten characters and the blank one, so the clock time starts where
    // workoutSessionRange reads it.
    w.sessionStart = w.workoutDate.value() + u" 18:35:00"_s;
    w.sessionFinish = w.workoutDate.value() + u" 19:42:00"_s;
    w.status = u"COMPLETED"_s;
    // 67 minutes, the span from 18:35 to 19:42 above.
    w.totalSeconds = 4020;
    w.pauseSeconds = 610;
    w.volume = 12'487.5;
    w.workedGroups = u"CHEST,BACK,LEGS,SHOULDERS,ARMS"_s;
    QImage image(420, height(w), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    WorkoutRowState state;
    // With no trainer set on the sample, this brings in the SOLO mark and its font too.
    state.showSource = true;
    // Drawn, not kept: the sample is no list's row.
    paintRow(painter, image.rect(), w, state);
}

} // namespace WorkoutRowPainter

namespace {

// Draws the badge first, then the column from top to bottom, with y moving on by each section's
// height and gap. Those steps have to add up to columnHeight, or the last section would run into
// the clip.
void paintRow(QPainter& painter, const QRect& rect, const Workout& w, const WorkoutRowState& state)
{
    const Appearance a = state.appearance;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Lists are often narrower than a row wants; nothing may land on a neighbouring row.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (state.pressed)
        painter.setOpacity(0.55);

    const QRectF content = QRectF(rect).adjusted(0, kPaddingY, 0, -kPaddingY);
    const Capsule badge = statusBadgeCapsule(w.status, a);
    const QSizeF badgeSize = badge.size();
    // In a row narrower than the badge, the badge starts at the left edge and is clipped on the
    // right.
    const qreal badgeLeft = std::max(content.left(), content.right() - badgeSize.width());
    badge.paint(painter, QPointF(badgeLeft, std::round(content.center().y() - badgeSize.height() / 2)));

    const qreal left = content.left();
    const qreal width = columnWidth(rect, w);
    // The column is centred when there is height to spare: 80 of content around a column of 60
    // starts it 10 lower. When there is too little, it starts at the top and the clip cuts its
    // end.
    qreal y = std::round(content.top() + std::max<qreal>(0, (content.height() - columnHeight(w)) / 2));

    // Title line: the title keeps what the SOLO mark leaves.
    {
        const qreal h = titleLineHeight();
        const qreal titleWidth = titleWidthIn(rect, w, state);
        std::optional<Capsule> solo;
        if (workoutRowShowsSolo(w, state.showSource))
            solo = soloCapsule(a);
        const QFont font = titleFont();
        const QFontMetricsF metrics(font);
        // Only what a line can hold is measured: eliding a megabyte title takes seconds.
        const QString title = metrics.elidedText(clippedText(workoutRowTitle(w), kRowTextChars), Qt::ElideRight, titleWidth);
        // The width the title really takes, so the mark follows the text and not the column's
        // edge: a title 120 wide puts the mark 126 from the left.
        const qreal shown = std::min(titleWidth, metrics.horizontalAdvance(title));
        painter.setFont(font);
        painter.setPen(Color::ztlText(a));
        painter.drawText(QRectF(left, y, titleWidth, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        if (solo)
            solo->paint(painter, QPointF(std::round(left + shown + kLineSpacing), std::round(y + (h - solo->size().height()) / 2)));
        y += h + kColumnSpacing;
    }

    // Date line.
    {
        const qreal h = dateLineHeight();
        const QFont font = dateFont();
        const int box = symbolBox(font);
        const QColor secondary = Color::ztlTextSecondary(a);
        drawSymbol(painter, u"calendar"_s, secondary, QPointF(left, y + (h - box) / 2), box);
        const qreal textLeft = left + box + kLineSpacing;
        // What the icon and its gap leave of the column: 268 - 15 - 6 = 247 with an icon of 15.
        const qreal textWidth = std::max<qreal>(0, left + width - textLeft);
        painter.setFont(font);
        painter.setPen(secondary);
        painter.drawText(QRectF(textLeft, y, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(workoutDateLine(w), Qt::ElideRight, textWidth));
        y += h + kColumnSpacing;
    }

    if (showsSessionStats(w)) {
        const qreal h = SessionStatsBarPainter::height();
        SessionStatsBarPainter::paint(painter, QRectF(left, y, width, h), w, a);
        y += h + kColumnSpacing;
    }

    // Chips that do not fit the column are left out rather than cut.
    const QStringList parts = workoutMuscleGroupParts(w);
    if (!parts.isEmpty()) {
        qreal x = left;
        for (const QString& part : parts) {
            const Capsule chip = chipCapsule(part, a);
            const qreal chipWidth = chip.size().width();
            // The half unit forgives rounding in fractional widths, so a chip that fits exactly is
            // not dropped. The loop stops at the first chip that does not fit; a narrower one
            // after it is not tried, which keeps the shown groups an unbroken start of the list.
            if (x + chipWidth > left + width + 0.5)
                break;
            chip.paint(painter, QPointF(x, y));
            x += chipWidth + kChipSpacing;
        }
    }
    painter.restore();
}

} // namespace

WorkoutRow::WorkoutRow(Workout workout, bool showSource, QWidget* parent)
    : QWidget(parent), m_workout(std::move(workout)), m_showSource(showSource)
{
    setObjectName(QStringLiteral("workoutRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A repaint is enough, since the appearance is part of the cache key and does not change the
    // size.
    connect(&Theme::instance(), &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

// Another workout may show other sections and so need another height, hence updateGeometry before
// the repaint.
void WorkoutRow::setWorkout(Workout workout)
{
    m_workout = std::move(workout);
    updateGeometry();
    update();
}

// No updateGeometry here: the title line has room for the SOLO mark whether or not it shows.
void WorkoutRow::setShowSource(bool showSource)
{
    m_showSource = showSource;
    update();
}

QSize WorkoutRow::sizeHint() const
{
    return WorkoutRowPainter::sizeHint(m_workout);
}

QSize WorkoutRow::minimumSizeHint() const
{
    return {200, WorkoutRowPainter::height(m_workout)};
}

void WorkoutRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The state reads the current appearance as it is made, so each paint follows the theme.
    WorkoutRowState state;
    state.showSource = m_showSource;
    WorkoutRowPainter::paint(painter, rect(), m_workout, state);
}

// Goes beneath the row's content, so callers run it first. The hover fill is inset by one unit,
// while the ring gets the full rect and is drawn after the painter's state is restored.
void paintRowInteraction(QPainter& painter, const QRectF& rect, bool hovered, bool focused, Appearance appearance)
{
    if (!hovered && !focused)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(1, 1, -1, -1);
    QColor soft = Color::ztlText(appearance);
    soft.setAlphaF(0.05f);
    if (hovered) {
        painter.setBrush(soft);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box, 10, 10);
    }
    painter.restore();
    if (focused)
        paintFocusRing(painter, rect, 10);
}

WorkoutRowDelegate::WorkoutRowDelegate(bool showSource, QObject* parent) : QStyledItemDelegate(parent), m_showSource(showSource)
{
    // The view's viewport is what has to be repainted, and as the receiver it also ends the
    // connection when it is destroyed. With a parent that is not an item view, nothing is
    // connected.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        connect(&Theme::instance(), &Theme::appearanceChanged, view->viewport(), qOverload<>(&QWidget::update));
}

void WorkoutRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto workout = WorkoutListModel::workoutAt(index);
    if (!painter || !workout)
        return QStyledItemDelegate::paint(painter, option, index);
    const Appearance a = Theme::appearance();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver) && option.state.testFlag(QStyle::State_Enabled);
    // The focused row loses its outline while its window is not the active one.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_Active);
    paintRowInteraction(*painter, QRectF(option.rect), hovered, focused, a);
    WorkoutRowState state;
    state.showSource = m_showSource;
    state.appearance = a;
    // The same insets that sizeHint adds are taken off here: a cell of 384 by 90 leaves 360 by 74
    // for the row.
    WorkoutRowPainter::paint(*painter, option.rect.marginsRemoved(m_insets), *workout, state);
}

QSize WorkoutRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto workout = WorkoutListModel::workoutAt(index);
    if (!workout)
        return QStyledItemDelegate::sizeHint(option, index);
    WorkoutRowState state;
    state.showSource = m_showSource;
    return WorkoutRowPainter::sizeHint(*workout, state).grownBy(m_insets);
}

} // namespace ztl
