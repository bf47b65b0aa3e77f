#include "workouts/workouts_list_model.h"

#include "ui/workout_row.h"

#include <QHash>
#include <QSet>

namespace ztl {

size_t qHash(const WorkoutsListModel::Row& row, size_t seed) noexcept
{
    return row.entry < 0 ? qHashMulti(seed, 0, row.title) : qHashMulti(seed, 1, row.id, row.occurrence);
}

WorkoutsListModel::WorkoutsListModel(QObject* parent) : QAbstractListModel(parent) {}

void WorkoutsListModel::setGroups(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& groups)
{
    QList<Row> next;
    QHash<qint64, int> seen;
    for (const WeekGroup& g : groups) {
        next.append(Row{-1, g.title, 0, 0, 0});
        for (qsizetype i = 0; i < g.rows.size(); ++i) {
            const int entry = g.rows.at(i);
            const qint64 id = entries.at(entry).workout.id;
            const int position = (i == 0 ? FirstInSection : 0) | (i == g.rows.size() - 1 ? LastInSection : 0);
            next.append(Row{entry, {}, position, id, seen[id]++});
        }
    }
    m_entries = &entries;

    const QSet<Row> nextKeys(next.cbegin(), next.cend());
    const QSet<Row> oldKeys(m_rows.cbegin(), m_rows.cend());
    QList<Row> keptOld, keptNext;
    for (const Row& r : std::as_const(m_rows))
        if (nextKeys.contains(r))
            keptOld.append(r);
    for (const Row& r : std::as_const(next))
        if (oldKeys.contains(r))
            keptNext.append(r);
    // Rows that stay but change places (a reload that moved a workout to another week): the
    // view lays everything out again anyway.
    if (keptOld != keptNext || keptOld.isEmpty()) {
        beginResetModel();
        m_rows = std::move(next);
        endResetModel();
        return;
    }
    // Removals from the bottom up, each run of leaving rows at once.
    for (qsizetype end = m_rows.size() - 1; end >= 0;) {
        if (nextKeys.contains(m_rows.at(end))) {
            --end;
            continue;
        }
        qsizetype begin = end;
        while (begin > 0 && !nextKeys.contains(m_rows.at(begin - 1)))
            --begin;
        beginRemoveRows({}, int(begin), int(end));
        m_rows.remove(begin, end - begin + 1);
        endRemoveRows();
        end = begin - 1;
    }
    // Insertions from the top down: once a run is in, the rows above match the new list.
    for (qsizetype begin = 0; begin < next.size();) {
        if (oldKeys.contains(next.at(begin))) {
            ++begin;
            continue;
        }
        qsizetype end = begin;
        while (end + 1 < next.size() && !oldKeys.contains(next.at(end + 1)))
            ++end;
        beginInsertRows({}, int(begin), int(end));
        m_rows.insert(begin, end - begin + 1, Row{});
        for (qsizetype i = begin; i <= end; ++i)
            m_rows[i] = next.at(i);
        endInsertRows();
        begin = end + 1;
    }
    // The rows that stayed may point at other entries now, and their place in the week may
    // have changed.
    m_rows = std::move(next);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int WorkoutsListModel::sectionRow(const QString& title) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).entry < 0 && m_rows.at(i).title == title)
            return i;
    }
    return -1;
}

int WorkoutsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WorkoutsListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    if (row.entry < 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return row.title;
        case IsSectionTitleRole: return true;
        default: return {};
        }
    }
    // Between a reload and the rows' update a row may name an entry that is gone.
    if (!m_entries || row.entry >= m_entries->size())
        return {};
    const Workout& w = m_entries->at(row.entry).workout;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return workoutRowTitle(w);
    case Qt::AccessibleDescriptionRole: return workoutDateLine(w);
    case WorkoutRole: return QVariant::fromValue(w);
    case IsSectionTitleRole: return false;
    case PositionRole: return row.position;
    default: return {};
    }
}

} // namespace ztl
