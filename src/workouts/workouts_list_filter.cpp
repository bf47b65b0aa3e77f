#include "workouts/workouts_list_filter.h"

namespace ztl {

WorkoutsListFilter::WorkoutsListFilter(QObject* parent) : QSortFilterProxyModel(parent), m_weeks(this)
{
    // The shown rows change only through setKept and setWeeks.
    setDynamicSortFilter(false);
    setSourceModel(&m_weeks);
    connect(&m_weeks, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_sourceReset = true; });
}

void WorkoutsListFilter::setWeeks(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& weeks,
                                  const QList<int>& kept)
{
    setWeeks(entries, weeks, kept, WorkoutListModel::prepareSections(workoutSections(entries, weeks)));
}

void WorkoutsListFilter::setWeeks(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& weeks,
                                  const QList<int>& kept, WorkoutListModel::Prepared rows)
{
    // The mapping of the new rows is in place before the source moves: the rows it inserts are
    // filtered against it.
    m_entryOfRow.clear();
    for (const WeekGroup& week : weeks) {
        m_entryOfRow.append(-1);
        m_entryOfRow.append(week.rows);
    }
    m_entryCount = entries.size();
    markKept(kept);
    m_sourceReset = false;
    m_weeks.setPrepared(std::move(rows));
    // After a reset the proxy maps the rows afresh against the marks above when first asked
    // (filtering 100,000 rows a second time, and telling the view every row changed, would
    // hold the main thread for a frame or two).
    if (!std::exchange(m_sourceReset, false))
        refilter();
}

void WorkoutsListFilter::setKept(const QList<int>& kept)
{
    markKept(kept);
    refilter();
}

void WorkoutsListFilter::refilter()
{
    // One layout change, not a removal or insert per range: a keystroke scatters hundreds of
    // ranges over 5,000 rows, and the proxy updated its mapping and every view at each (most of
    // the keystroke). Views lay every row out again at a layout change, card edges included;
    // the rows that stay keep their persistent indices.
    invalidate();
}

void WorkoutsListFilter::markKept(const QList<int>& kept)
{
    m_keptEntry.fill(false, m_entryCount);
    for (const int i : kept) {
        if (i >= 0 && i < m_entryCount)
            m_keptEntry[i] = true;
    }
    m_weekShown.fill(false, m_entryOfRow.size());
    qsizetype title = -1;
    for (qsizetype row = 0; row < m_entryOfRow.size(); ++row) {
        const int entry = m_entryOfRow.at(row);
        if (entry < 0)
            title = row;
        else if (title >= 0 && m_keptEntry.at(entry))
            m_weekShown[title] = true;
    }
}

bool WorkoutsListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (sourceRow >= m_entryOfRow.size())
        return false;
    const int entry = m_entryOfRow.at(sourceRow);
    return entry < 0 ? m_weekShown.at(sourceRow) : m_keptEntry.value(entry);
}

QVariant WorkoutsListFilter::data(const QModelIndex& index, int role) const
{
    if (role != WorkoutListModel::PositionRole || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    if (index.data(WorkoutListModel::IsSectionTitleRole).toBool())
        return {};
    // A shown row's neighbours say where its card starts and ends.
    const auto isTitle = [this](int row) {
        return row < 0 || row >= rowCount() || this->index(row, 0).data(WorkoutListModel::IsSectionTitleRole).toBool();
    };
    return (isTitle(index.row() - 1) ? WorkoutListModel::FirstInSection : 0)
           | (isTitle(index.row() + 1) ? WorkoutListModel::LastInSection : 0);
}

} // namespace ztl
