/*
 * Shows the free workout as one of four pages under a top bar, with the rest popup, the partner
 * banner and the summary around them. The first showing starts the controller's load; from then on
 * each change signal leads to render(), which reads the controller's state afresh and picks the
 * page. User actions go the other way, through a picker, sheet or question to a controller call,
 * and their result comes back by the same signal. The view keeps only what concerns the screen,
 * such as the open windows, the choice just picked and where the keyboard should land.
 */
#include "free_workout/free_workout_view.h"

#include "core/interface_language.h"
#include "session/rest_popup_view.h"
#include "session/session_top_bar.h"
#include "session/session_views.h"
#include "exercises/exercises_inputs.h"
#include "free_workout/free_active_view.h"
#include "free_workout/free_add_exercise_sheet.h"
#include "free_workout/free_start_screen.h"
#include "free_workout/free_workout_logic.h"
#include "free_workout/free_workout_controller.h"
#include "partners/partners_inputs.h"
#include "platform_gui/local_notifications.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheets.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The values are the page indexes in m_area. The constructor inserts the pages in this same order,
// which must hold: QStackedWidget appends a page whose index is beyond its count, so another order
// would shift them.
enum Page { Preparing, Failed, Start, Active };

} // namespace

QDialog* FreeWorkoutView::picker() const
{
    return m_picker;
}

FreeAddExerciseSheet* FreeWorkoutView::addSheet() const
{
    return m_addSheet;
}

SessionSummaryView* FreeWorkoutView::summary() const
{
    return m_summary;
}

// The controller is made in the initializer list because the active page and the signal
// connections below already need it. It is a child of the view, which ties its life to the screen
// until outliveScreen() decides otherwise.
FreeWorkoutView::FreeWorkoutView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new FreeWorkoutController(services, this))
{
    setObjectName(u"FreeWorkoutView"_s);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new SessionTopBar(localized(u"Antrenament liber"_s), Theme::font(TextStyle::Headline, QFont::DemiBold), this);
    m_back = bar->back();
    m_finish = bar->finish();
    column->addWidget(bar);

    m_area = new QStackedWidget(this);
    auto* preparing = new QWidget(m_area);
    auto* p = new QVBoxLayout(preparing);
    p->addStretch(1);
    p->addWidget(new BusyIndicator(36, preparing), 0, Qt::AlignHCenter);
    auto* preparingText = plainTextLabel(localized(u"Se pregătește…"_s), TextStyle::Subheadline, preparing);
    preparingText->setObjectName(u"preparingText"_s);
    preparingText->setAlignment(Qt::AlignCenter);
    Theme::setStyleRole(*preparingText, StyleRole::Secondary);
    p->addWidget(preparingText);
    p->addStretch(1);
    m_area->insertWidget(Preparing, preparing);
    // Holds only an empty layout for now; render() puts the error view in once a load has failed.
    m_errorHolder = new QWidget(m_area);
    new QVBoxLayout(m_errorHolder);
    m_area->insertWidget(Failed, m_errorHolder);
    auto* startScroll = columnScroll(m_area);
    startScroll->setObjectName(u"startScroll"_s);
    startScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_start = new FreeStartScreen;
    startScroll->setWidget(m_start);
    m_area->insertWidget(Start, startScroll);
    m_active = new FreeActiveView(services, *m_controller, m_area);
    m_area->insertWidget(Active, m_active);
    column->addWidget(m_area, 1);

    m_restPopup = new RestPopupView(m_services.rest, this);
    connect(&m_controller->sets(), &SetStore::recorded, m_restPopup, &RestPopupView::tellRecorded);
    // After a rest the keyboard goes on with the next set, or with the finish when all are done.
    connect(m_restPopup, &RestPopupView::closed, this, [this] {
        // focusNextOpenSet() tells whether it found a set to focus, so the finish button gets the
        // keyboard only when it did not.
        if (!m_active->focusNextOpenSet() && m_finish->isVisible())
            m_finish->setFocus(Qt::OtherFocusReason);
    });

    connect(m_back, &QToolButton::clicked, this, &FreeWorkoutView::closeRequested);
    connect(m_finish, &QPushButton::clicked, this, &FreeWorkoutView::confirmFinish);
    connect(m_start, &FreeStartScreen::startRequested, this, &FreeWorkoutView::openPicker);
    connect(m_start, &FreeStartScreen::repeatRequested, this, &FreeWorkoutView::repeatRequested);
    connect(m_active, &FreeActiveView::pickerRequested, this, &FreeWorkoutView::openPicker);
    connect(m_active, &FreeActiveView::removeRequested, this, &FreeWorkoutView::confirmRemoval);
    connect(m_active, &FreeActiveView::photoRequested, this, &FreeWorkoutView::openPhoto);
    connect(m_active, &FreeActiveView::shareRequested, this, &FreeWorkoutView::openShare);
    connect(m_controller, &FreeWorkoutController::changed, this, &FreeWorkoutView::render);
    connect(m_controller, &FreeWorkoutController::closeRequested, this, &FreeWorkoutView::closeRequested);
    connect(m_controller, &FreeWorkoutController::exercisesChanged, this, [this] {
        // The feed is made together with the picker, so an open picker is the condition for using
        // it.
        if (m_picker)
            m_pickerFeed->setExercises(m_controller->state().exercises);
    });
    connect(m_controller, &FreeWorkoutController::actionFailed, this, [this](const QString& text) {
        // The error stays in the controller's state until the alert is answered.
        Alerts::show(this, localized(u"Eroare"_s), text, {{u"OK"_s, AlertButton::Role::Cancel}},
                     [this](int) { m_controller->clearActionError(); });
    });
    connect(m_controller, &FreeWorkoutController::workoutLost, this, &FreeWorkoutView::tellLost);
    // Nothing has signalled a change yet, so the first page is chosen by hand: the state starts as
    // Loading without a session.
    render();
}

FreeWorkoutView::~FreeWorkoutView()
{
    // Has to run here, while the controller is still a child: the QObject destructor that follows
    // deletes the children, and with them a controller whose calls are still under way.
    m_controller->outliveScreen();
}

void FreeWorkoutView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked at every appearance (the answer is not needed here): the rest's end notification
    // can be shown only with it.
    if (!event->spontaneous())
        m_services.localNotifications.requestAuthorization(this, [](bool) {});
    // A widget can be shown many times, but the load belongs to the first showing alone. Later
    // loads come from the retry button.
    if (!m_started) {
        m_started = true;
        m_controller->load();
        // The copy of a long workout takes a while to decode: the pieces' fonts and styles are
        // made ready meanwhile, not at its first frame.
        m_active->prepareWhileWaiting();
    }
    m_restPopup->follow();
}

// Safe to repeat: it derives everything from the current state and creates the error view, banner
// and summary only when they are missing or out of date.
void FreeWorkoutView::render()
{
    const FreeWorkoutState& s = m_controller->state();
    const std::optional<Session>& session = m_controller->sets().session();
    const bool active = m_controller->active();
    // A session already at hand outranks the phase. While a load runs or after it failed, a
    // workout with exercises stays on the active page instead of giving way to the spinner or the
    // error.
    if (s.phase == LoadPhase::Loading && !session) {
        m_area->setCurrentIndex(Preparing);
    } else if (s.phase == LoadPhase::Failed && !session) {
        // The error view is kept while its message is the same, so further changes do not rebuild
        // it. Another message needs a new view, as the text is given at construction.
        if (!m_errorView || m_errorView->message() != s.error) {
            delete m_errorView;
            m_errorView = new EmptyStateView(u"bolt.badge.clock"_s, localized(u"Eroare"_s), s.error,
                                             localized(u"Încearcă din nou"_s), [this] { m_controller->load(); });
            m_errorView->setObjectName(u"errorView"_s);
            m_errorHolder->layout()->addWidget(m_errorView);
        }
        m_area->setCurrentIndex(Failed);
    } else if (active) {
        m_active->render();
        m_area->setCurrentIndex(Active);
    } else {
        // Also reached with a session that has no exercises yet, since active() asks for at least
        // one.
        m_area->setCurrentIndex(Start);
    }
    // Comes after the page is chosen, because landKeyboard() reads the current index.
    landKeyboard(m_area->currentIndex() == Start);
    m_start->setAdding(s.adding);
    // Finishing is offered only once at least one set is completed.
    m_finish->setState(active && m_controller->sets().digest().completed > 0, s.finishing);
    m_back->setVisible(!s.finished);
    m_restPopup->setNextHint(m_controller->sets().nextHint());
    // The partner's progress while the free workout belongs to a joint workout (no reload on a
    // change of its plan: the notice only).
    if (s.sharedID && (!m_banner || m_bannerFor != *s.sharedID)) {
        delete m_banner;
        m_bannerFor = *s.sharedID;
        m_banner = m_services.navigator.make(*this, PartnerBannerInputs{*s.sharedID, {}});
        auto* place = new QVBoxLayout;
        place->setContentsMargins(12, 0, 12, 8);
        place->addWidget(m_banner);
        // Index 1 lies between the top bar at 0 and the pages.
        static_cast<QVBoxLayout*>(layout())->insertLayout(1, place);
    }
    // The banner is hidden rather than deleted, so it can return for the same joint workout.
    if (m_banner)
        m_banner->setVisible(s.sharedID && active && !s.finished);
    // Later changes, such as naming the workout, render again while finished is still set; the
    // existing summary is then left as it is.
    if (s.finished && !m_summary)
        showSummary();
}

void FreeWorkoutView::openShare()
{
    const std::optional<qint64> id = m_controller->state().workoutId;
    QWidget* sheet = m_services.navigator.open(*this, SharePartnerInputs{id});
    // A workout just sent may have become a joint one.
    whenClosed(sheet, m_controller, [c = m_controller] { c->loadSharedID(); });
}

void FreeWorkoutView::openPicker()
{
    // One picker at a time, and none while an earlier exercise is still being added.
    if (m_picker || m_controller->state().adding)
        return;
    m_picked.reset();
    m_pickerFeed = std::make_shared<ExercisePickerFeed>();
    ExercisePickerInputs inputs;
    inputs.exercises = m_controller->state().exercises;
    // The choice is only remembered here; the next sheet opens after the picker has closed.
    inputs.onSelect = [this](const LibraryExercise& e) { m_picked = e; };
    inputs.onChanged = [controller = m_controller] { controller->reloadExercises(); };
    inputs.feed = m_pickerFeed;
    m_picker = qobject_cast<QDialog*>(m_services.navigator.open(*this, inputs));
    // Only a choice opens the add-exercise sheet.
    whenClosed(m_picker, this, [this] {
        // The exchange empties m_picked, so one choice opens one sheet, and a picker closed
        // without a choice opens none.
        if (const auto picked = std::exchange(m_picked, std::nullopt))
            openAddSheet(*picked);
    });
}

void FreeWorkoutView::openAddSheet(const LibraryExercise& exercise)
{
    // Made without a parent, as every sheet: presentSheet makes it a window of the desktop window.
    m_addSheet = new FreeAddExerciseSheet(exercise, m_services.api);
    connect(m_addSheet, &FreeAddExerciseSheet::addRequested, m_controller,
            [this, exercise](qint64 sets, std::optional<qint64> reps, std::optional<double> weight, qint64 rest) {
                // The add call does not hand back the new entry's ID, so the IDs present
                // beforehand are kept for landKeyboard() to compare. With 11 and 12 before and 11,
                // 12 and 15 after, 15 is the added one.
                QSet<qint64> before;
                for (const SessionExercise& ex : free_workout::orderedExercises(m_controller->sets().session()))
                    before.insert(ex.id);
                // Stored before the call, so that a render set off by the add already finds it.
                m_exercisesBeforeAdd = before;
                m_controller->addExercise(exercise, sets, reps, weight, rest);
            });
    connect(m_addSheet, &QDialog::finished, m_addSheet, &QObject::deleteLater);
    presentSheet(this, m_addSheet);
}

void FreeWorkoutView::confirmRemoval(const SessionExercise& exercise)
{
    const QString title = localized(u"Scoți „"_s) + exercise.name.value_or(QString()) + localized(u"” din antrenament?"_s);
    // Only the ID goes into the answer's handler: the session may be replaced while the question
    // is open, and the reference with it.
    const qint64 id = exercise.id;
    Alerts::show(this, title, localized(u"Seriile lui (inclusiv cele bifate) se șterg din acest antrenament."_s),
                 {{localized(u"Scoate exercițiul"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, id](int button) {
                     // The answer is the button's position in the list above, so reordering the
                     // buttons changes what 0 does.
                     if (button == 0)
                         m_controller->removeExercise(id);
                 });
}

void FreeWorkoutView::confirmFinish()
{
    Alerts::show(this, localized(u"Finalizezi antrenamentul?"_s),
                 localized(u"Datele antrenamentului vor fi salvate în istoric."_s),
                 {{localized(u"Finalizează"_s), AlertButton::Role::Default}, {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this](int button) {
                     if (button == 0)
                         m_controller->finish();
                 });
}

// Does two separate things: after an add it moves to the new exercise's first open set, as often
// as exercises are added; after the first load it picks a starting place, once.
void FreeWorkoutView::landKeyboard(bool startShown)
{
    const FreeWorkoutState& s = m_controller->state();
    const bool activeShown = m_area->currentIndex() == Active;
    if (m_exercisesBeforeAdd && !s.adding) {
        // Taken out at once, so each add gets a single try. After a failed add no ID is new, and
        // the loop finds nothing to focus.
        const QSet<qint64> before = *std::exchange(m_exercisesBeforeAdd, std::nullopt);
        for (const SessionExercise& ex : free_workout::orderedExercises(m_controller->sets().session())) {
            if (before.contains(ex.id) || !activeShown)
                continue;
            QList<SetResult> sets = ex.setResults;
            // Sorts a copy by set number, with a missing number counting as 0, so the first open
            // set is the lowest numbered one.
            std::ranges::sort(sets, {}, [](const SetResult& set) { return set.setNumber.value_or(0); });
            for (const SetResult& set : std::as_const(sets)) {
                if (!set.isCompleted() && m_active->focusSet(set.id))
                    return;
            }
        }
    }
    // Once, when the load ends: a keyboard the user has moved on inside the screen stays.
    if (m_landed || s.phase == LoadPhase::Loading || !(startShown || activeShown))
        return;
    // Set before the focus is examined: a keyboard the user has already placed also settles the
    // matter, and later renders leave it alone.
    m_landed = true;
    // The window's own focus: in the scaled content the application's is the host view's.
    if (QWidget* focus = window()->focusWidget(); focus && focus != m_back && isAncestorOf(focus))
        return;
    if (startShown) {
        m_start->startButton()->setFocus(Qt::OtherFocusReason);
        announce(*this, localized(u"Niciun antrenament liber activ"_s));
    } else if (!m_active->focusNextOpenSet() && m_finish->isVisible()) {
        m_finish->setFocus(Qt::OtherFocusReason);
    }
}

// Either button must reach the controller, which waits for startAnew() or keepLost(). Each answer
// other than the first button counts as keeping the lost workout.
void FreeWorkoutView::tellLost(bool adding)
{
    Alerts::show(this, free_workout::lostWorkoutTitle(), free_workout::lostWorkoutMessage(adding),
                 {{localized(u"Începe unul nou"_s), AlertButton::Role::Default}, {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this](int button) {
                     if (button == 0)
                         m_controller->startAnew();
                     else
                         m_controller->keepLost();
                 });
}

void FreeWorkoutView::openPhoto(const QUrl& url, const QString& name)
{
    // At most one photo is open; deleting a null pointer does nothing, so the first call needs no
    // check.
    delete m_photo;
    m_photo = FullScreenPhoto::showOver(*this, url, name);
}

// The duration, pause and joint workout's ID are handed over as they stand now, so this runs only
// once the state says finished.
void FreeWorkoutView::showSummary()
{
    const FreeWorkoutState& s = m_controller->state();
    m_summary = new SessionSummaryView(m_controller->sets().session(), s.summaryDuration, m_controller->pauseAccum(), s.sharedID, this);
    m_summary->loadHealth(m_services.health, m_services.clock);
    m_summary->showNameSection(m_controller->nameSuggestion(),
                               [this](const QString& t, std::function<void(bool)> done) {
                                   m_controller->setTitle(t, std::move(done));
                               });
    // Leaving goes through the controller, which clears the workout first and then asks for the
    // close; the constructor forwards that request to the view's own signal.
    connect(m_summary, &SessionSummaryView::doneRequested, m_controller, &FreeWorkoutController::resetAndDismiss);
    connect(m_summary, &SessionSummaryView::compareRequested, this,
            [this](qint64 id) { m_services.navigator.open(*this, SharedCompareInputs{id}); });
    coverScreen(*m_summary);
}

} // namespace ztl
