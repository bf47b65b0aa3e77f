/*
 * Builds the workout screen and keeps it in step with an ExecutionController. The constructor
 * creates the widgets and wires the signals, while loading waits for the first show event. From
 * then on each changed signal leads to render(), which reads the controller's state and its set
 * store, picks one page of a stack and adds the partner banner or the summary when they are due.
 * Taps travel the other way, as calls to the controller or as closeRequested to the owner.
 */
#include "execution/workout_execution_view.h"

#include "core/interface_language.h"
#include "partners/partners_inputs.h"
#include "platform_gui/local_notifications.h"
#include "session/rest_popup_view.h"
#include "session/session_column.h"
#include "session/session_top_bar.h"
#include "session/session_views.h"
#include "services/rest_timer.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

// inputs is moved into the controller, so the body must read the title and the rest through
// m_controller->inputs(); the parameter is spent by then.
WorkoutExecutionView::WorkoutExecutionView(Services& services, ExecutionInputs inputs, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new ExecutionController(services, std::move(inputs), this))
{
    setObjectName(u"WorkoutExecutionView"_s);
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Laid over the tabs (tab bar included): nothing of them may show through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new SessionTopBar(m_controller->inputs().title, Theme::font(TextStyle::Headline), this);
    m_back = bar->back();
    m_title = bar->title();
    m_finish = bar->finish();
    column->addWidget(bar);

    // render() selects pages by number, so the order of the addWidget calls counts: 0 loading, 1
    // error, 2 empty, 3 the session column.
    m_area = new QStackedWidget(this);
    m_loading = new QWidget(m_area);
    auto* loadingColumn = new QVBoxLayout(m_loading);
    auto* loadingText = new QLabel(localized(u"Se pregătește sesiunea…"_s), m_loading);
    loadingText->setObjectName(u"loadingText"_s);
    Theme::setStyleRole(*loadingText, StyleRole::Secondary);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    m_area->addWidget(m_loading);
    m_errorHolder = new QWidget(m_area);
    // Installs itself on the holder through its parent argument; render() reaches it with layout()
    // and would get null without it.
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_area->addWidget(new QWidget(m_area)); // no session: nothing
    m_column = new SessionColumn(services.api, m_controller->sets(), m_area);
    connect(m_column, &SessionColumn::photoRequested, this, &WorkoutExecutionView::openPhoto);
    m_area->addWidget(m_column);
    column->addWidget(m_area, 1);

    m_restPopup = new RestPopupView(m_services.rest, this);
    connect(&m_controller->sets(), &SetStore::recorded, m_restPopup, &RestPopupView::tellRecorded);
    // After a rest the keyboard goes on with the next set, or with the finish when all are done.
    connect(m_restPopup, &RestPopupView::closed, this, [this] {
        if (!m_column->focusNextOpenSet() && m_finish->isVisible())
            m_finish->setFocus(Qt::OtherFocusReason);
    });

    connect(m_back, &QToolButton::clicked, this, &WorkoutExecutionView::closeRequested);
    connect(m_finish, &QPushButton::clicked, m_controller, &ExecutionController::requestFinish);
    connect(m_controller, &ExecutionController::changed, this, &WorkoutExecutionView::render);
    connect(m_controller, &ExecutionController::closeRequested, this, &WorkoutExecutionView::closeRequested);
    connect(m_controller, &ExecutionController::actionFailed, this, [this](const QString& text) {
        Alerts::show(this, localized(u"Eroare"_s), text, {{u"OK"_s, AlertButton::Role::Cancel}},
                     [this](int) { m_controller->clearActionError(); });
    });
    connect(m_controller, &ExecutionController::finishConfirmationRequested, this, [this] {
        Alerts::show(this, localized(u"Mai ai serii necompletate. Finalizezi oricum?"_s), QString(),
                     {{localized(u"Finalizează oricum"_s), AlertButton::Role::Destructive},
                      {localized(u"Renunță"_s), AlertButton::Role::Cancel}},
                     [this](int button) {
                         // The index follows the button list above: 0 finishes, 1 only dismisses.
                         // Reordering the list changes what this test means.
                         if (button == 0)
                             m_controller->finish();
                     });
    });
    // Sets the page and the buttons before the controller has sent any signal.
    render();
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. They skip the authorization request but still reach follow().
void WorkoutExecutionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked at every appearance (the answer is not needed here): the rest's end notification
    // can be shown only with it.
    if (!event->spontaneous())
        m_services.localNotifications.requestAuthorization(this, [](bool) {});
    if (!m_started) {
        // Set once and never cleared, so hiding and showing the view again does not start a second
        // load.
        m_started = true;
        m_controller->start();
        m_column->prepareWhileWaiting();
    }
    m_restPopup->follow();
}

// Runs again at every change, so whatever it creates is guarded: the error view by its message,
// the announcement by a flag, the banner and the summary by their pointers.
void WorkoutExecutionView::render()
{
    const ExecutionState& s = m_controller->state();
    const std::optional<Session>& session = m_controller->sets().session();
    // A session outranks the phase: with one present, even Loading or Failed falls through to the
    // last branch, and a reload leaves the sets on screen.
    if (s.phase == LoadPhase::Loading && !session) {
        m_area->setCurrentIndex(0);
    } else if (s.phase == LoadPhase::Failed && !session) {
        if (!m_errorView || m_errorView->message() != s.error) {
            delete m_errorView;
            m_errorView = new EmptyStateView(u"wifi.exclamationmark"_s, localized(u"Eroare"_s), s.error,
                                             localized(u"Încearcă din nou"_s), [this] { m_controller->start(); });
            m_errorView->setObjectName(u"errorView"_s);
            m_errorHolder->layout()->addWidget(m_errorView);
        }
        m_area->setCurrentIndex(1);
    } else if (!session) {
        m_area->setCurrentIndex(2);
    } else {
        const QString badge = localized(s.justResumed ? u"Sesiune reluată"_s : u"Sesiune activă"_s);
        const auto note = m_controller->coachMode()
                              ? std::optional<QString>(coachNote(m_controller->inputs().coachClientName))
                              : std::nullopt;
        m_column->render(badge, note);
        m_area->setCurrentIndex(3);
        // The session and its clock start away from the keyboard: said once, as they show, with the
        // control the keyboard is on (the rows being built flood the reader).
        if (!m_toldStart) {
            m_toldStart = true;
            QStringList said;
            // Absent or empty parts are dropped and a missing full stop is added: "Sesiune activă"
            // alone is said as "Sesiune activă."
            for (const std::optional<QString>& part : {m_controller->inputs().arrivalNote, std::optional(badge), note}) {
                if (part && !part->isEmpty())
                    said.append(part->endsWith(u'.') ? *part : *part + u'.');
            }
            sayWithFocus(*this, said.join(u' '));
        }
    }
    // The partner's progress while a joint workout runs; a change of its plan reloads the session.
    if (s.sharedID && !m_banner && !s.finished) {
        // The callback holds a QPointer, which turns null when the controller is destroyed, so a
        // late call does nothing.
        m_banner = m_services.navigator.make(*this, PartnerBannerInputs{*s.sharedID, [c = QPointer(m_controller)] {
            if (c)
                c->reload();
        }});
        auto* place = new QVBoxLayout;
        place->setContentsMargins(12, 0, 12, 8);
        place->addWidget(m_banner);
        // Position 1 lies between the top bar at 0 and the page stack. The cast holds because the
        // constructor installs a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->insertLayout(1, place);
    }
    // Once made, the banner is kept and only hidden while there is no session or after the finish.
    if (m_banner)
        m_banner->setVisible(session && !s.finished);
    // The first argument needs a session and some progress: a completed count of 0 gives false, 1
    // gives true.
    m_finish->setState(session && m_controller->sets().digest().completed > 0, false);
    m_back->setVisible(!s.finished);
    m_restPopup->setNextHint(m_controller->sets().nextHint());
    // m_summary is a QPointer, so later renders keep the existing summary, and one destroyed
    // meanwhile would be built anew.
    if (s.finished && !m_summary) {
        m_summary = new SessionSummaryView(session, s.summaryDuration, s.pauseAccum, s.sharedID, this);
        m_summary->loadHealth(m_services.health, m_services.clock);
        connect(m_summary, &SessionSummaryView::doneRequested, m_controller, &ExecutionController::done);
        connect(m_summary, &SessionSummaryView::compareRequested, this,
                [this](qint64 id) { m_services.navigator.open(*this, SharedCompareInputs{id}); });
        coverScreen(*m_summary);
    }
}

// Keeps at most one photo open. If the previous one is already destroyed, the QPointer is null and
// the delete has no effect.
void WorkoutExecutionView::openPhoto(const QUrl& url, const QString& name)
{
    delete m_photo;
    m_photo = FullScreenPhoto::showOver(*this, url, name);
}

} // namespace ztl
