#pragma once

#include "exercises/trainer_exercises_controller.h"
#include "services/services.h"
#include "models/library_exercise.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace ztl {

class NavigationStack;
class RefreshButton;
class TrainerExerciseDelegate;
class TrainerExerciseListModel;
class TrainerGroupModel;

// The trainer's "Exerciții" tab: the application's and the trainer's own exercises by muscle
// group, a name search, previews, and the trainer's own exercises created, edited and deleted.
// The library is loaded whenever the tab is shown and on F5; a delete shortens the list in
// place without a reload. The state is the controller's; the view renders it.
class TrainerExercisesView : public QWidget {
    Q_OBJECT
public:
    explicit TrainerExercisesView(Services& context, QWidget* parent = nullptr);
    ~TrainerExercisesView() override;

    TrainerExercisesController& controller() const { return *m_controller; }
    int tab() const { return m_controller->state().tab; }
    void setTab(int tab);
    const QList<LibraryExercise>& exercises() const { return m_controller->state().exercises; }
    bool isLoading() const { return m_controller->state().phase == LoadPhase::Loading; }
    const std::optional<QString>& error() const { return m_controller->state().error; }
    QString search() const { return m_controller->state().search; }
    // The group whose list is pushed on the tab's navigation stack, if any.
    std::optional<QString> openGroupKey() const { return m_openGroup; }

    void load();
    // Opens the confirmation; "Șterge" there sends the delete.
    void requestDelete(const LibraryExercise& exercise);
    void deleteExercise(const LibraryExercise& exercise);
    void requestEdit(const LibraryExercise& exercise);
    void requestNew();
    void openGroup(const QString& key);
    void closeGroup();
    void openPreview(const LibraryExercise& exercise);

    // The row's context menu: "Editează" and "Șterge" on the own tab, none on the other.
    QMenu* buildExerciseMenu(const LibraryExercise& exercise, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSections();
    QWidget* buildGroupPage(const QString& key);
    void groupClosed();
    void focusSearch();
    // A list of exercise rows, read by `title`.
    QListView* buildExerciseList(const QString& name, const QString& title, TrainerExerciseListModel*& model,
                                 TrainerExerciseDelegate*& delegate);
    void openForm(const std::optional<LibraryExercise>& exercise);
    void refresh();
    void showError();
    void showDeleteFailure(const QString& text);
    void rowClicked(const QModelIndex& index, TrainerExerciseDelegate* delegate);
    void showMenuAt(QListView* view, const QPoint& pos);
    void updateGridSize();

    Services& m_context;
    TrainerExercisesController* m_controller = nullptr;
    std::optional<QString> m_openGroup;
    QString m_shownError;
    bool m_focusSearch = false;

    NavigationStack* m_stack = nullptr;
    QStackedWidget* m_state = nullptr;
    QStackedWidget* m_library = nullptr;
    QWidget* m_errorHolder = nullptr;
    QVBoxLayout* m_errorLayout = nullptr;
    QToolButton* m_addButton = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_clearSearch = nullptr;
    QListView* m_grid = nullptr;
    TrainerGroupModel* m_groupModel = nullptr;
    QWidget* m_emptyMessage = nullptr;
    QLabel* m_emptyText = nullptr;
    QListView* m_results = nullptr;
    TrainerExerciseListModel* m_resultsModel = nullptr;
    TrainerExerciseDelegate* m_resultsDelegate = nullptr;
    // The pushed group list while it is on the stack.
    QWidget* m_groupPage = nullptr;
    QLabel* m_groupTitle = nullptr;
    QListView* m_groupList = nullptr;
    TrainerExerciseListModel* m_groupListModel = nullptr;
    TrainerExerciseDelegate* m_groupListDelegate = nullptr;
    RefreshButton* m_refresh = nullptr;
};

} // namespace ztl
