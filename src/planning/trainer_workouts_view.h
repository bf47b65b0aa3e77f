#pragma once

#include "planning/trainer_workouts_controller.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListView;
class QMenu;
class QStackedWidget;
class QVBoxLayout;

namespace ztl {

class EmptyStateView;
class RefreshButton;

// A trainer's workout as a card: the title and the status badge, then the date and the
// client's name.
class TrainerWorkoutDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The trainer's "Antrenamente" tab: every workout of the trainer, searchable, with the
// builder for a new workout, the copy sheet and the delete of a row.
class TrainerWorkoutsView : public QWidget {
    Q_OBJECT
public:
    explicit TrainerWorkoutsView(Services& services, QWidget* parent = nullptr);

    TrainerWorkoutsController& controller() const { return *m_controller; }
    QListView* list() const { return m_list; }
    // Shown above the list (the mode switch cards, while the account may switch).
    void setHeader(QWidget* header);

    void openBuilder();
    void openDuplicate(const Workout& workout);
    void confirmDelete(const Workout& workout);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void showRowMenu(const QPoint& position);
    std::optional<Workout> currentWorkout() const;

    Services& m_services;
    TrainerWorkoutsController* m_controller;
    QVBoxLayout* m_column = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_area = nullptr;
    QListView* m_list = nullptr;
    RefreshButton* m_reload = nullptr;
    EmptyStateView* m_errorView = nullptr;
    EmptyStateView* m_emptyView = nullptr;
    QWidget* m_errorHolder = nullptr;
    QWidget* m_emptyHolder = nullptr;
    std::optional<QString> m_shownError;
    QString m_shownEmptyMessage;
};

} // namespace ztl
