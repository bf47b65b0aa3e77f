#include "exercises/trainer_exercises_view.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/trainer_exercise_groups.h"
#include "ui/focus_scope.h"
#include "ui/busy_indicator.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/refresh_button.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

void TrainerExercisesView::rowClicked(const QModelIndex& index, TrainerExerciseDelegate* delegate)
{
    if (delegate->takeButtonClick())
        return;
    const auto* m = qobject_cast<const TrainerExerciseListModel*>(index.model());
    if (const auto e = m ? m->exerciseAt(index) : std::nullopt)
        openPreview(*e);
}

void TrainerExercisesView::showMenuAt(QListView* view, const QPoint& pos)
{
    const QModelIndex index = view->indexAt(pos);
    const auto* m = qobject_cast<const TrainerExerciseListModel*>(index.model());
    const auto e = m ? m->exerciseAt(index) : std::nullopt;
    if (!e)
        return;
    if (QMenu* menu = buildExerciseMenu(*e, view)) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        popupMenuAt(menu, view, view->viewport()->mapToGlobal(pos));
    }
}

QMenu* TrainerExercisesView::buildExerciseMenu(const LibraryExercise& exercise, QWidget* parent)
{
    if (tab() != 1)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"exerciseMenu"_s);
    auto* edit = menu->addAction(Icons::icon(u"pencil", ThemeColor::Text, 18), localized(u"Editează"_s));
    edit->setObjectName(u"editAction"_s);
    connect(edit, &QAction::triggered, this, [this, exercise] { requestEdit(exercise); });
    auto* remove = menu->addAction(Icons::icon(u"trash", ThemeColor::Danger, 18), localized(u"Șterge"_s));
    remove->setObjectName(u"deleteAction"_s);
    connect(remove, &QAction::triggered, this, [this, exercise] { requestDelete(exercise); });
    return menu;
}

void TrainerExercisesView::setTab(int tab)
{
    m_controller->setTab(tab);
}

void TrainerExercisesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_focusSearch = true;
    load();
    focusSearch();
}

void TrainerExercisesView::focusSearch()
{
    // Typing on the library goes to its search from the first key, once the search is there.
    if (!m_focusSearch || m_state->currentIndex() != 2 || m_stack->depth() != 1 || !isVisible())
        return;
    m_focusSearch = false;
    // Only a keyboard the change of tab left with no control: one walking the tabs by the
    // arrows stays on them.
    const QWidget* focused = focusIn(*this);
    if (!focused || focused == window() || !focused->isVisible())
        m_searchField->setFocus(Qt::OtherFocusReason);
}

bool TrainerExercisesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        updateGridSize();
    return QWidget::eventFilter(watched, event);
}

void TrainerExercisesView::updateGridSize()
{
    // Three flexible columns: each cell carries half the gap on both sides and the row gap below.
    // The view lays out wrapping rows as if its scroll bar were there.
    const int bar = m_grid->verticalScrollBar()->isVisible()
                        ? 0
                        : m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar());
    const int width = m_grid->viewport()->width() - bar;
    const int cell = std::max(10 + TrainerGroupDelegate::spacing, (width - 1) / 3);
    m_grid->setGridSize(QSize(cell, TrainerGroupDelegate::cardHeight + TrainerGroupDelegate::spacing));
}

void TrainerExercisesView::load()
{
    m_controller->load();
}

void TrainerExercisesView::requestDelete(const LibraryExercise& exercise)
{
    Alerts::show(this, localized(u"Ștergi definitiv acest exercițiu?"_s),
                 localized(u"Ștergerea este definitivă. Exercițiile deja puse în antrenamente rămân în istoric."_s),
                 {{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, id = exercise.id](int choice) {
                     if (choice == 0)
                         m_controller->deleteExercise(id);
                 });
}

void TrainerExercisesView::deleteExercise(const LibraryExercise& exercise)
{
    m_controller->deleteExercise(exercise.id);
}

void TrainerExercisesView::showDeleteFailure(const QString& text)
{
    Alerts::show(this, localized(u"Eroare"_s), text, {alertOKButton()});
}

void TrainerExercisesView::requestEdit(const LibraryExercise& exercise)
{
    openForm(exercise);
}

void TrainerExercisesView::requestNew()
{
    openForm(std::nullopt);
}

void TrainerExercisesView::openForm(const std::optional<LibraryExercise>& exercise)
{
    // Made without a parent: presentSheet makes it a window of the desktop window (created
    // inside the scaled content it would be embedded in the scene for good).
    auto* form = new CustomExerciseFormView(m_context, exercise);
    form->setObjectName(u"exerciseForm"_s);
    connect(form, &QDialog::finished, form, &QObject::deleteLater);
    // A save or a delete reloads the library, also one that finishes after the form closed;
    // the form closes itself either way.
    form->setOpener({m_controller, [controller = m_controller] { controller->load(); }});
    presentSheet(this, form);
}

void TrainerExercisesView::openGroup(const QString& key)
{
    closeGroup();
    m_openGroup = key;
    m_groupPage = buildGroupPage(key);
    refresh();
    // The group list sets no title of its own: its section title names the group.
    m_stack->push(m_groupPage, QString());
}

void TrainerExercisesView::closeGroup()
{
    m_stack->popToRoot();
}

void TrainerExercisesView::groupClosed()
{
    if (!m_groupPage || m_stack->top() == m_groupPage)
        return;
    // The stack deletes the page later; from now on nothing here looks at it.
    m_groupPage = nullptr;
    m_groupTitle = nullptr;
    m_groupList = nullptr;
    m_groupListModel = nullptr;
    m_groupListDelegate = nullptr;
    m_openGroup.reset();
}

void TrainerExercisesView::openPreview(const LibraryExercise& exercise)
{
    auto* preview = new ExercisePreviewView(m_context, exercise);
    preview->setObjectName(u"exercisePreview"_s);
    connect(preview, &QDialog::finished, preview, &QObject::deleteLater);
    PreviewActions actions;
    actions.isOwner = tab() == 1;
    if (actions.isOwner) {
        // The preview stays open after its owner buttons; the form or the confirmation replaces it.
        QPointer<ExercisePreviewView> guard(preview);
        actions.onEdit = [this, guard, exercise] {
            if (guard)
                guard->close();
            requestEdit(exercise);
        };
        actions.onDelete = [this, guard, exercise] {
            if (guard)
                guard->close();
            requestDelete(exercise);
        };
    }
    actions.onAdd = [] {};
    preview->setActions(std::move(actions));
    presentSheet(this, preview);
}

void TrainerExercisesView::showError()
{
    const QString text = error().value_or(QString());
    if (m_shownError == text && m_errorLayout->count() > 0)
        return;
    m_shownError = text;
    while (auto* item = m_errorLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* view = errorStateView(m_shownError, [this] { load(); }, m_errorHolder);
    view->setObjectName(u"errorView"_s);
    m_errorLayout->addWidget(view);
}

void TrainerExercisesView::refresh()
{
    const TrainerExercisesState& state = m_controller->state();
    m_refresh->setRefreshing(state.refreshing);
    // Nothing to reload under the first load's spinner; nor does the button take the keyboard
    // the search is to get once the library is there.
    m_refresh->setEnabled(state.phase != LoadPhase::Loading);
    const bool owner = state.tab == 1;
    if (auto* b = m_tabs->button(state.tab); b && !b->isChecked())
        b->setChecked(true);
    m_addButton->setVisible(owner);
    if (state.phase == LoadPhase::Loading && state.exercises.isEmpty()) {
        m_state->setCurrentIndex(0);
    } else if (state.phase == LoadPhase::Failed && state.exercises.isEmpty()) {
        showError();
        m_state->setCurrentIndex(1);
    } else {
        m_state->setCurrentIndex(2);
        focusSearch();
    }

    const QList<LibraryExercise> tabList = m_controller->tabExercises();
    m_clearSearch->setVisible(!state.search.isEmpty());
    m_resultsDelegate->setOwnerMode(owner);
    if (m_groupListDelegate)
        m_groupListDelegate->setOwnerMode(owner);
    if (m_controller->searching()) {
        m_resultsModel->setExercises(m_controller->searchResults());
        m_library->setCurrentIndex(1);
    } else {
        m_groupModel->setExercises(tabList);
        m_grid->setVisible(!tabList.isEmpty());
        m_emptyMessage->setVisible(tabList.isEmpty());
        m_emptyText->setText(trainerEmptyLibraryMessage(state.tab));
        m_library->setCurrentIndex(0);
    }
    if (m_openGroup && m_groupListModel) {
        m_groupListModel->setExercises(trainerGroupByMuscle(tabList).value(*m_openGroup));
        m_groupList->viewport()->update();
    }
    m_results->viewport()->update();
}

} // namespace ztl
