#pragma once

#include "models/workout.h"
#include "ui/ranged_list_model.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ztl {

// One titled part of a grouped list (a week): its title row, then its workouts in order.
struct WorkoutSection {
    QString title;
    QList<Workout> workouts;
};

// The workout lists' one model: the workouts in the given order, flat or under section title
// rows. Every update moves from the shown rows to the new ones in ranges (RangedListModel),
// so a view keeps its current row, selection and scroll position across a reload, a search
// or a delete; the screens narrow it with their own proxies.
class WorkoutListModel : public RangedListModel {
    Q_OBJECT
public:
    enum Role {
        // The workout of a workout row; none on a title row.
        WorkoutRole = Qt::UserRole + 1,
        // The row's title cut to what a row can show (kRowTextChars); Qt::ToolTipRole gives
        // more of it (kTooltipTextChars), the workout all of it.
        TitleRole,
        // "First Last" of the workout's client, none without both names.
        ClientNameRole,
        // The date as the trainer's cards show it, formatted when first asked for.
        DateTextRole,
        StatusRole,
        // WorkoutRowPainter::height of the workout, worked out once: a list lays out every row
        // again after a keystroke.
        RowHeightRole,
        IsSectionTitleRole = Qt::UserRole + 20,
        // Where a workout row sits in its section: a PositionFlags value.
        PositionRole,
    };
    enum PositionFlag { FirstInSection = 1, LastInSection = 2 };

private:
    struct Row {
        bool isTitle = false;
        // The section's title, or the workout's row title as a row shows it.
        QString text;
        Workout workout;
        int position = 0;
        // The how-manieth row of the same workout (a workout may come twice).
        int occurrence = 0;
        // Worked out when first needed: only the rows drawn or searched pay for them.
        mutable std::optional<QString> dateText;
        mutable std::optional<std::pair<QString, QString>> folded;
        mutable std::optional<int> height;
    };

public:
    // The rows of a list of sections, made where the caller likes (a worker thread for a long
    // list), for setPrepared.
    class Prepared {
    public:
        qsizetype size() const { return m_rows.size(); }

    private:
        friend class WorkoutListModel;
        QList<Row> m_rows;
    };
    // Lists with more rows than this, before or after, are swapped in whole (one reset) rather
    // than moved to in ranges: the ranges' bookkeeping would stall the main thread.
    static constexpr qsizetype kRangedRowLimit = 20'000;

    explicit WorkoutListModel(QObject* parent = nullptr);

    // One flat list, no title rows.
    void setWorkouts(QList<Workout> workouts);
    void setSections(QList<WorkoutSection> sections);
    // Thread-safe: touches no model.
    static Prepared prepareSections(QList<WorkoutSection> sections);
    // The same, section i made by `section(i)` only when its rows are (`rowCount`: the rows of
    // all, titles included): a long list is never held as sections and rows at once.
    static Prepared prepareSections(qsizetype count, qsizetype rowCount,
                                    const std::function<WorkoutSection(qsizetype)>& section);
    // The rows a large list leaves are freed on a worker thread.
    void setPrepared(Prepared prepared);

    // The workouts shown, title rows left out.
    QList<Workout> workouts() const;
    // The index of the title row of the section, -1 when there is none.
    int sectionRow(const QString& title) const;
    // The workout of a row of this model or of a proxy over it.
    static std::optional<Workout> workoutAt(const QModelIndex& index);
    // The row's title or its client's name contains `foldedSearch` (case-folded with
    // QString::toCaseFolded, so letter case is ignored and diacritics count). Title rows never
    // match a text; everything matches the empty text.
    bool titleOrClientContains(int row, const QString& foldedSearch) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A section title is neither current nor chosen: the arrows and Tab pass over it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Key {
        QString title; // title rows
        qint64 id = 0;
        int occurrence = -1; // -1: a title row
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed) noexcept
        {
            return key.occurrence < 0 ? qHashMulti(seed, key.title) : qHashMulti(seed, key.id, key.occurrence);
        }
    };
    void apply(QList<Row> next);
    static Row workoutRow(Workout workout, int position, int occurrence);

    QList<Row> m_rows;
};

} // namespace ztl
