/*
 * Turns the rows of a week list into pixels, sizes, tooltips and button rectangles, reading what
 * it needs from the model's roles at each call. sizeHint reserves the height, paint fills it, and
 * both rely on PositionRole to tell where a week's card begins and ends. contentRect repeats
 * paint's insets for the tooltip test, and actionRect places the buttons for both the painting and
 * the real buttons made by rowButtons, so these geometries must change together. The button the
 * keyboard is on is kept through setKeyAction and read back while painting.
 */
#include "workouts/workouts_list_delegate.h"

#include "core/interface_language.h"
#include "ui/focus_ring.h"
#include "ui/row_part_buttons.h"
#include "ui/workout_list_model.h"
#include "ui/icons.h"
#include "ui/theme.h"
#include "ui/workout_row.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <tuple>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr int kTitleRowHeight = 34;

// One outline for the fill and the clip: the first row of a week rounds the top corners, the
// last the bottom ones. Simplifying a path is the dearest step of a row, and the rows of a list
// have few sizes: each outline is made once.
QPainterPath cardOutline(QSizeF size, bool first, bool last)
{
    // Sizes in quarter pixels, the ends in the low bits.
    static QHash<quint64, QPainterPath> made;
    // The width starts at bit 34 and the height at bit 2, so the height times four must stay below
    // 2^32 to keep out of the width's bits. A first but not last row of 328 by 60 packs 1312, 240
    // and the low bits 10. Position is not in the key: outlines are made at the origin and paint
    // moves them.
    const quint64 key = quint64(qRound64(size.width() * 4)) << 34 | quint64(qRound64(size.height() * 4)) << 2
                      | (first ? 2 : 0) | (last ? 1 : 0);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    const QRectF card(QPointF(0, 0), size);
    QPainterPath shape;
    // With the winding rule the overlapping shapes below add up; the default odd-even rule would
    // leave holes where they overlap.
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(card, WorkoutsListDelegate::cardRadius, WorkoutsListDelegate::cardRadius);
    // A rectangle over the top half squares the two upper corners, and the one below does the same
    // for the lower corners. A middle row gets both and ends up a plain rectangle; a week's single
    // row gets neither and stays round all over.
    if (!first)
        shape.addRect(card.adjusted(0, 0, 0, -card.height() / 2));
    if (!last)
        shape.addRect(card.adjusted(0, card.height() / 2, 0, 0));
    // A window resized by hand passes through many widths.
    if (made.size() > 256)
        made.clear();
    // The caller gets its own implicitly shared copy, so a later clear of the cache cannot change
    // a path already handed out.
    return *made.insert(key, shape.simplified());
}

} // namespace

WorkoutsListDelegate::WorkoutsListDelegate(bool showSource, QObject* parent)
    : QStyledItemDelegate(parent), m_showSource(showSource)
{
    // Colours are read at paint time, so a repaint is enough when the appearance changes. A parent
    // that is not an item view gets no such connection. The viewport is the connection's context,
    // which ends it when the viewport is destroyed.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        connect(&Theme::instance(), &Theme::appearanceChanged, view->viewport(), qOverload<>(&QWidget::update));
}

void WorkoutsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance a = Theme::appearance();
    const QRectF rect = QRectF(option.rect).adjusted(sideInset, 0, -sideInset, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(WorkoutListModel::IsSectionTitleRole).toBool()) {
        QFont font = Theme::font(TextStyle::Footnote, QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(Color::ztlTextSecondary(a));
        const QRectF text = rect.adjusted(4, 0, -4, -6);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetricsF(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }
    // An index that yields no workout is left blank; the painter's state is still restored, as on
    // every way out of paint.
    const auto workout = WorkoutListModel::workoutAt(index);
    if (!workout) {
        painter->restore();
        return;
    }
    const int position = index.data(WorkoutListModel::PositionRole).toInt();
    const bool first = position & WorkoutListModel::FirstInSection;
    // The last row is 10 pixels taller than its card, which leaves the gap before the next week.
    // sizeHint adds those 10 pixels and contentRect takes them off again.
    const bool last = position & WorkoutListModel::LastInSection;
    // One card per week: the first row rounds the top corners, the last the bottom ones.
    const QRectF card = rect.adjusted(0, 0, 0, last ? -10 : 0);
    const QPainterPath outline = cardOutline(card.size(), first, last).translated(card.topLeft());
    painter->fillPath(outline, Color::ztlCard(a));
    // The clip holds until the restore at the end, so the highlight and the divider cannot spill
    // over the rounded corners.
    painter->setClipPath(outline);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver) && option.state.testFlag(QStyle::State_Enabled);
    // While a button of this row has the keyboard, the row's own focus mark is dropped, so that
    // only the button is ringed.
    const std::optional<Action> keyOn = m_rowActions ? keyAction(index) : std::nullopt;
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_Active) && !keyOn;
    paintRowInteraction(*painter, card, hovered, focused, a);
    if (!last) {
        // Half a pixel above the card's edge, the one pixel wide line falls inside the card
        // instead of straddling it.
        painter->setPen(QPen(Color::ztlBorder(a), 1));
        painter->drawLine(QPointF(card.left() + 14, card.bottom() - 0.5), QPointF(card.right(), card.bottom() - 0.5));
    }
    WorkoutRowState state;
    state.showSource = m_showSource;
    state.appearance = a;
    WorkoutRowPainter::paint(*painter, card.toAlignedRect().marginsRemoved(QMargins(14, 0, 14, 0)), *workout, state);
    if (m_rowActions && (hovered || keyOn)) {
        // One pill holding both buttons, over the status badge.
        const QRectF del = actionRect(option.rect, Action::Delete), copy = actionRect(option.rect, Action::Copy);
        // The two 32 pixel buttons and their 8 pixel gap make 72 by 32; two pixels more on each
        // side give 76 by 36, and the radius of 18 makes the ends half circles.
        QPainterPath pill;
        pill.addRoundedRect(del.united(copy).adjusted(-2, -2, 2, 2), del.height() / 2 + 2, del.height() / 2 + 2);
        painter->fillPath(pill, Color::ztlCard2(a));
        painter->setPen(QPen(Color::ztlBorder(a), 1));
        painter->drawPath(pill);
        const int icon = 16;
        const qreal dpr = painter->device()->devicePixelRatioF();
        for (const auto& [button, symbol, color] : {std::tuple{del, u"trash", Color::ztlDanger(a)},
                                                    std::tuple{copy, u"doc.on.doc", Color::ztlAccent(a)}})
            painter->drawPixmap(QPointF(button.center().x() - icon / 2.0, button.center().y() - icon / 2.0),
                                Icons::pixmap(symbol, color, icon, dpr));
        if (keyOn) {
            const QRectF button = *keyOn == Action::Delete ? del : copy;
            paintFocusRing(*painter, button, button.height() / 2);
        }
    }
    painter->restore();
}

void WorkoutsListDelegate::setKeyAction(const QModelIndex& index, std::optional<Action> action)
{
    // A persistent index follows its row when others are inserted or removed and turns invalid
    // when the row itself goes, which makes keyAction answer none. No repaint is asked for here.
    m_keyIndex = action ? QPersistentModelIndex(index) : QPersistentModelIndex();
    m_keyAction = action;
}

std::optional<WorkoutsListDelegate::Action> WorkoutsListDelegate::keyAction(const QModelIndex& index) const
{
    return m_keyIndex.isValid() && m_keyIndex == index ? m_keyAction : std::nullopt;
}

QRect WorkoutsListDelegate::contentRect(const QRect& rowRect, const QModelIndex& index) const
{
    const bool last = index.data(WorkoutListModel::PositionRole).toInt() & WorkoutListModel::LastInSection;
    return rowRect.adjusted(sideInset, 0, -sideInset, last ? -10 : 0).marginsRemoved(QMargins(14, 0, 14, 0));
}

bool WorkoutsListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto workout = WorkoutListModel::workoutAt(index);
    WorkoutRowState state;
    state.showSource = m_showSource;
    // Elision is measured on the rectangle the row's content is painted in, with the same
    // showSource, so the answer matches what is on screen. Otherwise a tooltip left from another
    // row is hidden and the event counts as handled.
    if (!workout || !WorkoutRowPainter::titleElided(contentRect(option.rect, index), *workout, state)) {
        QToolTip::hideText();
        return true;
    }
    // Rich text with the title escaped: a tooltip reads markup-looking text as markup.
    const QString text = index.data(Qt::ToolTipRole).toString();
    // The pre-wrap style keeps the title's own spaces and line breaks while still wrapping long
    // lines. Given the row's rectangle, the tooltip goes away once the pointer leaves it.
    QToolTip::showText(event->globalPos(), u"<p style='white-space:pre-wrap'>"_s + text.toHtmlEscaped() + u"</p>"_s,
                       view->viewport(), option.rect);
    return true;
}

RowPartButtons* WorkoutsListDelegate::rowButtons(QAbstractItemView& view)
{
    const auto part = [](Action action, const QString& text) {
        return RowPartButtons::Part{
            action == Action::Delete ? u"rowDelete"_s : u"rowCopy"_s,
            [action](const QRect& row) { return actionRect(row, action); },
            // With the row's title: the button says which workout it deletes or copies.
            [text](const QModelIndex& index) {
                return WorkoutListModel::workoutAt(index) ? text + u", "_s + index.data(Qt::DisplayRole).toString() : QString();
            }};
    };
    // The labels are looked up here, once, and captured by the parts.
    return new RowPartButtons(view, {part(Action::Delete, localized(u"Șterge"_s)), part(Action::Copy, localized(u"Copiază"_s))});
}

QRect WorkoutsListDelegate::actionRect(const QRect& rowRect, Action action)
{
    constexpr int size = 32;
    // QRect::right() is the last pixel inside, hence the + 1 below. In a row covering x 0 to 359,
    // Copy takes 300 to 331 and Delete 260 to 291.
    const int right = rowRect.right() - sideInset - 12 - (action == Action::Copy ? 0 : size + 8);
    // Level with the status badge, which they cover.
    return {right - size + 1, rowRect.center().y() - size / 2, size, size};
}

QSize WorkoutsListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int width = option.rect.width() > 0 ? option.rect.width() : 360;
    // The viewport's width wins over the option's; 360 serves only when neither gives one.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    if (index.data(WorkoutListModel::IsSectionTitleRole).toBool())
        return {width, kTitleRowHeight};
    // A row without a height takes no room. A height of 60 gives 60 within a week and 70 for its
    // last row, with a 60 pixel card in both.
    const QVariant height = index.data(WorkoutListModel::RowHeightRole);
    if (!height.isValid())
        return {width, 0};
    const bool last = index.data(WorkoutListModel::PositionRole).toInt() & WorkoutListModel::LastInSection;
    return {width, height.toInt() + (last ? 10 : 0)};
}

} // namespace ztl
