/*
 * Builds the screen of the workouts list and keeps it in step with its controller. The constructor
 * lays out the bar and the pages and connects the signals: new entries replace the model's weeks,
 * a new filter result swaps the kept rows, and refresh picks the page that fits the controller's
 * state. Input runs the other way, from the search field, the source picker and the reloads into
 * the controller. A row's actions come in by mouse, by key, by context menu or through the row
 * buttons, and end in openDetail, openDuplicate or confirmDelete. Two stacks are nested: m_area
 * holds the whole pages, m_listArea what stands under the search row.
 */
#include "workouts/workouts_list_view.h"

#include "api/auth_store.h"
#include "core/interface_language.h"
#include "free_workout/free_workout_inputs.h"
#include "planning/planning_inputs.h"
#include "platform/broadcasts.h"
#include "services/services.h"
#include "services/workout_detail_cache.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/list_parts.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/row_part_buttons.h"
#include "ui/segmented_choice.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/workout_row.h"
#include "workouts/workouts_inputs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The delegate's own inset, so that the search box, the hint and the picker line up with the rows
// below them.
constexpr int kSideInset = WorkoutsListDelegate::sideInset;

// The rows take the viewport's width, and a change of a row's content or of the width lays
// the rows out again (title rows and workout rows differ in height).
class WeekList : public SectionedListView {
public:
    using SectionedListView::SectionedListView;

    // The base class goes first, then the new model's changes are tied to a layout. The connection
    // belongs to the model given here, so another model would need its own call.
    void setModel(QAbstractItemModel* model) override
    {
        SectionedListView::setModel(model);
        // The delayed layout gathers calls: a burst of dataChanged signals ends in one layout pass
        // when control returns to the event loop.
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { scheduleDelayedItemsLayout(); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        SectionedListView::resizeEvent(event);
        // A change of height alone leaves the rows' sizes as they are. The first resize comes with
        // an old width of -1, so it counts as a change and schedules a layout too.
        if (event->size().width() != event->oldSize().width())
            scheduleDelayedItemsLayout();
    }
};

// The solo user's hint: the card surface with a faint accent outline.
class HintCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colours are read at each paint, so after a change of theme an update() is enough.
        QColor outline = Color::ztlAccent();
        outline.setAlphaF(0.35f);
        QPainterPath shape;
        // A 1 px pen is centred on its path, so half a pixel of inset keeps the outline on whole
        // pixels and inside the widget. At a width of 200 the path runs from 0.5 to 199.5 and the
        // stroke covers 0 to 200.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), WorkoutsListDelegate::cardRadius, WorkoutsListDelegate::cardRadius);
        painter.fillPath(shape, Color::ztlCard());
        painter.setPen(QPen(outline, 1));
        painter.drawPath(shape);
    }
};

} // namespace

// The controller and the model are children of the view and go with it. The user's role has to be
// known before buildListPage, which decides by it what to build. The load for the first show is
// asked for by showEvent; the refresh at the end shows the state the controller starts with.
WorkoutsListView::WorkoutsListView(Services& services, WorkoutsListFlags flags, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new WorkoutsListController(services, flags, this)),
      m_model(new WorkoutsListFilter(this))
{
    setObjectName(u"WorkoutsListView"_s);
    m_solo = services.auth.isSolo();
    // Without a signed-in user there is no role to read, and the view is then built as for
    // somebody who is not a client.
    m_client = services.auth.user() && services.auth.user()->role == u"CLIENT"_s;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The bar's items: the reload for everybody, the new-workout menu for a solo user.
    QWidget* items = NavigationStack::barItems(*this);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); }, items);
    items->layout()->addWidget(m_reload);
    // A list of the history alone offers no new workout, not even to a solo user.
    if (m_solo && !flags.historyOnly) {
        auto* add = new QToolButton(items);
        add->setObjectName(u"newWorkoutMenu"_s);
        add->setIcon(Icons::icon(u"plus", ThemeColor::Accent, 22));
        add->setIconSize(QSize(22, 22));
        add->setAutoRaise(true);
        add->setAccessibleName(localized(u"Antrenament nou"_s));
        add->setToolTip(localized(u"Antrenament nou"_s));
        auto* menu = new QMenu(add);
        menu->setObjectName(u"newWorkoutChoices"_s);
        auto* free = menu->addAction(Icons::icon(u"bolt.fill", ThemeColor::Accent, 18),
                                     localized(u"Antrenament liber — începe acum"_s));
        free->setObjectName(u"startFreeWorkout"_s);
        connect(free, &QAction::triggered, this, [this] { m_services.navigator.open(*this, FreeWorkoutInputs{}); });
        auto* planned = menu->addAction(Icons::icon(u"calendar", ThemeColor::Accent, 18),
                                        localized(u"Antrenament programat — planifică"_s));
        planned->setObjectName(u"planWorkout"_s);
        connect(planned, &QAction::triggered, this, &WorkoutsListView::openBuilder);
        describeAsMenuButton(*add);
        connect(add, &QToolButton::clicked, this, [add, menu] { popupMenu(menu, add); });
        items->layout()->addWidget(add);
    }
    column->addWidget(items, 0, Qt::AlignRight);

    // refresh picks the pages of m_area by index: 0 while loading, 1 for the error, 2 for the list
    // page, 3 for the empty state. The order in which they are made has to match.
    const ListPages pages = makeListPages(this);
    m_area = pages.area;
    m_errorHolder = pages.errorHolder;
    m_emptyHolder = pages.emptyHolder;
    buildListPage(pages.listPage);
    column->addWidget(m_area, 1);

    refreshOnForeground(*this, [this] { m_controller->load(); }, services.lifecycle, services.clock);
    // A change announced by another screen reloads the list through the same load() as the button
    // and the return to the foreground.
    m_services.broadcasts.observe(broadcast::workoutsChanged, this, [this] { m_controller->load(); });

    // Three signals for three amounts of work: new entries rebuild the weeks, a new result of the
    // filters swaps the kept rows, and any other change of state ends in refresh alone.
    connect(m_controller, &WorkoutsListController::entriesChanged, this, &WorkoutsListView::rebuildWeeks);
    connect(m_controller, &WorkoutsListController::groupsChanged, this, &WorkoutsListView::rebuildGroups);
    connect(m_controller, &WorkoutsListController::changed, this, &WorkoutsListView::refresh);
    // The error stays in the controller's state while the alert is open and is cleared when it is
    // answered, whichever button closed it.
    connect(m_controller, &WorkoutsListController::actionFailed, this, [this] {
        Alerts::show(this, localized(u"Eroare"_s), m_controller->state().actionError.value_or(QString()),
                     {alertOKButton()}, [this](int) { m_controller->clearActionError(); });
    });
    refresh();
}

// Fills the list page from top to bottom: search, hint, picker, rows. It reads m_solo, m_client,
// m_controller and m_model, so these must be set before the call.
void WorkoutsListView::buildListPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);

    const SearchBox search = makeSearchBox(localized(u"Caută antrenament…"_s), page);
    m_search = search.field;
    m_clearSearch = search.clear;
    // Connected ahead of the scroll below, because slots run in the order of their connection: the
    // controller has the new text before the list moves to its top.
    connect(m_search, &QLineEdit::textChanged, m_controller, &WorkoutsListController::setSearchText);
    // A new search shows its matches from the first: kept rows keep their place in the model,
    // so the view would stay where the old search left it.
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_list->scrollToTop(); });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kSideInset, 0, kSideInset, 0);
    searchRow->addWidget(search.box);
    column->addLayout(searchRow);

    if (m_solo) {
        auto* hint = new HintCard(page);
        hint->setObjectName(u"soloHint"_s);
        // HintCard takes its colours while painting, so a repaint brings in the new theme.
        // qOverload picks the update() without arguments among its overloads.
        connect(&Theme::instance(), &Theme::appearanceChanged, hint, qOverload<>(&QWidget::update));
        auto* hintColumn = new QVBoxLayout(hint);
        hintColumn->setContentsMargins(12, 10, 12, 10);
        hintColumn->setSpacing(4);
        // Adds one centred line of icon and text to the hint; the stretches on both sides keep it
        // in the middle at any width.
        auto line = [hint, hintColumn, this](const QString& symbol, const QString& text, TextStyle style,
                                              QFont::Weight weight, StyleRole role) {
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addStretch(1);
            auto* icon = new QLabel(hint);
            const int size = style == TextStyle::Footnote ? 15 : 13;
            // The pixmap is drawn for the screen's pixel ratio, otherwise the icon would look
            // blurred on a dense display.
            icon->setPixmap(Icons::pixmap(symbol, role == StyleRole::AccentText ? Color::ztlAccent() : Color::ztlTextSecondary(),
                                          size, devicePixelRatioF()));
            row->addWidget(icon);
            auto* label = plainTextLabel(localized(text), style, hint, weight);
            Theme::setStyleRole(*label, role);
            row->addWidget(label);
            row->addStretch(1);
            hintColumn->addLayout(row);
        };
        line(u"hand.tap"_s, u"Apasă pe un antrenament pentru detalii."_s, TextStyle::Footnote, QFont::DemiBold,
             StyleRole::AccentText);
        line(u"hand.draw"_s, u"Clic dreapta sau butoanele rândului: Șterge / Copiază."_s, TextStyle::Caption, QFont::Normal,
             StyleRole::Secondary);
        auto* hintRow = new QHBoxLayout;
        hintRow->setContentsMargins(kSideInset, 0, kSideInset, 0);
        hintRow->addWidget(hint);
        column->addLayout(hintRow);
    }

    // A list that shows the trainer's workouts alone has one source, so it gets no picker even for
    // a client.
    if (m_client && !m_controller->flags().trainerOnly) {
        auto* picker = new SegmentedChoice(localized(u"Sursă"_s), page);
        picker->setObjectName(u"sourcePicker"_s);
        picker->setAttribute(Qt::WA_StyledBackground);
        Theme::setStyleRole(*picker, StyleRole::Segments);
        picker->row()->setContentsMargins(3, 3, 3, 3);
        picker->row()->setSpacing(3);
        // The filter's values serve as the button ids, so idClicked can hand its number straight
        // to setSourceFilter. That signal follows clicks and not setChecked, so checking the first
        // segment here does not reach the controller.
        const std::pair<QString, int> choices[] = {
            {u"Toate"_s, AllSources}, {u"Zizazaze"_s, FromTrainer}, {u"Solo"_s, SoloOnly}};
        for (const auto& [text, value] : choices) {
            QPushButton* b = picker->addSegment(localized(text), value);
            b->setObjectName(u"source%1"_s.arg(value));
            b->setChecked(value == AllSources);
            b->setMinimumHeight(32);
            Theme::setStyleRole(*b, StyleRole::Segment);
            m_sources.append(b);
        }
        connect(picker->group(), &QButtonGroup::idClicked, m_controller, &WorkoutsListController::setSourceFilter);
        auto* pickerRow = new QHBoxLayout;
        pickerRow->setContentsMargins(kSideInset, 0, kSideInset, 0);
        pickerRow->addWidget(picker);
        column->addLayout(pickerRow);
    }

    // Page 0 is the list and page 1 the empty state of a filter. Switching inside this stack
    // leaves the search row and the picker on screen.
    m_listArea = new QStackedWidget(page);
    m_list = new WeekList(m_listArea);
    m_list->setObjectName(u"workoutsList"_s);
    m_list->setAccessibleName(localized(u"Antrenamente"_s));
    m_list->setFrameShape(QFrame::NoFrame);
    // The model has to be set before selectionModel() is connected below: setModel gives the view
    // a new selection model, and a connection to an earlier one would hear nothing.
    m_list->setModel(m_model);
    m_delegate = new WorkoutsListDelegate(m_client, m_list);
    m_delegate->setRowActions(m_solo);
    m_list->setItemDelegate(m_delegate);
    // Mouse events arrive at the viewport and key events at the list itself, hence two filters.
    // The mouse one is needed for the row buttons alone, which a solo user has; the key one serves
    // everybody, since Space opens a row.
    if (m_solo)
        m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    // The keyboard leaves a row's buttons with the row.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { setKeyAction(std::nullopt); });
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    // Only the rows on screen are measured before the first frame.
    m_list->setLayoutMode(QListView::Batched);
    // In batched mode the list lays out this many rows, goes back to the event loop and continues:
    // 150 rows take three passes of 60, 60 and 30.
    m_list->setBatchSize(60);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_listArea->addWidget(m_list);
    m_filteredEmptyHolder = holderPage(m_listArea);
    m_listArea->addWidget(m_filteredEmptyHolder);
    column->addWidget(m_listArea, 1);
    onWorkoutChosen(*m_list, this, [this](const Workout& w) { openDetail(w); });
    if (m_solo) {
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_list, &QListView::customContextMenuRequested, this, &WorkoutsListView::showRowMenu);
        // Made for a solo user alone; for others m_rowButtons stays null, which setKeyAction
        // checks.
        m_rowButtons = WorkoutsListDelegate::rowButtons(*m_list);
        connect(m_rowButtons, &RowPartButtons::pressed, this, [this](int part, const QModelIndex& index) {
            // An index that holds no workout, such as a title row, gives nothing here and the
            // press is ignored.
            const auto w = WorkoutListModel::workoutAt(index);
            if (w && part == int(WorkoutsListDelegate::Action::Delete))
                confirmDelete(*w);
            else if (w)
                openDuplicate(*w);
        });
        connect(m_rowButtons, &RowPartButtons::focused, this, [this](int part) {
            // A negative part means that the focus left the buttons. The delegate is told
            // directly, because setKeyAction would also call follow() and move the focus again
            // from within its own change.
            m_delegate->setKeyAction(m_list->currentIndex(), part < 0 ? std::nullopt
                                                                      : std::optional(WorkoutsListDelegate::Action(part)));
            m_list->viewport()->update();
        });
    }
}

// Puts the keyboard on a button of the current row, or back on the row itself when `action` is
// empty. The delegate keeps the place and paints it.
void WorkoutsListView::setKeyAction(std::optional<WorkoutsListDelegate::Action> action)
{
    m_delegate->setKeyAction(m_list->currentIndex(), action);
    // The whole viewport is repainted, since the row that had the mark before may have to lose it
    // as well.
    m_list->viewport()->update();
    // The focus goes with the keyboard's place, for the screen reader to say the button.
    if (m_rowButtons)
        m_rowButtons->follow(action ? std::optional(int(*action)) : std::nullopt);
}

// Returns true when the key is used up and false when the list should handle it in its own way.
// From the row, Right goes to Delete, then to Copy, and stays there; Left goes back from Copy to
// Delete and then to the row.
bool WorkoutsListView::onListKey(QKeyEvent* key)
{
    using Action = WorkoutsListDelegate::Action;
    const QModelIndex current = m_list->currentIndex();
    const auto workout = WorkoutListModel::workoutAt(current);
    // The keypad's Enter and arrows carry KeypadModifier, so that one is let through. Keys with
    // Ctrl, Shift or Alt, and keys on a title row, are left to the list.
    if (!workout || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const std::optional<Action> on = m_delegate->keyAction(current);
    switch (key->key()) {
    // Right walks from the row to its buttons, Left back.
    case Qt::Key_Right:
        // Only a solo user's rows have buttons to walk to.
        if (!m_solo)
            return false;
        setKeyAction(on ? Action::Copy : Action::Delete);
        return true;
    case Qt::Key_Left:
        if (!on)
            return false;
        setKeyAction(*on == Action::Copy ? std::optional(Action::Delete) : std::nullopt);
        return true;
    case Qt::Key_Escape:
        if (!on)
            return false;
        setKeyAction(std::nullopt);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (on) {
            // The mark goes before the action opens its screen or question, so the keyboard is
            // back on the row afterwards. `on` is a local copy and still names the button.
            setKeyAction(std::nullopt);
            if (*on == Action::Delete)
                confirmDelete(*workout);
            else
                openDuplicate(*workout);
            return true;
        }
        // Space presses the row as Enter does.
        if (key->key() != Qt::Key_Space)
            return false;
        // Space alone gets this far: Enter and Return without a button went back to the list
        // above.
        openDetail(*workout);
        return true;
    default: return false;
    }
}

bool WorkoutsListView::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == m_list && type == QEvent::KeyPress)
        return onListKey(static_cast<QKeyEvent*>(event));
    // Everything but presses, releases and double clicks on the viewport takes the normal way.
    if (watched != m_list->viewport()
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The event's position is in the viewport's coordinates, as indexAt and visualRect expect.
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = m_list->indexAt(at);
    const auto workout = WorkoutListModel::workoutAt(index);
    if (!workout)
        return false;
    for (const auto action : {WorkoutsListDelegate::Action::Delete, WorkoutsListDelegate::Action::Copy}) {
        if (!WorkoutsListDelegate::actionRect(m_list->visualRect(index), action).contains(at))
            continue;
        // The action runs on the release of the left button. Presses, double clicks and other
        // buttons over the same spot are used up below without effect, so the list neither selects
        // nor opens the row for them.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            if (action == WorkoutsListDelegate::Action::Delete)
                confirmDelete(*workout);
            else
                openDuplicate(*workout);
        }
        return true;
    }
    return false;
}

void WorkoutsListView::openDetail(const Workout& workout)
{
    // Remembered so that showEvent, on the way back, can look up what the detail fetched.
    m_opened = workout.id;
    m_services.navigator.open(*this, WorkoutDetailInputs{workout});
}

// Runs at the first show and at every return to the screen, and asks for a load each time.
void WorkoutsListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Back from a workout's detail: an edit made there shows at once, whatever the load does.
    if (m_opened) {
        // The exchange empties m_opened, so a later show does not put the same fetched workout
        // over newer rows. When the cache has nothing for the id, the rows stay until the load
        // brings news.
        if (const auto fetched = m_services.workoutDetails.find(*std::exchange(m_opened, std::nullopt)))
            m_controller->showFetched(*fetched);
    }
    m_controller->load();
    // While the rows are on their way, after the screen's own first frame.
    if (m_model->rowCount() == 0) {
        // The count is checked again after the 30 ms because the rows may have come in meanwhile.
        // With the view as its context, the timer is dropped if the view goes first.
        QTimer::singleShot(30, this, [this] {
            if (m_model->rowCount() == 0)
                WorkoutRowPainter::warmUp();
        });
    }
}

// Hands the model the new weeks together with the rows the filters keep, so both change in one
// step and no unfiltered list shows in between.
void WorkoutsListView::rebuildWeeks()
{
    m_model->setWeeks(m_controller->entries(), m_controller->allWeeks(), m_controller->kept(), m_controller->takeWeekRows());
    m_keptFresh = true;
}

void WorkoutsListView::rebuildGroups()
{
    // A new list's weeks were shown with the filters of the moment just before.
    if (std::exchange(m_keptFresh, false))
        return;
    // Reached when the search or the source changed over the same entries: the weeks stay in the
    // model and the kept rows alone are swapped.
    m_model->setKept(m_controller->kept());
}

// Runs at every change of the controller's state, so it must be cheap to repeat: the error and
// empty views are built anew only when their content differs from what is shown.
void WorkoutsListView::refresh()
{
    const WorkoutsListState& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    m_clearSearch->setVisible(!s.searchText.isEmpty());
    switch (m_controller->content()) {
    case WorkoutsListContent::Loading: m_area->setCurrentIndex(0); break;
    case WorkoutsListContent::Error:
        // The same error after another try keeps its view, because Loading leaves m_shownError
        // alone. The List and Empty cases reset it, so the next error builds a new one.
        if (m_shownError != s.error) {
            m_shownError = s.error;
            auto* view = errorStateView(*s.error, [this] { m_controller->load(); });
            view->setObjectName(u"errorView"_s);
            replaceChild(m_errorHolder, view);
        }
        m_area->setCurrentIndex(1);
        break;
    case WorkoutsListContent::List:
        m_shownError.reset();
        m_listArea->setCurrentIndex(0);
        m_area->setCurrentIndex(2);
        break;
    case WorkoutsListContent::Empty: {
        m_shownError.reset();
        const WorkoutsListEmptyText text = workoutsListEmptyText(m_controller->flags(), s.searchText);
        // An empty result of a search or a source keeps the search row and the picker, so the
        // user can change what brought it about.
        const bool filtered = !s.searchText.isEmpty() || s.sourceFilter != AllSources;
        // The leading 1 or 0 keeps a filtered result apart from a plain one with the same texts,
        // since the two live in different holders.
        const QString key = QString::number(filtered) + text.title + u'\n' + text.message;
        if (m_shownEmpty != key) {
            m_shownEmpty = key;
            auto* view = new EmptyStateView(text.icon, text.title, text.message);
            view->setObjectName(u"emptyView"_s);
            // Both holders are emptied first; otherwise the view of the former case would stay
            // behind in the holder that is not filled now.
            replaceChild(m_emptyHolder, nullptr);
            replaceChild(m_filteredEmptyHolder, nullptr);
            replaceChild(filtered ? m_filteredEmptyHolder : m_emptyHolder, view);
        }
        // A filtered empty state is page 1 of the inner stack inside page 2 of the outer one; an
        // unfiltered one is page 3, which hides the search row too.
        if (filtered)
            m_listArea->setCurrentIndex(1);
        m_area->setCurrentIndex(filtered ? 2 : 3);
        break;
    }
    }
}

void WorkoutsListView::showRowMenu(const QPoint& position)
{
    const auto workout = WorkoutListModel::workoutAt(m_list->indexAt(position));
    if (!workout)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"rowMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ButtonLabel remove = deleteButtonLabel();
    // The action keeps its own copy of the workout: the menu outlives this call, and the list may
    // be reloaded while it is open.
    auto* del = menu->addAction(Icons::icon(remove.symbol, ThemeColor::Danger, 18), remove.text, this,
                                [this, w = *workout] { confirmDelete(w); });
    del->setObjectName(u"deleteWorkout"_s);
    auto* copy = menu->addAction(Icons::icon(u"doc.on.doc", ThemeColor::Accent, 18), localized(u"Copiază"_s), this,
                                 [this, w = *workout] { openDuplicate(w); });
    copy->setObjectName(u"copyWorkout"_s);
    popupMenuAt(menu, m_list, m_list->viewport()->mapToGlobal(position));
}

// Opens the planner with the signed-in user as the client, so the workout is planned for oneself.
// The list reloads when the planner closes, whether or not something was saved.
void WorkoutsListView::openBuilder()
{
    BuilderInputs inputs;
    inputs.clientID = m_services.auth.profileID();
    inputs.clientName = m_services.auth.displayName();
    whenClosed(m_services.navigator.open(*this, inputs), this, [this] { m_controller->load(); });
}

void WorkoutsListView::openDuplicate(const Workout& workout)
{
    whenClosed(m_services.navigator.open(*this, DuplicateWorkoutInputs{workout}), this, [this] { m_controller->load(); });
}

void WorkoutsListView::confirmDelete(const Workout& workout)
{
    // Nothing is deleted before the question is answered. The callback holds a copy of the
    // workout, because the row it came from may be gone by then.
    confirmWorkoutDelete(this, workout, [this, workout] { m_controller->deleteWorkout(workout); });
}

} // namespace ztl
