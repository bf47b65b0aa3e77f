/*
 * Shows a searchable client list with a picker for approvals, and swaps between loading, error,
 * list and empty pages as the controller's state changes. User input goes to the controller and
 * comes back through two signals: one hands the clients to the model, the other runs refresh(),
 * which brings the surrounding widgets in line with the state. Typing also starts a pause timer,
 * and tellFound() announces the result once both the pause and the load are over. The widgets must
 * be built before the first refresh(), which uses them unchecked.
 */
#include "clients/trainer_clients_view.h"

#include "clients/client_forms_view.h"
#include "clients/client_list_controller.h"
#include "clients/client_list_model.h"
#include "clients/clients_inputs.h"
#include "clients/clients_logic.h"
#include "core/interface_language.h"
#include "platform/clock.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/list_parts.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/segmented_choice.h"
#include "ui/sheets.h"
#include "ui/shared_views.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace clients;

// The view keeps a reference to the services, so they must outlive it.
TrainerClientsView::TrainerClientsView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new ClientListController(services.api, this)),
      m_model(new ClientListModel(this))
{
    setObjectName(u"TrainerClientsView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    auto* title = plainTextLabel(localized(u"Clienți"_s), TextStyle::Title2, this, QFont::Bold);
    bar->addWidget(title, 1);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); });
    bar->addWidget(m_reload);
    m_add = new QToolButton(this);
    m_add->setObjectName(u"newClientButton"_s);
    m_add->setIcon(Icons::icon(u"person.badge.plus", ThemeColor::Accent, 24));
    m_add->setIconSize(QSize(24, 24));
    m_add->setAutoRaise(true);
    m_add->setAccessibleName(localized(u"Client nou"_s));
    m_add->setToolTip(localized(u"Client nou"_s));
    m_add->setAccessibleName(m_add->toolTip());
    connect(m_add, &QToolButton::clicked, this, &TrainerClientsView::openNewClientForm);
    bar->addWidget(m_add);
    column->addLayout(bar);

    const SearchBox search = makeSearchBox(localized(u"Caută client…"_s), this);
    m_search = search.field;
    m_clearSearch = search.clear;
    // A new search starts the list afresh, before its rows change. The row the keyboard left
    // there would otherwise move with the new rows, and Qt tells the reader of each move as if
    // the list took the keyboard from the field being typed in.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // The list does not exist until buildListPage() has run, and a list that has the focus
        // keeps its current row.
        if (!m_list || m_list->hasFocus() || !m_list->selectionModel())
            return;
        // The view hears of a changed current row through the selection model's signals, and that
        // is where it would tell the reader. With them blocked it does not repaint either, so the
        // viewport is updated by hand.
        const QSignalBlocker quiet(m_list->selectionModel());
        m_list->selectionModel()->clear();
        m_list->viewport()->update();
    });
    // Qt runs slots in the order they were connected, so this must stay after the connection above
    // for the old row to be cleared before the controller gets the new text.
    connect(m_search, &QLineEdit::textChanged, m_controller, &ClientListController::setSearchText);
    // Each key loads; the count is said once, after the last key's reply: said in passing, the
    // list neither takes nor claims the keyboard.
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    // Each edit restarts the timer, so keys at 0, 300 and 600 ms lead to a single timeout at 1300
    // ms.
    m_typingPause->setInterval(700);
    // Unlike textChanged, textEdited is not emitted when the program calls setText(), so such a
    // change asks for no announcement.
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        m_foundAsked = true;
        m_typingPause->start();
    });
    connect(m_typingPause, &QTimer::timeout, this, &TrainerClientsView::tellFound);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->addWidget(search.box);
    column->addLayout(searchRow);

    const ListPages pages = makeListPages(this);
    m_area = pages.area;
    m_errorHolder = pages.errorHolder;
    m_emptyHolder = pages.emptyHolder;
    buildListPage(pages.listPage);
    column->addWidget(m_area, 1);

    refreshOnForeground(*this, [this] { m_controller->load(); }, services.lifecycle, services.clock);
    // refresh() never touches the model. Rows change through this connection alone, so a new
    // spinner or count does not by itself rebuild them.
    connect(m_controller, &ClientListController::clientsChanged, this, [this] { m_model->setClients(m_controller->clients()); });
    connect(m_controller, &ClientListController::changed, this, &TrainerClientsView::refresh);
    refresh();
}

// The picker, the approvals line and the count line live on the same page as the list, so they are
// hidden with it while the loading, error or empty page is showing.
void TrainerClientsView::buildListPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* picker = new SegmentedChoice(localized(u"Vizualizare"_s), page);
    picker->setObjectName(u"viewModePicker"_s);
    picker->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*picker, StyleRole::Segments);
    picker->row()->setContentsMargins(3, 3, 3, 3);
    picker->row()->setSpacing(3);
    const QString choices[] = {u"Clienți"_s, u"Aprobări"_s};
    // One number identifies a segment throughout: it is passed to addSegment(), ends the object
    // name, and is compared with the state's viewMode in refresh(), 0 for clients and 1 for
    // approvals.
    for (int mode = 0; mode < 2; ++mode) {
        QPushButton* b = picker->addSegment(localized(choices[mode]), mode);
        b->setObjectName(u"viewMode%1"_s.arg(mode));
        b->setChecked(mode == 0);
        b->setMinimumHeight(32);
        Theme::setStyleRole(*b, StyleRole::Segment);
        m_segments.append(b);
    }
    connect(picker->group(), &QButtonGroup::idClicked, m_controller, &ClientListController::setViewMode);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(16, 0, 16, 0);
    pickerRow->addWidget(picker);
    column->addLayout(pickerRow);

    m_approvals = plainTextLabel({}, TextStyle::Footnote, page);
    m_approvals->setObjectName(u"approvalsLine"_s);
    m_approvals->setWordWrap(true);
    m_approvals->setContentsMargins(16, 0, 16, 0);
    Theme::setStyleRole(*m_approvals, StyleRole::Secondary);
    column->addWidget(m_approvals);

    m_countLine = plainTextLabel({}, TextStyle::Footnote, page);
    m_countLine->setObjectName(u"countLine"_s);
    m_countLine->setWordWrap(true);
    m_countLine->setContentsMargins(16, 0, 16, 0);
    Theme::setStyleRole(*m_countLine, StyleRole::Secondary);
    column->addWidget(m_countLine);

    m_list = new QListView(page);
    m_list->setObjectName(u"clientsList"_s);
    m_list->setAccessibleName(localized(u"Clienți"_s));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    // The clock is read at each call, not once, and the delegate gets the same source, so both
    // work from the same present.
    m_model->setNow([this] { return m_services.clock.now(); });
    // A view does not take ownership of its delegate; having the list as parent is what gets it
    // deleted.
    m_list->setItemDelegate(new ClientRowDelegate(m_services.api, m_services.images,
                                                  [this] { return m_services.clock.now(); }, m_list));
    // The view measures one row and reuses that size for the rest, so the delegate must give every
    // row the same height.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);
    // A click and the keyboard's Enter both open the row; under a single-click style a click
    // emits both signals, so a click only marks the row the activation then skips.
    auto clicked = std::make_shared<QPersistentModelIndex>();
    // Both lambdas share ownership of the mark, which therefore outlives this function. Under a
    // single-click style a click on row 3 marks and opens it, and the activated signal that
    // follows finds the mark and returns.
    connect(m_list, &QListView::clicked, this, [this, clicked](const QModelIndex& index) {
        *clicked = index;
        // The zero timer fires once control is back in the event loop, after the activation
        // belonging to the same click. Without it, Enter on that row would later be ignored.
        QTimer::singleShot(0, this, [clicked] { *clicked = QPersistentModelIndex(); });
        openClient(index.row());
    });
    connect(m_list, &QListView::activated, this, [this, clicked](const QModelIndex& index) {
        if (clicked->isValid() && *clicked == index)
            return;
        openClient(index.row());
    });
}

// Loads on each show made by the program; one caused by the window system is spontaneous and is
// skipped.
void TrainerClientsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_controller->load();
}

// A null answer from clientAt() opens nothing.
void TrainerClientsView::openClient(int row)
{
    if (const TrainerClient* c = m_model->clientAt(row))
        m_services.navigator.open(*this, ClientDetailInputs{c->id, c->displayName()});
}

void TrainerClientsView::openNewClientForm()
{
    // The form deletes itself when closed. The guard turns null once it is gone, so the callback
    // closes it only while it exists, and reloads the list in either case.
    auto* form = new CreateClientFormView(m_services, m_controller);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CreateClientFormView> guard(form);
    form->setOnCreated([this, guard] {
        if (guard)
            guard->close();
        m_controller->load();
    });
    presentSheet(this, form);
}

// Called by the typing timer and at the end of each refresh(), because either the pause or the
// reply can finish last. With a reply at 400 ms and the pause ending at 700 ms, the refresh finds
// the timer active and the timeout speaks; with a reply at 900 ms, the timeout finds the load
// running and the refresh speaks. A single-shot timer is already inactive when it emits timeout.
void TrainerClientsView::tellFound()
{
    const ClientListState& s = m_controller->state();
    if (!m_foundAsked || m_typingPause->isActive() || s.refreshing || s.phase == LoadPhase::Loading)
        return;
    // Cleared before the visibility test, so a result that arrives while the view is hidden is
    // dropped and not announced on a later refresh.
    m_foundAsked = false;
    if (!m_search->isVisible())
        return;
    // An error is announced first, even when the state still holds data.
    if (s.error)
        announce(*m_search, *s.error);
    else if (s.data)
        announce(*m_search, clientsFoundText(*s.data, s.searchText));
}

// Entered by the keyboard after a search cleared its row, the list is on its first row again,
// as Qt puts it only on the first entry; the reader is told of it as the list takes the focus.
bool TrainerClientsView::eventFilter(QObject* watched, QEvent* event)
{
    // Focus by mouse is left out because the press itself picks a row.
    if (watched == m_list && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && !m_list->currentIndex().isValid()
        && m_model->rowCount() > 0) {
        const QSignalBlocker quiet(m_list->selectionModel());
        // NoUpdate makes the first row current without selecting it.
        m_list->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
        m_list->viewport()->update();
    }
    // The event is passed on, so the list handles its focus with the current row already in place.
    return QWidget::eventFilter(watched, event);
}

void TrainerClientsView::refresh()
{
    const ClientListState& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    m_clearSearch->setVisible(!s.searchText.isEmpty());
    m_add->setVisible(s.viewMode == 0);
    // Set from the state and not left to the click, so a mode changed elsewhere through the
    // controller shows too.
    for (int mode = 0; mode < m_segments.size(); ++mode)
        m_segments[mode]->setChecked(mode == s.viewMode);
    // Pending approvals under their segment: the names, or why there are none.
    QString approvals;
    if (s.viewMode == 1) {
        // The order of these tests matters: loading hides names already held, whereas an error is
        // shown only when there are none, so a failed reload leaves the earlier names readable.
        if (s.approvalsLoading)
            approvals = localized(u"Se încarcă…"_s);
        else if (s.approvalsError && s.approvals.isEmpty())
            approvals = s.approvalsMessage.value_or(QString());
        else if (s.approvals.isEmpty())
            approvals = localized(u"Nicio cerere în așteptare."_s);
        else {
            QStringList lines;
            // A row with both name and e-mail shows the two joined by a dash, a row with one of
            // them shows that one, and a row with neither shows a bare dash.
            for (const ApprovalRow& a : s.approvals)
                lines.append(a.name.value_or(a.email.value_or(u"—"_s)) + (a.email && a.name ? u" — "_s + *a.email : QString()));
            approvals = localized(u"Cereri în așteptare:"_s) + u'\n' + lines.join(u'\n');
        }
    }
    m_approvals->setText(approvals);
    m_approvals->setVisible(!approvals.isEmpty());
    const auto count = s.data ? clientsCountLine(*s.data) : std::nullopt;
    m_countLine->setText(count.value_or(QString()));
    m_countLine->setVisible(count.has_value());
    // Read as the keyboard enters the list: a screen reader reads a list's name, not its
    // description.
    const QString listName = localized(u"Clienți"_s);
    m_list->setAccessibleName(count ? listName + u", "_s + *count : listName);

    // The numbers must match the page order that makeListPages() gives the stack: 0 loading, 1
    // error, 2 list, 3 empty.
    switch (m_controller->content()) {
    case ClientListContent::Loading: m_area->setCurrentIndex(0); break;
    case ClientListContent::Error:
        // The page is rebuilt only when the error differs from the one shown, so repeated
        // refreshes do not replace a view the user may be working with. The state's error must be
        // set in this case, as it is dereferenced below.
        if (m_shownError != s.error) {
            m_shownError = s.error;
            auto* view = errorStateView(*s.error, [this] { m_controller->load(); });
            view->setObjectName(u"errorView"_s);
            replaceChild(m_errorHolder, view);
        }
        m_area->setCurrentIndex(1);
        break;
    case ClientListContent::List:
        // Forgetting the error makes the next failure build a new page even if its text is the
        // same.
        m_shownError.reset();
        m_area->setCurrentIndex(2);
        break;
    case ClientListContent::Empty: {
        m_shownError.reset();
        const EmptyTexts text = clientListEmptyTexts(s.searchText);
        // Unlike m_shownError, the remembered title is not reset by the other pages, so the same
        // empty view is reused when the list comes back to it.
        if (m_shownEmpty != text.title) {
            m_shownEmpty = text.title;
            auto* view = new EmptyStateView(text.icon, text.title, text.message);
            view->setObjectName(u"emptyView"_s);
            replaceChild(m_emptyHolder, view);
        }
        m_area->setCurrentIndex(3);
        break;
    }
    }
    // Runs last, so anything announced matches what is already on the screen.
    tellFound();
}

} // namespace ztl
