/*
 * Runs one workout session for a screen, from loading through finishing to closing. start() chains
 * the requests and ends in showSession(), which hands the session to the SetStore; the store's
 * signals come back as changed, an error or a reload. Results land in m_state before changed() is
 * emitted, so a listener reads the new state from there. finish() completes the session and fills
 * the summary, and done() asks for the screen to close.
 */
#include "execution/execution_controller.h"

#include "core/formatters.h"
#include "execution/execution_operations.h"
#include "partners/partners_operations.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "session/session_logic.h"
#include "services/exercise_library.h"
#include "services/rest_timer.h"
#include "services/services.h"

namespace ztl {

ExecutionController::ExecutionController(Services& services, ExecutionInputs inputs, QObject* parent)
    : QObject(parent), m_services(services), m_inputs(std::move(inputs)), m_sets(new SetStore(services, this))
{
    m_sets->setCoachClientID(m_inputs.coachClientID);
    connect(m_sets, &SetStore::changed, this, &ExecutionController::changed);
    connect(m_sets, &SetStore::failed, this, &ExecutionController::fail);
    connect(m_sets, &SetStore::readBackNeeded, this, &ExecutionController::reload);
}

void ExecutionController::setSession(PreparedSession prepared)
{
    // The id must be read before the next line moves the session away.
    m_sets->setRestSessionID(prepared.session.id);
    m_sets->setSession(std::move(prepared));
}

void ExecutionController::fail(const QString& text)
{
    m_state.actionError = text;
    emit changed();
    emit actionFailed(text);
}

void ExecutionController::start()
{
    m_state.phase = LoadPhase::Loading;
    m_state.error.reset();
    emit changed();
    const auto coach = m_inputs.coachClientID;
    auto failed = [this](const APIError& error) {
        m_state.error = error.errorDescription();
        m_state.phase = LoadPhase::Failed;
        emit changed();
    };
    // The library names the exercises: asked for meanwhile, and the session shown once it is
    // there (at once when another screen loaded it), so a name never changes under the user.
    ExerciseLibrary& library = m_services.exerciseLibrary;
    library.use(this, [](const QList<LibraryExercise>&) {});
    execution::sessionStart(m_services.api, m_inputs.workoutID, coach, this, [this, coach, failed, &library](Result<SessionStartResponse> r) {
        if (!r)
            return failed(r.error());
        // Kept from the start reply, before the second request replaces it with the session
        // itself.
        m_state.justResumed = r->resumed;
        execution::sessionGet(m_services.api, m_inputs.workoutID, coach, this, [this, failed, &library](Result<PreparedSession> s) {
            if (!s)
                return failed(s.error());
            // Held through a pointer because a non-mutable lambda could not move out of its own
            // captured copy. The move empties the session, so the callback relies on running once.
            auto prepared = std::make_shared<PreparedSession>(std::move(*s));
            library.use(this, [this, prepared](const QList<LibraryExercise>&) { showSession(std::move(*prepared)); });
        });
    });
}

void ExecutionController::showSession(Session session)
{
    showSession(PreparedSession::of(std::move(session)));
}

void ExecutionController::showSession(PreparedSession prepared)
{
    setSession(std::move(prepared));
    // Asked only outside coach mode and while no shared id is known. The session turns Ready
    // without waiting for the reply, which announces itself with its own changed(); a failed reply
    // leaves the id empty, so the next showSession() asks again.
    if (!coachMode() && !m_state.sharedID) {
        partners::sharedOverview<execution::SharedOverview>(m_services.api, this, [this](Result<execution::SharedOverview> o) {
            m_state.sharedID = o ? o->sharedIDFor(m_inputs.workoutID) : std::nullopt;
            emit changed();
        });
    }
    m_state.phase = LoadPhase::Ready;
    emit changed();
}

// Reads the session again behind the screen: the phase stays as it is, and a failed read keeps the
// session already shown without reporting an error.
void ExecutionController::reload()
{
    execution::sessionGet(m_services.api, m_inputs.workoutID, m_inputs.coachClientID, this, [this](Result<PreparedSession> s) {
        if (!s)
            return;
        setSession(std::move(*s));
        emit changed();
    });
}

// Either finishes at once or only emits the request; finish() does not ask again, so a confirming
// listener calls it directly.
void ExecutionController::requestFinish()
{
    if (finishNeedsConfirmation(m_sets->session()))
        emit finishConfirmationRequested();
    else
        finish();
}

void ExecutionController::finish()
{
    if (!m_sets->session())
        return;
    // A copy, because a reload may replace the store's session before the reply arrives; the
    // summary and the health export then still describe the session that was completed.
    const Session shown = *m_sets->session();
    execution::sessionComplete(m_services.api, shown.id, m_inputs.coachClientID, this, [this, shown](Result<SessionCompleteResponse> r) {
        if (!r)
            return fail(r.error().errorDescription());
        m_services.broadcasts.post(broadcast::workoutsChanged);
        // The session's own duration comes first, then the time from its start to the clock's now,
        // else 0. Started at 18:00:00 and finished at 18:45:30 without a duration gives 2730
        // seconds.
        if (shown.durationSeconds) {
            m_state.summaryDuration = *shown.durationSeconds;
        } else if (const auto started = parseServerDate(shown.startedAt)) {
            m_state.summaryDuration = started->secsTo(m_services.clock.now());
        } else {
            m_state.summaryDuration = 0;
        }
        if (m_services.rest.isRunning())
            m_services.rest.stop(true);
        // The larger of the local and the server's pause total counts, a missing one as 0: 90 here
        // and 120 in the reply give 120.
        m_state.pauseAccum = std::max(m_sets->pauseSeconds(), r->pauseSeconds.value_or(0));
        exportSessionToHealth(m_services.health, m_services.clock, shown);
        // Set after the summary values, so that listeners find them filled in when finished turns
        // true.
        m_state.finished = true;
        emit changed();
    });
}

void ExecutionController::clearActionError()
{
    // Emits no changed(), unlike fail(), so clearing the text does not by itself refresh a
    // listener.
    m_state.actionError.reset();
}

void ExecutionController::done()
{
    m_state.finished = false;
    emit changed();
    emit closeRequested();
}

} // namespace ztl
