#pragma once

#include "workouts/workouts_list_controller.h"

#include <QAbstractListModel>

namespace ztl {

// The week groups as one column of rows: each week's title row, then its workouts. A new
// set of groups is applied as row removals and insertions where the rows that stay keep
// their order, so the view keeps its scroll position and selection while the user types.
class WorkoutsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // The workout of a workout row (the role WorkoutListModel uses, so the shared row
        // helpers read it); none on a title row.
        WorkoutRole = Qt::UserRole + 1,
        IsSectionTitleRole = Qt::UserRole + 20,
        // Where a workout row sits in its week: a PositionFlags value.
        PositionRole,
    };
    enum PositionFlag { FirstInSection = 1, LastInSection = 2 };

    explicit WorkoutsListModel(QObject* parent = nullptr);

    // `entries` must stay valid until the next call.
    void setGroups(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& groups);
    // The index of the title row of the section, -1 when there is none.
    int sectionRow(const QString& title) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        // -1 for a title row.
        int entry = -1;
        QString title;
        int position = 0;
        // What identifies the row across updates: the title, or the id and its occurrence.
        qint64 id = 0;
        int occurrence = 0;
        bool operator==(const Row& other) const
        {
            return entry < 0 ? other.entry < 0 && title == other.title
                             : other.entry >= 0 && id == other.id && occurrence == other.occurrence;
        }
    };
    friend size_t qHash(const Row& row, size_t seed) noexcept;

    const QList<WorkoutsListEntry>* m_entries = nullptr;
    QList<Row> m_rows;
};

} // namespace ztl
