/*
 * Builds a client's page as a stack of three views and switches between them as the controller's
 * state changes. Showing the page starts a load; each changed() then leads to refresh(), which
 * redraws from the state, and to followExistingWorkouts(), which updates an open workout list.
 * Choices on the cards or in the menu open screens or sheets, or delete a measurement, and the
 * sheets come back through reload().
 */
#include "clients/client_detail_view.h"

#include "clients/client_detail_cards.h"
#include "clients/client_detail_controller.h"
#include "clients/client_forms_view.h"
#include "clients/client_workout_sheet.h"
#include "clients/clients_logic.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "progress/progress_inputs.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheets.h"
#include "ui/shared_views.h"
#include "workouts/workouts_inputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace clients;

// Members are initialised in the order the header declares them, so m_inputs must stay declared
// before m_controller, which is built from the id and name in it.
ClientDetailView::ClientDetailView(Services& services, ClientDetailInputs inputs, QWidget* parent)
    : QWidget(parent), m_services(services), m_inputs(std::move(inputs)),
      m_controller(new ClientDetailController(services.api, m_inputs.clientID, m_inputs.clientName, this))
{
    setObjectName(u"ClientDetailView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 4, 16, 0);
    bar->addStretch(1);
    m_menu = new QToolButton(this);
    m_menu->setObjectName(u"detailMenuButton"_s);
    m_menu->setIcon(Icons::icon(u"plus.circle", ThemeColor::Accent, 24));
    m_menu->setIconSize(QSize(24, 24));
    m_menu->setAutoRaise(true);
    m_menu->setAccessibleName(localized(u"Adaugă"_s));
    m_menu->setToolTip(localized(u"Adaugă"_s));
    describeAsMenuButton(*m_menu);
    connect(m_menu, &QToolButton::clicked, this, [this] {
        // A new menu is made per click and deletes itself on closing, so old ones do not pile up
        // as children of the button.
        auto* menu = new QMenu(m_menu);
        menu->setObjectName(u"detailMenu"_s);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto* measurements = menu->addAction(Icons::icon(u"ruler", ThemeColor::Accent, 16), localized(u"Adaugă măsurători"_s));
        measurements->setObjectName(u"addMeasurement"_s);
        auto* note = menu->addAction(Icons::icon(u"note.text", ThemeColor::Accent, 16), localized(u"Adaugă notă"_s));
        note->setObjectName(u"addNote"_s);
        connect(measurements, &QAction::triggered, this, &ClientDetailView::addMeasurement);
        connect(note, &QAction::triggered, this, &ClientDetailView::addNote);
        popupMenu(menu, m_menu);
    });
    bar->addWidget(m_menu);
    column->addLayout(bar);

    m_area = new QStackedWidget(this);
    m_area->setObjectName(u"detailContent"_s);
    // The order in which the three pages are added is a contract with showState(), which picks
    // them by number: 0 loading, 1 error, 2 cards.
    auto* loading = loadingStateView(m_area);
    loading->setObjectName(u"loadingView"_s);
    m_area->addWidget(loading);
    m_errorHolder = new QWidget(m_area);
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_scroll = columnScroll(m_area);
    m_scroll->setObjectName(u"detailScroll"_s);
    m_area->addWidget(m_scroll);
    column->addWidget(m_area, 1);

    refreshOnForeground(*this, [this] { m_controller->load(); }, services.lifecycle, services.clock);
    connect(m_controller, &ClientDetailController::changed, this, &ClientDetailView::refresh);
    connect(m_controller, &ClientDetailController::changed, this, &ClientDetailView::followExistingWorkouts);
    // The phase is still Loading with no data, so this pass picks the loading page; showEvent()
    // starts the load.
    refresh();
}

// Spontaneous show events come from the window system, such as restoring a minimised window, and
// start no load here.
void ClientDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each appearance on the stack (back from the execution screen or a workout's detail).
    if (!event->spontaneous())
        m_controller->load();
}

void ClientDetailView::reload()
{
    m_controller->load();
}

void ClientDetailView::refresh()
{
    // Each reply builds the cards anew, never under a click.
    m_swap.request([this] { showState(); });
}

void ClientDetailView::showState()
{
    const ClientDetailState& s = m_controller->state();
    switch (m_controller->content()) {
    case ClientDetailContent::Loading: m_area->setCurrentIndex(0); return;
    case ClientDetailContent::Error:
        // The error view is rebuilt only for a different text. content() answers Error only with
        // an error set, so *s.error below has a value.
        if (m_shownError != s.error) {
            m_shownError = s.error;
            auto* layout = m_errorHolder->layout();
            // Deleting a layout item does not delete its widget, so both are deleted here;
            // takeAt() gives null once the layout is empty.
            while (auto* item = layout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            auto* view = errorStateView(*s.error, [this] { m_controller->load(); });
            view->setObjectName(u"errorView"_s);
            layout->addWidget(view);
        }
        m_area->setCurrentIndex(1);
        return;
    case ClientDetailContent::Cards:
        // Forgetting the text makes the next error build a new view, even if it reads the same.
        m_shownError.reset();
        renderCards();
        m_area->setCurrentIndex(2);
        return;
    }
}

void ClientDetailView::renderCards()
{
    const ClientDetailState& s = m_controller->state();
    // The cards are rebuilt for a new reply (or the first time); a delete's failure only
    // changes the line above them.
    if (m_renderedVersion != s.version) {
        // m_renderedVersion starts at the largest quint64, so the first pass builds even at
        // version 0. A first reply makes the version 1 and builds again; a failed reload leaves it
        // at 1 and the cards stand.
        m_renderedVersion = s.version;
        CardActions actions;
        // Each action checks this guarded pointer first, so one called after the page is gone does
        // nothing.
        QPointer<ClientDetailView> self(this);
        actions.newWorkout = [self] { if (self) self->newWorkout(); };
        actions.existingWorkout = [self] { if (self) self->existingWorkout(); };
        actions.openWorkout = [self](const Workout& w) { if (self) self->m_services.navigator.open(*self, WorkoutDetailInputs{w}); };
        // The card's Coach Mode is a screen on the page's own stack, not the workout sheet.
        actions.coachMode = [self](qint64 id, const QString& title) {
            if (self)
                self->m_services.navigator.open(*self, ExecutionInputs{id, title, self->m_inputs.clientID, self->m_inputs.clientName});
        };
        // The form takes two optional measurements: here only the weight is filled, in editBody
        // only the body one, and addMeasurement() leaves both empty.
        actions.editWeight = [self](const WeightMeasurement& w) {
            if (self)
                self->m_services.navigator.open(*self, MeasurementFormSheetInputs{self->m_inputs.clientID, self->m_inputs.clientName,
                                                                                  w, std::nullopt, [self] { if (self) self->reload(); }});
        };
        actions.editBody = [self](const BodyMeasurement& b) {
            if (self)
                self->m_services.navigator.open(*self, MeasurementFormSheetInputs{self->m_inputs.clientID, self->m_inputs.clientName,
                                                                                  std::nullopt, b, [self] { if (self) self->reload(); }});
        };
        actions.remove = [self](qint64 id, MeasurementType type) { if (self) self->m_controller->deleteMeasurement(id, type); };

        auto* content = new QWidget;
        content->setObjectName(u"cardColumn"_s);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 8, 16, 16);
        column->setSpacing(14);
        // The label is a child of content, so each build makes a new one and points m_deleteError
        // at it. The first pass builds, so the pointer is set before the text is written below.
        m_deleteError = plainTextLabel({}, TextStyle::Footnote, content);
        m_deleteError->setObjectName(u"deleteError"_s);
        m_deleteError->setWordWrap(true);
        Theme::setStyleRole(*m_deleteError, StyleRole::Error);
        column->addWidget(m_deleteError);
        for (QWidget* card : clientDetailCards(s.data, actions, content))
            column->addWidget(card);
        column->addStretch(1);
        // The position is read before the swap and put back after it, or a reload could lose the
        // reader's place. setValue() limits it to the bar's current range.
        const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
        ContentSwap::replace(*m_scroll, content, focusMarkIn(m_scroll->widget()));
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }
    // Runs even when the cards stand: a failed delete leaves the version alone, and the next
    // load() clears the text, which hides the line.
    m_deleteError->setText(s.deleteError.value_or(QString()));
    m_deleteError->setVisible(s.deleteError.has_value());
}

void ClientDetailView::addMeasurement()
{
    QPointer<ClientDetailView> self(this);
    m_services.navigator.open(*this, MeasurementFormSheetInputs{m_inputs.clientID, m_inputs.clientName, std::nullopt,
                                                                std::nullopt, [self] { if (self) self->reload(); }});
}

void ClientDetailView::addNote()
{
    auto* sheet = new AddNoteSheet(m_services, m_inputs.clientID, m_controller);
    // finished comes for accepted and rejected sheets alike, so the page reloads after a cancelled
    // note too.
    connect(sheet, &QDialog::finished, this, &ClientDetailView::reload);
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    presentSheet(this, sheet);
}

void ClientDetailView::newWorkout()
{
    workoutSheet().showNewWorkout();
}

void ClientDetailView::existingWorkout()
{
    m_controller->load();
    // The list is of the reply held now, until the reload started above brings the next one.
    listExistingWorkouts();
}

void ClientDetailView::listExistingWorkouts()
{
    const ClientDetailState& s = m_controller->state();
    // With version 3 listed, the next reply makes it 4 and followExistingWorkouts() lists again; a
    // failed reload leaves 3 and the list stays.
    m_listedVersion = s.version;
    workoutSheet().showExistingWorkouts(
        existingWorkouts(s.data ? s.data->workouts.value_or(QList<Workout>()) : QList<Workout>()));
}

// The mode check keeps a sheet that has moved on to a new workout or Coach Mode from being pulled
// back to the list by a late reply.
void ClientDetailView::followExistingWorkouts()
{
    // An open list of existing workouts shows the workouts of each new reply.
    if (m_workoutSheet && m_workoutSheet->mode() == ClientWorkoutSheet::Mode::ExistingWorkouts
        && m_controller->state().version != m_listedVersion)
        listExistingWorkouts();
}

void ClientDetailView::openCoachMode(qint64 workoutID, const QString& title)
{
    workoutSheet().showCoachMode(workoutID, title);
}

// The workout entry points share one sheet: while it is open, a further choice changes what it
// shows instead of stacking a second one.
ClientWorkoutSheet& ClientDetailView::workoutSheet()
{
    if (!m_workoutSheet) {
        m_workoutSheet = new ClientWorkoutSheet(m_services, m_inputs);
        // Whatever it showed and however it closed, one reload; a next workout gets a new sheet.
        connect(m_workoutSheet, &QDialog::finished, this, [this] {
            // The sheet is still emitting finished, hence deleteLater(). The pointer is cleared by
            // hand because a QPointer turns null only on destruction, and until then
            // workoutSheet() would return the closed sheet.
            m_workoutSheet->deleteLater();
            m_workoutSheet.clear();
            reload();
        });
        presentSheet(this, m_workoutSheet);
    }
    return *m_workoutSheet;
}

} // namespace ztl
