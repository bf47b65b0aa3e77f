#include "execution/execution_controller.h"

#include "api/api_client.h"
#include "api/auth_store.h"
#include "core/formatters.h"
#include "execution/execution_operations.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "services/rest_timer.h"
#include "services/services.h"

namespace ztl {

void RestLogger::log(int seconds)
{
    m_pauseSeconds += seconds;
    if (!m_sessionID || !m_longLived)
        return;
    execution::restLog(m_api, *m_sessionID, seconds, execution::newRestID(), m_longLived, [](auto) {});
}

ExecutionController::ExecutionController(Services& services, ExecutionInputs inputs, QObject* parent)
    : QObject(parent), m_services(services), m_inputs(std::move(inputs)),
      m_logger(std::make_shared<RestLogger>(services.api, services.rest))
{
}

void ExecutionController::setSession(std::optional<Session> session)
{
    const qint64 before = m_state.session ? m_state.session->completedSetCount() : 0;
    m_state.session = std::move(session);
    m_logger->setSessionID(m_state.session ? std::optional<qint64>(m_state.session->id) : std::nullopt);
    const qint64 after = m_state.session ? m_state.session->completedSetCount() : 0;
    if (after > before)
        m_services.haptics.success();
}

void ExecutionController::start()
{
    m_state.error.reset();
    emit changed();
    const auto coach = m_inputs.coachClientID;
    execution::sessionStart(m_services.api, m_inputs.workoutID, coach, this, [this, coach](Result<SessionStartResponse> r) {
        if (!r) {
            m_state.error = r.error().errorDescription();
            m_state.loading = false;
            emit changed();
            return;
        }
        m_state.justResumed = r->resumed;
        execution::sessionGet(m_services.api, m_inputs.workoutID, coach, this, [this](Result<Session> s) {
            if (!s) {
                m_state.error = s.error().errorDescription();
                m_state.loading = false;
                emit changed();
                return;
            }
            showSession(std::move(*s));
        });
    });
}

void ExecutionController::showSession(Session session)
{
    setSession(std::move(session));
    if (!coachMode() && !m_state.sharedID) {
        execution::sharedOverview(m_services.api, this, [this](Result<execution::SharedOverview> o) {
            m_state.sharedID = o ? o->sharedIDFor(m_inputs.workoutID) : std::nullopt;
            emit changed();
        });
    }
    m_state.loading = false;
    emit changed();
}

void ExecutionController::reload()
{
    execution::sessionGet(m_services.api, m_inputs.workoutID, m_inputs.coachClientID, this, [this](Result<Session> s) {
        if (!s)
            return;
        setSession(std::move(*s));
        emit changed();
    });
}

void ExecutionController::setInput(qint64 setID, const SetInput& input)
{
    m_state.inputs.insert(setID, input);
}

const SessionExercise* ExecutionController::exerciseOfSet(qint64 setID, const SetResult** set) const
{
    return ztl::exerciseOfSet(m_state.session, setID, set);
}

void ExecutionController::completeSet(qint64 setID)
{
    const SetResult* set = nullptr;
    const SessionExercise* ex = exerciseOfSet(setID, &set);
    if (!ex)
        return;
    const SetInput typed = m_state.inputs.value(setID);
    const execution::SetCompletion completion = execution::completionFor(*set, typed.reps, typed.weight);
    const bool rests = ex->hasRest && ex->restSeconds && *ex->restSeconds >= 1;
    const int restSeconds = rests ? int(*ex->restSeconds) : 0;
    const QString name = ex->name.value_or(QString());
    m_state.busySetID = setID;
    emit changed();
    execution::setComplete(m_services.api, completion, m_inputs.coachClientID, this,
                           [this, completion, restSeconds, name](Result<execution::Sent> r) {
                               if (!r) {
                                   m_state.actionError = r.error().errorDescription();
                                   m_state.busySetID.reset();
                                   emit changed();
                                   emit actionFailed(*m_state.actionError);
                                   return;
                               }
                               if (m_state.session)
                                   setSession(m_state.session->markSetCompleted(completion.setID, completion.reps, completion.weight));
                               m_state.inputs.remove(completion.setID);
                               if (restSeconds > 0) {
                                   m_services.rest.onEnd = RestLogger::handler(m_logger);
                                   m_services.rest.start(restSeconds, name, m_services.auth.audioRestEnabled());
                               }
                               m_state.busySetID.reset();
                               emit changed();
                           });
}

void ExecutionController::uncompleteSet(qint64 setID)
{
    const SetResult* set = nullptr;
    if (!exerciseOfSet(setID, &set))
        return;
    const SetInput recorded = inputFromRecorded(*set);
    m_state.busySetID = setID;
    emit changed();
    execution::setUncomplete(m_services.api, setID, m_inputs.coachClientID, this, [this, setID, recorded](Result<execution::Sent> r) {
        if (!r) {
            m_state.actionError = r.error().errorDescription();
            m_state.busySetID.reset();
            emit changed();
            emit actionFailed(*m_state.actionError);
            return;
        }
        m_state.inputs.insert(setID, recorded);
        if (m_state.session)
            setSession(m_state.session->markSetPending(setID));
        if (m_services.rest.isRunning())
            m_services.rest.stop(true);
        m_state.busySetID.reset();
        emit changed();
    });
}

void ExecutionController::requestFinish()
{
    if (finishNeedsConfirmation(m_state.session))
        emit finishConfirmationRequested();
    else
        finish();
}

void ExecutionController::finish()
{
    if (!m_state.session)
        return;
    const Session shown = *m_state.session;
    execution::sessionComplete(m_services.api, shown.id, m_inputs.coachClientID, this, [this, shown](Result<SessionCompleteResponse> r) {
        if (!r) {
            m_state.actionError = r.error().errorDescription();
            emit changed();
            emit actionFailed(*m_state.actionError);
            return;
        }
        m_services.broadcasts.post(broadcast::workoutsChanged);
        if (shown.durationSeconds) {
            m_state.summaryDuration = *shown.durationSeconds;
        } else if (const auto started = parseServerDate(shown.startedAt)) {
            m_state.summaryDuration = started->secsTo(m_services.clock.now());
        } else {
            m_state.summaryDuration = 0;
        }
        if (m_services.rest.isRunning())
            m_services.rest.stop(true);
        m_state.pauseAccum = std::max(m_logger->pauseSeconds(), r->pauseSeconds.value_or(0));
        // The health store is not available on this desktop: the export does nothing.
        m_state.finished = true;
        emit changed();
    });
}

void ExecutionController::clearActionError()
{
    m_state.actionError.reset();
}

void ExecutionController::done()
{
    m_state.finished = false;
    emit changed();
    emit closeRequested();
}

std::optional<QString> ExecutionController::nextHint() const
{
    if (!m_state.session)
        return std::nullopt;
    return nextSetSummary(*m_state.session, m_state.inputs);
}

} // namespace ztl
