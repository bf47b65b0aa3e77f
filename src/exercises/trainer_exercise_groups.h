#pragma once

#include "ui/ranged_list_model.h"
#include "models/library_exercise.h"
#include "ui/theme.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>
#include <utility>

class QAbstractItemView;

namespace ztl {

class APIClient;
class MemoryImageCache;

// --- What the trainer's exercises tab shows, without drawing ---

// The tab lists: exercises without a userId (the application's), and with one (any value).
QList<LibraryExercise> trainerAppExercises(const QList<LibraryExercise>& all);
QList<LibraryExercise> trainerOwnExercises(const QList<LibraryExercise>& all);
QList<LibraryExercise> trainerTabExercises(const QList<LibraryExercise>& all, int tab);

// This tab reads the aliases the other way round from MuscleCode::normalize: FESIERI, GAMBE,
// CVADRICEPS and ABS become GLUTES, CALVES, LEGS and ABDOMEN; everything else (the empty
// text too) is its own key. Exact comparison.
QString trainerGroupKey(const std::optional<QString>& muscleGroup);
// A group's label: the muscle group's name; exercises without a group are "Alte exerciții"
// (their tile would otherwise have no label at all).
QString trainerGroupLabel(const QString& key);
QHash<QString, QList<LibraryExercise>> trainerGroupByMuscle(const QList<LibraryExercise>& exercises);
// The keys of a grouping in card order (groupOrderLess over muscleGroupOrder).
QStringList trainerGroupOrder(const QHash<QString, QList<LibraryExercise>>& groups);

// "1 exercițiu", else "%lld exerciții" through the string table.
QString trainerExerciseCountText(qint64 count);

// Search mode: the text trimmed of blanks and tabs (not line breaks) is not empty.
bool trainerSearchActive(const QString& search);
// The exercises whose display name contains the text as typed, ignoring letter case only.
QList<LibraryExercise> trainerSearchResults(const QList<LibraryExercise>& tabList, const QString& search);

// The empty-grid message of a tab.
QString trainerEmptyLibraryMessage(int tab);

// --- The group grid ---

struct TrainerGroup {
    QString key;
    QList<LibraryExercise> exercises;
};

// One card per muscle group, in card order; a change moves card by card.
class TrainerGroupModel : public RangedListModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, CountRole, CountTextRole };

    explicit TrainerGroupModel(QObject* parent = nullptr);

    void setExercises(const QList<LibraryExercise>& tabList);
    const QList<TrainerGroup>& groups() const { return m_groups; }
    std::optional<TrainerGroup> group(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<TrainerGroup> m_groups;
};

// Paints a group card: the muscle picture (or the dumbbell symbol), the label, the count.
class TrainerGroupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 10 + 70 + 6 + 20 + 6 + 16 + 10;
    static constexpr int spacing = 12;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// --- Exercise rows (a group's list and the search results) ---

// The exercises of one section, updated row by row; with none, a single inert row
// "Niciun exercițiu.".
class TrainerExerciseListModel : public RangedListModel {
    Q_OBJECT
public:
    enum Role { ExerciseRole = Qt::UserRole + 1, PlaceholderRole, MuscleLabelRole, DescriptionRole };

    explicit TrainerExerciseListModel(QObject* parent = nullptr);

    void setExercises(const QList<LibraryExercise>& exercises);
    const QList<LibraryExercise>& exercises() const { return m_exercises; }
    std::optional<LibraryExercise> exerciseAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<LibraryExercise> m_exercises;
};

// Paints an exercise card: thumbnail, name, muscle label, description and, in owner mode, the
// round edit button, whose click emits editClicked instead of opening the row.
class TrainerExerciseDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TrainerExerciseDelegate(APIClient& api, MemoryImageCache& images, QObject* parent = nullptr);

    bool ownerMode() const { return m_owner; }
    void setOwnerMode(bool owner) { m_owner = owner; }

    // Where the edit button sits inside a row's rectangle.
    static QRect editButtonRect(const QRect& row);
    // The thumbnail's address: the reduced picture of width 240; none without a path.
    std::optional<QUrl> thumbnailURL(const LibraryExercise& exercise) const;
    // The view still reports a click on the button as a click on the row; it asks here first.
    bool takeButtonClick() { return std::exchange(m_buttonTookClick, false); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void editClicked(const ztl::LibraryExercise& exercise);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    APIClient& m_api;
    MemoryImageCache& m_images;
    bool m_owner = false;
    bool m_buttonTookClick = false;
};

} // namespace ztl
