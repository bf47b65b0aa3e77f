#pragma once

#include "workouts/workouts_list_controller.h"
#include "workouts/workouts_list_delegate.h"
#include "workouts/workouts_list_filter.h"

#include <QWidget>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace ztl {

class RefreshButton;
class EmptyStateView;

// The user's own workouts grouped by week, with the search, the source picker of a client,
// and for a solo user the row actions and the new-workout menu. Pushed on its opener's stack.
class WorkoutsListView : public QWidget {
    Q_OBJECT
public:
    WorkoutsListView(Services& services, WorkoutsListFlags flags, QWidget* parent = nullptr);

    WorkoutsListController& controller() const { return *m_controller; }
    // What the list shows: the kept workouts in their weeks.
    WorkoutsListFilter& model() const { return *m_model; }
    QListView* list() const { return m_list; }
    QString title() const { return workoutsListTitle(m_controller->flags()); }

    void openBuilder();
    void openDuplicate(const Workout& workout);
    void confirmDelete(const Workout& workout);

protected:
    void showEvent(QShowEvent* event) override;
    // The row buttons take their clicks before the list, so a click there never opens the row;
    // the keyboard reaches them with Right and Left, and Space or Enter presses them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildWeeks();
    void rebuildGroups();
    void showRowMenu(const QPoint& position);
    bool onListKey(QKeyEvent* key);
    void setKeyAction(std::optional<WorkoutsListDelegate::Action> action);
    void buildListPage(QWidget* page);
    void openDetail(const Workout& workout);

    Services& m_services;
    WorkoutsListController* m_controller;
    WorkoutsListFilter* m_model;
    bool m_solo = false;
    bool m_client = false;
    QStackedWidget* m_area = nullptr;
    RefreshButton* m_reload = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clearSearch = nullptr;
    QList<QAbstractButton*> m_sources;
    QListView* m_list = nullptr;
    WorkoutsListDelegate* m_delegate = nullptr;
    RowPartButtons* m_rowButtons = nullptr;
    QWidget* m_errorHolder = nullptr;
    QWidget* m_emptyHolder = nullptr;
    // Under the search row and the source picker: the list, or the empty state of a filter.
    QStackedWidget* m_listArea = nullptr;
    QWidget* m_filteredEmptyHolder = nullptr;
    // rebuildWeeks applied the filters; the groupsChanged that follows it has nothing to do.
    bool m_keptFresh = false;
    std::optional<QString> m_shownError;
    std::optional<QString> m_shownEmpty;
    // The workout whose detail this list opened last: its row shows what the detail fetched.
    std::optional<qint64> m_opened;
};

} // namespace ztl
