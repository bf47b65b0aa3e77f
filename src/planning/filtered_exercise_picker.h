#pragma once

#include "planning/filtered_exercise_picker_controller.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QStyledItemDelegate>

class QHBoxLayout;
class QLineEdit;
class QListView;

namespace ztl {

// A muscle-group filter chip: a capsule, accent-filled while selected. Space and Enter press
// it; the arrow keys ask for the next chip of the row.
class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    FilterChip(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

signals:
    void stepRequested(int by);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Section titles, own and library exercises, and the no-match text of the filtered picker.
class ChooserRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The full name of an exercise whose name is cut.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// A self-contained exercise chooser: search, muscle chips, a new personal exercise, the own
// exercises and the library by muscle group. A row opens the preview; its add button emits
// `selected` and closes the chooser. `changed` says the library changed (a personal exercise
// saved, a delete attempted): the caller reloads and calls setExercises.
class ExercisePickerView : public QDialog {
    Q_OBJECT
public:
    ExercisePickerView(Services& services, QList<LibraryExercise> exercises, QWidget* parent = nullptr);

    ExercisePickerController& controller() const { return *m_controller; }
    QListView* list() const { return m_list; }
    void setExercises(QList<LibraryExercise> exercises);

    void openPreview(const LibraryExercise& exercise);
    void openForm(const std::optional<LibraryExercise>& exercise);
    void confirmDelete(const LibraryExercise& exercise);

signals:
    void selected(const ztl::LibraryExercise& exercise);
    void changed();

private:
    void rebuildChips();
    void renderChips();
    // The chip row is one Tab stop: the focused chip, else the selected one.
    void setChipTabStop(FilterChip* stop);
    void stepChip(FilterChip* from, int by);

    Services& m_services;
    QPointer<QWidget> m_preview;
    ExercisePickerController* m_controller;
    QLineEdit* m_search = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QList<std::pair<std::optional<QString>, FilterChip*>> m_chips;
    QStringList m_shownCodes;
    QWidget* m_personal = nullptr;
    QListView* m_list = nullptr;
};

} // namespace ztl
