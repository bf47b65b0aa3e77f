#pragma once

#include "models/workout.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <optional>

namespace ztl {

class RowPartButtons;

// Paints the week lists: a title row above each week, the week's workouts as one card with
// a divider between rows. With row actions, the row under the pointer shows "Șterge" and
// "Copiază" at its trailing edge (what a swipe offers on a phone).
class WorkoutsListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Action { Delete, Copy };
    // The cards' distance from the list's sides and their corners, which the rows above the
    // list share.
    static constexpr int sideInset = 16;
    static constexpr qreal cardRadius = 10;

    explicit WorkoutsListDelegate(bool showSource, QObject* parent = nullptr);
    void setRowActions(bool on) { m_rowActions = on; }
    // The row button the keyboard is on (its buttons shown, that one ringed); none: the row.
    void setKeyAction(const QModelIndex& index, std::optional<Action> action);
    std::optional<Action> keyAction(const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the action's button sits on a row painted in `rowRect`.
    static QRect actionRect(const QRect& rowRect, Action action);
    // The row buttons as real buttons of the current row, for the keyboard and the screen
    // reader: part 0 is Delete, part 1 Copy, as the actions are numbered.
    static RowPartButtons* rowButtons(QAbstractItemView& view);
    // A title the row cuts short shows whole (up to a paragraph) in the tooltip, as plain text.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QRect contentRect(const QRect& rowRect, const QModelIndex& index) const;
    QPersistentModelIndex m_keyIndex;
    std::optional<Action> m_keyAction;
    bool m_showSource;
    bool m_rowActions = false;
};

} // namespace ztl
