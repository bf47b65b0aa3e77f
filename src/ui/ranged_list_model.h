#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <utility>

namespace ztl {

// A list model that moves from one list of rows to the next in ranges: rows that went away
// are removed, new rows inserted, rows whose shown content changed report dataChanged. So a
// view keeps its current row, selection and scroll position across a search, a star or a
// delete. A whole reset happens only for a first fill and when the kept rows changed their
// order.
class RangedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // `key(row)` identifies a row (unique within a list); `same(a, b)` says that a kept row
    // shows the same content.
    template <typename Row, typename KeyOf, typename Same>
    void updateRows(QList<Row>& rows, QList<Row> next, KeyOf key, Same same)
    {
        if (rows.isEmpty()) { // nothing on screen to keep
            beginResetModel();
            rows = std::move(next);
            endResetModel();
            return;
        }
        using Key = std::decay_t<decltype(key(next.front()))>;
        QHash<Key, qsizetype> position;
        position.reserve(next.size());
        for (qsizetype j = 0; j < next.size(); ++j)
            position.insert(key(next[j]), j);
        bool ordered = position.size() == next.size();
        qsizetype last = -1;
        for (qsizetype i = 0; ordered && i < rows.size(); ++i) {
            const auto it = position.constFind(key(rows[i]));
            if (it == position.cend())
                continue;
            ordered = *it > last;
            last = *it;
        }
        if (!ordered) {
            beginResetModel();
            rows = std::move(next);
            endResetModel();
            return;
        }
        // Removals from the end, one range per run of gone rows.
        for (qsizetype i = rows.size() - 1; i >= 0;) {
            if (position.contains(key(rows[i]))) {
                --i;
                continue;
            }
            qsizetype first = i;
            while (first > 0 && !position.contains(key(rows[first - 1])))
                --first;
            beginRemoveRows({}, int(first), int(i));
            rows.remove(first, i - first + 1);
            endRemoveRows();
            i = first - 1;
        }
        // The kept rows are now in the order of `next`: insert the runs of new rows between
        // them, and let the kept ones take their new content.
        QList<bool> changed(next.size(), false);
        for (qsizetype j = 0; j < next.size();) {
            if (j < rows.size() && key(rows[j]) == key(next[j])) {
                changed[j] = !same(rows[j], next[j]);
                rows[j] = std::move(next[j]);
                ++j;
                continue;
            }
            qsizetype end = j;
            while (end < next.size() && (j >= rows.size() || key(next[end]) != key(rows[j])))
                ++end;
            beginInsertRows({}, int(j), int(end - 1));
            rows.insert(j, end - j, Row());
            for (qsizetype k = j; k < end; ++k)
                rows[k] = std::move(next[k]);
            endInsertRows();
            j = end;
        }
        // Changed kept rows report it, in runs.
        for (qsizetype i = 0; i < changed.size();) {
            if (!changed[i]) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < changed.size() && changed[end])
                ++end;
            emit dataChanged(index(int(i)), index(int(end - 1)));
            i = end;
        }
    }
};

} // namespace ztl
