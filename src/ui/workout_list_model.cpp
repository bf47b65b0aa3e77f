/*
 * Turns workouts, flat or grouped under titles, into one list of rows and serves them to views
 * through item roles. Both inputs are first built into a complete new row list; the flat one goes
 * to apply(), the grouped one through setPrepared(), which picks between apply() and a full reset.
 * Rows are matched between the old and new lists by a key of title, or of workout id and
 * occurrence. Row texts are made while building, whereas dates, heights and folded search texts
 * are filled in by const readers and kept in the row.
 */
#include "ui/workout_list_model.h"

#include "api/api_client.h"
#include "core/formatters.h"
#include "ui/workout_row.h"

#include <QHash>

namespace ztl {

WorkoutListModel::WorkoutListModel(QObject* parent) : RangedListModel(parent) {}

WorkoutListModel::Row WorkoutListModel::workoutRow(Workout workout, int position, int occurrence)
{
    Row row;
    // What a row can show; the search and the tooltip read the whole title.
    row.text = clippedText(workoutRowTitle(workout), kRowTextChars);
    // Moved only after the title has been read from it above.
    row.workout = std::move(workout);
    row.position = position;
    row.occurrence = occurrence;
    return row;
}

void WorkoutListModel::setWorkouts(QList<Workout> workouts)
{
    QList<Row> next;
    next.reserve(workouts.size());
    QHash<qint64, int> seen;
    for (Workout& w : workouts) {
        // A new id starts at 0, so ids 7, 7, 9 get occurrences 0, 1, 0 and the two rows of workout
        // 7 keep distinct keys.
        const int occurrence = seen[w.id]++;
        next.append(workoutRow(std::move(w), 0, occurrence));
    }
    apply(std::move(next));
}

void WorkoutListModel::setSections(QList<WorkoutSection> sections)
{
    setPrepared(prepareSections(std::move(sections)));
}

WorkoutListModel::Prepared WorkoutListModel::prepareSections(QList<WorkoutSection> sections)
{
    qsizetype count = 0;
    // One title row for each section plus its workouts: sections of 3 and 0 workouts give 4 + 1 =
    // 5 rows.
    for (const WorkoutSection& section : sections)
        count += 1 + section.workouts.size();
    // Each section is moved out when its index comes up, which works because the callee asks for
    // every index once, and before `sections` goes out of scope.
    return prepareSections(sections.size(), count, [&sections](qsizetype i) { return std::move(sections[i]); });
}

WorkoutListModel::Prepared WorkoutListModel::prepareSections(qsizetype count, qsizetype rowCount,
                                                             const std::function<WorkoutSection(qsizetype)>& make)
{
    Prepared prepared;
    QList<Row>& next = prepared.m_rows;
    next.reserve(rowCount);
    // Counted across all sections, not per section, so a workout listed under two titles still
    // gets two different keys.
    QHash<qint64, int> seen;
    for (qsizetype s = 0; s < count; ++s) {
        WorkoutSection section = make(s);
        Row title;
        title.isTitle = true;
        title.text = std::move(section.title);
        next.append(std::move(title));
        const qsizetype size = section.workouts.size();
        for (qsizetype i = 0; i < size; ++i) {
            Workout& w = section.workouts[i];
            // The flags combine: three workouts get 1, 0 and 2, and a lone one gets 3, being both
            // first and last.
            const int position = (i == 0 ? FirstInSection : 0) | (i == size - 1 ? LastInSection : 0);
            const int occurrence = seen[w.id]++;
            next.append(workoutRow(std::move(w), position, occurrence));
        }
    }
    return prepared;
}

void WorkoutListModel::setPrepared(Prepared prepared)
{
    // Both sizes count, since leaving a long list costs as much as entering one; exactly
    // kRangedRowLimit rows still go by ranges.
    if (m_rows.size() <= kRangedRowLimit && prepared.m_rows.size() <= kRangedRowLimit)
        return apply(std::move(prepared.m_rows));
    beginResetModel();
    // After the swap `prepared` holds the old rows, which are handed off only once the reset has
    // ended.
    std::swap(m_rows, prepared.m_rows);
    endResetModel();
    disposeInBackground(std::move(prepared.m_rows));
}

void WorkoutListModel::apply(QList<Row> next)
{
    const auto key = [](const Row& row) {
        // Occurrence -1 marks a title, so a title row's key can't equal that of a workout row,
        // whose occurrences start at 0.
        return row.isTitle ? Key{row.text, 0, -1} : Key{{}, row.workout.id, row.occurrence};
    };
    // A kept title row shows the same text; a kept workout row may show any changed field
    // (Workout's own equality compares only what says a list is stale), so it reports
    // dataChanged.
    const auto same = [](const Row& a, const Row& b) { return a.isTitle && b.isTitle; };
    updateRows(m_rows, std::move(next), key, same);
}

QList<Workout> WorkoutListModel::workouts() const
{
    QList<Workout> out;
    out.reserve(m_rows.size());
    for (const Row& row : m_rows) {
        if (!row.isTitle)
            out.append(row.workout);
    }
    return out;
}

// The first match wins when titles repeat.
int WorkoutListModel::sectionRow(const QString& title) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).isTitle && m_rows.at(i).text == title)
            return i;
    }
    return -1;
}

std::optional<Workout> WorkoutListModel::workoutAt(const QModelIndex& index)
{
    // Asking through the role rather than m_rows lets a proxy map the index itself; a title row or
    // an invalid index yields an empty variant, hence nullopt.
    const QVariant v = index.data(WorkoutRole);
    if (!v.canConvert<Workout>())
        return std::nullopt;
    return v.value<Workout>();
}

bool WorkoutListModel::titleOrClientContains(int row, const QString& foldedSearch) const
{
    if (foldedSearch.isEmpty())
        return true;
    const Row& r = m_rows.at(row);
    if (r.isTitle)
        return false;
    // Folded once per row from the full title, not the clipped `text`, so words cut from display
    // are still found. A missing client becomes an empty string, which no non-empty search
    // matches.
    if (!r.folded) {
        const auto client = workoutClientName(r.workout);
        r.folded = std::pair{workoutRowTitle(r.workout).toCaseFolded(), client ? client->toCaseFolded() : QString()};
    }
    return r.folded->first.contains(foldedSearch) || r.folded->second.contains(foldedSearch);
}

int WorkoutListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags WorkoutListModel::flags(const QModelIndex& index) const
{
    // Leaves out the enabled and selectable flags, which is what keeps a title from being picked.
    if (index.isValid() && index.model() == this && index.row() < m_rows.size() && m_rows.at(index.row()).isTitle)
        return Qt::ItemNeverHasChildren;
    return RangedListModel::flags(index);
}

QVariant WorkoutListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (row.isTitle) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return row.text;
        case IsSectionTitleRole: return true;
        default: return {};
        }
    }
    const Workout& w = row.workout;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case TitleRole: return row.text;
    case Qt::AccessibleDescriptionRole: return workoutRowDescription(w);
    case Qt::ToolTipRole: return clippedText(workoutRowTitle(w), kTooltipTextChars);
    case WorkoutRole: return QVariant::fromValue(w);
    case ClientNameRole: {
        const auto client = workoutClientName(w);
        // No client gives an invalid variant, which callers can tell from an empty name.
        return client ? QVariant(*client) : QVariant();
    }
    case DateTextRole:
        if (!row.dateText)
            row.dateText = displayDate(w.workoutDate);
        return *row.dateText;
    case StatusRole: return w.status ? QVariant(*w.status) : QVariant();
    case RowHeightRole:
        if (!row.height)
            row.height = WorkoutRowPainter::height(w);
        return *row.height;
    case IsSectionTitleRole: return false;
    case PositionRole: return row.position;
    default: return {};
    }
}

QHash<int, QByteArray> WorkoutListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(WorkoutRole, QByteArrayLiteral("workout"));
    return names;
}

} // namespace ztl
