#pragma once

#include "models/workout.h"

#include <QStyledItemDelegate>

namespace ztl {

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
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the action's button sits on a row painted in `rowRect`.
    static QRect actionRect(const QRect& rowRect, Action action);

private:
    bool m_showSource;
    bool m_rowActions = false;
};

} // namespace ztl
