/*
 * Builds the widgets of the exercises tab and wires them to the controller. The constructor makes
 * a title row above a stack of three states (spinner, error, sections) and puts both at the bottom
 * of a navigation stack. The sections hold the tab picker, the search field and a second stack
 * with the group grid and the search results. A group's page is built only when the group is
 * opened, and its list comes from the same builder as the results list. The widgets get their data
 * in refresh(), which the controller's changed() calls, and which picks stack pages by index, so
 * the order in which pages are added matters.
 */
#include "exercises/trainer_exercises_view.h"

// How the tab is laid out: its pages, sections and lists. What it does is in
// trainer_exercises_view.cpp.

#include "api/api_client.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_picker_logic.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/trainer_exercise_groups.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/refresh_button.h"
#include "ui/segmented_choice.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;


namespace ztl {

namespace {

// The button carries an icon and no text, so each caller sets an accessible name itself.
QToolButton* symbolButton(const QString& name, const QString& symbol, const QColor& color, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(Icons::icon(symbol, color, 22));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Only builds and connects: the first load starts in showEvent. All the widgets that refresh()
// uses without a null check, those of buildSections() included, must exist before the call at the
// end.
TrainerExercisesView::TrainerExercisesView(Services& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_controller(new TrainerExercisesController(context.api, this))
{
    setObjectName(u"TrainerExercisesView"_s);
    // Set before any load can run, so that the first list received is shared too.
    m_controller->shareWith(context.exerciseLibrary);
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);

    // Root page: title bar and the state content.
    auto* root = new QWidget;
    root->setObjectName(u"exercisesRoot"_s);
    auto* rootLayout = new QVBoxLayout(root);
    // No side margins here: the title row and the sections below set their own.
    rootLayout->setContentsMargins(0, 16, 0, 0);
    rootLayout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 0, 12, 4);
    auto* title = plainTextLabel(localized(u"Exerciții"_s), TextStyle::LargeTitle, root, QFont::Bold);
    title->setObjectName(u"screenTitle"_s);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_refresh = new RefreshButton(this, [this] { load(); }, root);
    titleRow->addWidget(m_refresh);
    // Shown only on the trainer's own tab; refresh() switches it with the tab.
    m_addButton = symbolButton(u"addExerciseButton"_s, u"plus"_s, Color::ztlAccent(), root);
    m_addButton->setToolTip(localized(u"Exercițiu nou"_s));
    m_addButton->setAccessibleName(m_addButton->toolTip());
    connect(m_addButton, &QToolButton::clicked, this, &TrainerExercisesView::requestNew);
    titleRow->addWidget(m_addButton);
    rootLayout->addLayout(titleRow);

    // The pages are found by number: 0 spinner, 1 error, 2 sections. refresh() sets these indexes
    // and focusSearch() tests for 2, so a page added in between must change both.
    m_state = new QStackedWidget(root);
    m_state->setObjectName(u"stateContent"_s);
    auto* spinnerPage = new QWidget(m_state);
    spinnerPage->setObjectName(u"loadingState"_s);
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(new BusyIndicator(36, spinnerPage), 0, Qt::AlignHCenter);
    auto* loadingText = plainTextLabel(localized(u"Se încarcă…"_s), TextStyle::Subheadline, spinnerPage);
    Theme::setStyleRole(*loadingText, StyleRole::Secondary);
    spinnerLayout->addWidget(loadingText, 0, Qt::AlignHCenter);
    spinnerLayout->addStretch(1);
    m_state->addWidget(spinnerPage);

    // Stays empty until a load fails with no exercises to show; showError() then fills it and
    // replaces its content when the error text changes.
    m_errorHolder = new QWidget(m_state);
    m_errorHolder->setObjectName(u"errorState"_s);
    m_errorLayout = new QVBoxLayout(m_errorHolder);
    m_state->addWidget(m_errorHolder);
    m_state->addWidget(buildSections());
    rootLayout->addWidget(m_state, 1);

    // The group lists go on the tab's navigation stack, whose back button, Escape and Alt+Left
    // come back to the grid as in the other tabs.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The root page counts as depth 1, the value that the handler below and focusSearch() take to
    // mean the grid or the search results are in front.
    m_stack = new NavigationStack(root, this);
    m_stack->setObjectName(u"exercisesStack"_s);
    outer->addWidget(m_stack);
    // groupClosed() returns at once while the open group's page is still on top. Otherwise it
    // clears the pointers into that page, so that a later refresh() does not reach widgets the
    // stack deletes. The grid may be hidden here by a search or an empty tab, hence the visibility
    // test.
    connect(m_stack, &NavigationStack::depthChanged, this, [this](int depth) {
        groupClosed();
        // Back on the grid, the keyboard is where it left it.
        if (depth == 1 && m_grid->isVisible())
            m_grid->setFocus(Qt::OtherFocusReason);
    });


    connect(m_controller, &TrainerExercisesController::changed, this, &TrainerExercisesView::refresh);
    connect(m_controller, &TrainerExercisesController::deleteFailed, this, &TrainerExercisesView::showDeleteFailure);
    // Shows the initial state: the phase is Loading and the list empty, so the spinner page comes
    // up.
    refresh();
}

TrainerExercisesView::~TrainerExercisesView() = default;

// Sets the m_group... members as it goes, so only one group page can be tracked at a time;
// openGroup() closes the previous one first. The list is still empty on return, and the refresh()
// that openGroup() calls next fills it for the open key.
QWidget* TrainerExercisesView::buildGroupPage(const QString& key)
{
    auto* page = new QWidget;
    page->setObjectName(u"groupListPage"_s);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 10, 16, 0);
    layout->setSpacing(8);
    m_groupTitle = plainTextLabel(trainerGroupLabel(key), TextStyle::Footnote, page, QFont::DemiBold);
    m_groupTitle->setObjectName(u"groupTitle"_s);
    Theme::setStyleRole(*m_groupTitle, StyleRole::Secondary);
    layout->addWidget(m_groupTitle);
    m_groupList = buildExerciseList(u"groupList"_s, trainerGroupLabel(key), m_groupListModel, m_groupListDelegate);
    // The builder made the view a child of the tab. Under the page, the list goes when the page is
    // deleted, and its model and delegate, being children of the list, go with it.
    m_groupList->setParent(page);
    layout->addWidget(m_groupList, 1);
    // Focus given to the page lands on the list, so the arrow keys work there.
    page->setFocusProxy(m_groupList);
    return page;
}

// Creates the picker, the search field and the library area from top to bottom; the last takes the
// remaining height.
QWidget* TrainerExercisesView::buildSections()
{
    auto* page = new QWidget(m_state);
    page->setObjectName(u"exerciseSections"_s);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Segmented picker.
    auto* picker = new SegmentedChoice(localized(u"Secțiune"_s), page);
    picker->setObjectName(u"tabPicker"_s);
    picker->row()->setContentsMargins(16, 8, 16, 10);
    picker->row()->setSpacing(6);
    // The button ids equal the controller's tab numbers, which lets refresh() find the button to
    // check by state.tab.
    m_tabs = picker->group();
    const std::pair<const char16_t*, const char16_t*> segments[] = {
        {u"tabAppButton", u"Exercițiile aplicației"}, {u"tabOwnButton", u"Exercițiile antrenorului"}};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = picker->addSegment(localized(QString::fromUtf16(segments[i].second)), i);
        b->setObjectName(QString::fromUtf16(segments[i].first));
        b->setChecked(i == 0);
        b->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    }
    // idClicked comes from clicks and not from setChecked(), so refresh() can check a button
    // without calling setTab() again.
    connect(m_tabs, &QButtonGroup::idClicked, this, &TrainerExercisesView::setTab);
    layout->addWidget(picker);

    // Search field.
    auto* searchRow = new QWidget(page);
    auto* searchRowLayout = new QHBoxLayout(searchRow);
    searchRowLayout->setContentsMargins(16, 0, 16, 12);
    auto* box = new QWidget(searchRow);
    box->setObjectName(u"searchBox"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*box, StyleRole::SearchBox);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 10, 10, 10);
    boxLayout->setSpacing(8);
    auto* glass = new QLabel(box);
    glass->setPixmap(Icons::pixmap(u"magnifyingglass", Color::ztlTextSecondary(), 18, devicePixelRatioF()));
    boxLayout->addWidget(glass);
    m_searchField = new QLineEdit(box);
    m_searchField->setObjectName(u"searchField"_s);
    m_searchField->setPlaceholderText(localized(u"Caută exercițiu…"_s));
    m_searchField->setAccessibleName(m_searchField->placeholderText());
    m_searchField->setFont(Theme::font(TextStyle::Body));
    // textChanged also fires when the text is changed by code, so the clear button below needs no
    // call of its own to the controller.
    connect(m_searchField, &QLineEdit::textChanged, m_controller, &TrainerExercisesController::setSearch);
    // As in the picker: how many exercises the search found, once the typing pauses.
    announceWhenTypingPauses(*m_searchField, [this] {
        return m_controller->searching() ? pickerResultsText(m_controller->searchResults().size()) : QString();
    });
    boxLayout->addWidget(m_searchField, 1);
    // Visible only while the search text is not empty, by refresh().
    m_clearSearch = symbolButton(u"clearSearchButton"_s, u"xmark.circle.fill"_s, Color::ztlTextSecondary(), box);
    m_clearSearch->setIconSize(QSize(18, 18));
    m_clearSearch->setAccessibleName(localized(u"Șterge căutarea"_s));
    connect(m_clearSearch, &QToolButton::clicked, m_searchField, &QLineEdit::clear);
    boxLayout->addWidget(m_clearSearch);
    searchRowLayout->addWidget(box);
    layout->addWidget(searchRow);

    // Library area: the group grid, or the search results.
    m_library = new QStackedWidget(page);
    m_library->setObjectName(u"libraryArea"_s);
    auto* gridPage = new QWidget(m_library);
    auto* gridLayout = new QVBoxLayout(gridPage);
    // Each grid cell has half the card spacing on either side, so the margin is reduced by as
    // much: 16 - 12 / 2 = 10, and 10 + 6 puts the outer cards 16 from the edge, in line with the
    // search box.
    gridLayout->setContentsMargins(16 - TrainerGroupDelegate::spacing / 2, 0, 16 - TrainerGroupDelegate::spacing / 2, 0);
    gridLayout->setSpacing(14);
    m_grid = new QListView(gridPage);
    m_grid->setObjectName(u"groupGrid"_s);
    m_grid->setAccessibleName(localized(u"Grupe musculare"_s));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag the cards about.
    m_grid->setMovement(QListView::Static);
    // Holds because updateGridSize() gives the whole grid a single cell size.
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setMouseTracking(true);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_groupModel = new TrainerGroupModel(this);
    m_grid->setModel(m_groupModel);
    m_grid->setItemDelegate(new TrainerGroupDelegate(m_grid));
    // eventFilter() works out the cell size again at each resize of the viewport. With the scroll
    // bar showing and a viewport 361 wide, a cell is (361 - 1) / 3 = 120 wide, which keeps three
    // columns.
    m_grid->viewport()->installEventFilter(this);
    // Serves both the mouse click and activation by keyboard. openGroup() returns to the root
    // before it pushes, so a repeated call replaces the page instead of stacking a second one.
    const auto openIndex = [this](const QModelIndex& index) {
        if (index.isValid())
            openGroup(index.data(TrainerGroupModel::KeyRole).toString());
    };
    connect(m_grid, &QListView::clicked, this, openIndex);
    connect(m_grid, &QListView::activated, this, openIndex);
    gridLayout->addWidget(m_grid, 1);

    // Shares the page with the grid; refresh() shows one or the other, depending on whether the
    // tab has exercises, and sets the text for the current tab.
    m_emptyMessage = new QWidget(gridPage);
    m_emptyMessage->setObjectName(u"emptyLibraryMessage"_s);
    auto* emptyLayout = new QVBoxLayout(m_emptyMessage);
    emptyLayout->setContentsMargins(0, 40, 0, 40);
    emptyLayout->setSpacing(8);
    auto* dumbbell = new QLabel(m_emptyMessage);
    QColor tertiary = Color::ztlTextSecondary();
    tertiary.setAlphaF(0.6f);
    dumbbell->setPixmap(Icons::pixmap(u"dumbbell", tertiary, 52, devicePixelRatioF()));
    emptyLayout->addWidget(dumbbell, 0, Qt::AlignHCenter);
    m_emptyText = plainTextLabel(QString(), TextStyle::Subheadline, m_emptyMessage);
    m_emptyText->setObjectName(u"emptyLibraryText"_s);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    Theme::setStyleRole(*m_emptyText, StyleRole::Secondary);
    emptyLayout->addWidget(m_emptyText);
    gridLayout->addWidget(m_emptyMessage);
    gridLayout->addStretch(0);
    m_library->addWidget(gridPage);

    auto* resultsPage = new QWidget(m_library);
    auto* resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->setContentsMargins(16, 0, 16, 0);
    resultsLayout->setSpacing(8);
    auto* resultsTitle = plainTextLabel(localized(u"Rezultate"_s), TextStyle::Footnote, resultsPage, QFont::DemiBold);
    resultsTitle->setObjectName(u"resultsTitle"_s);
    Theme::setStyleRole(*resultsTitle, StyleRole::Secondary);
    resultsLayout->addWidget(resultsTitle);
    m_results = buildExerciseList(u"searchResults"_s, localized(u"Rezultate"_s), m_resultsModel, m_resultsDelegate);
    resultsLayout->addWidget(m_results, 1);
    m_library->addWidget(resultsPage);
    layout->addWidget(m_library, 1);
    return page;
}

// The model and delegate parameters are references to the caller's members, which are set here for
// refresh() to use later. Both objects belong to the returned view.
QListView* TrainerExercisesView::buildExerciseList(const QString& name, const QString& title,
                                                   TrainerExerciseListModel*& model, TrainerExerciseDelegate*& delegate)
{
    auto* view = new QListView(this);
    view->setObjectName(name);
    view->setAccessibleName(title);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    model = new TrainerExerciseListModel(view);
    view->setModel(model);
    delegate = new TrainerExerciseDelegate(m_context.api, m_context.images, view);
    view->setItemDelegate(delegate);
    connect(delegate, &TrainerExerciseDelegate::editClicked, this, &TrainerExercisesView::requestEdit);
    // The capture copies the pointer itself, not the reference to the caller's member, so it does
    // not change when groupClosed() sets that member to null. rowClicked() needs this list's own
    // delegate to ask whether the edit button already took the click.
    connect(view, &QListView::clicked, this, [this, delegate](const QModelIndex& index) { rowClicked(index, delegate); });
    // Activation opens the preview without asking the delegate about its button. Rows for which
    // exerciseAt() gives no exercise do nothing.
    connect(view, &QListView::activated, this, [this](const QModelIndex& index) {
        const auto* m = qobject_cast<const TrainerExerciseListModel*>(index.model());
        if (const auto e = m ? m->exerciseAt(index) : std::nullopt)
            openPreview(*e);
    });
    // The position is in viewport coordinates, as indexAt() and the mapping in showMenuAt()
    // expect.
    connect(view, &QListView::customContextMenuRequested, this, [this, view](const QPoint& pos) { showMenuAt(view, pos); });
    return view;
}

} // namespace ztl
