/*
 * Keeps one session and its digest in step while ticks and unticks travel to the web service. A
 * tick is resolved from the typed text and the set's targets, sent, and written into the session
 * only once the answer is a success; a failure leaves session and typed text alone. Each call
 * raises a counter that its answer lowers last, so callsEnded follows the other signals of that
 * answer. Rests report their seconds to a shared logger, which keeps the pause total.
 */
#include "session/set_store.h"

#include "api/api_client.h"
#include "api/auth_store.h"
#include "core/interface_language.h"
#include "execution/execution_operations.h"
#include "platform/haptics.h"
#include "services/exercise_library.h"
#include "services/rest_timer.h"
#include "services/services.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace ztl {

void RestLogger::log(int seconds)
{
    // Counted before the check below, so the pause total grows even when no session is there to
    // log against.
    m_pauseSeconds += seconds;
    if (!m_sessionID || !m_longLived)
        return;
    // The answer is ignored: the total above doesn't depend on it.
    execution::restLog(m_api, *m_sessionID, seconds, execution::newRestID(), m_longLived, [](auto) {});
}

SetStore::SetStore(Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_logger(std::make_shared<RestLogger>(services.api, services.rest))
{
}

void SetStore::setSession(std::optional<Session> session)
{
    if (session)
        setSession(PreparedSession::of(std::move(*session)));
    else
        clearSession();
}

namespace {

// Sessions from this many sets on are freed on a worker when replaced.
constexpr qint64 kFreeAsideSets = 2000;

} // namespace

// Swaps session and digest together, since the digest describes that very session. Typed inputs,
// the busy set and the pause total stay as they are.
void SetStore::setSession(PreparedSession prepared)
{
    // The session names an exercise in Romanian only; every screen names it as the library does.
    nameAsLibrary(prepared, m_services.exerciseLibrary.exercises());
    const qint64 before = m_session ? m_digest.completed : 0;
    std::optional<Session> old = std::exchange(m_session, std::move(prepared.session));
    SessionDigest oldDigest = std::exchange(m_digest, std::move(prepared.digest));
    // Either side being long is enough: replacing a session of 500 sets by one of 2000 also goes
    // to the worker.
    if (old && std::max(oldDigest.total, m_digest.total) >= kFreeAsideSets)
        disposeInBackground(std::pair{std::move(old), std::move(oldDigest)});
    // Going from 4 completed sets to 5 taps once; staying at 4 or falling to 3 doesn't.
    if (m_digest.completed > before)
        m_services.haptics.success();
}

void SetStore::clearSession()
{
    std::optional<Session> old = std::exchange(m_session, std::nullopt);
    SessionDigest oldDigest = std::exchange(m_digest, SessionDigest{});
    if (old && oldDigest.total >= kFreeAsideSets)
        disposeInBackground(std::pair{std::move(old), std::move(oldDigest)});
}

// Once aboutToMarkSet is out, sessionMarked follows on both paths, even when the set isn't found;
// without a session neither is emitted.
void SetStore::markSet(qint64 setID, const std::function<void(SetResult&)>& change)
{
    const qint64 before = m_digest.completed;
    if (!m_session)
        return;
    emit aboutToMarkSet();
    if (!changeSet(*m_session, m_digest, setID, change)) {
        emit sessionMarked();
        return;
    }
    if (m_digest.completed > before)
        m_services.haptics.success();
    emit sessionMarked();
}

void SetStore::completeSet(qint64 setID)
{
    const SetResult* set = nullptr;
    const SessionExercise* ex = exerciseOfSet(m_session, setID, &set);
    if (!ex)
        return;
    // All that the answer needs is copied out here, because a reload during the call may replace
    // the session that `set` and `ex` point into.
    const SetInput typed = input(setID);
    const execution::SetCompletion completion = execution::completionFor(*set, typed.reps, typed.weight, m_weightBlanks);
    const int restSeconds = restAfterTick(*ex);
    const QString name = ex->name.value_or(QString());
    m_busySetID = setID;
    ++m_callsUnderWay;
    emit changed();
    execution::setComplete(m_services.api, completion, m_coachClientID, this,
                           [this, completion, restSeconds, name](Result<execution::Sent> r) {
                               // Runs when the lambda is left, by the failure return too, so the
                               // count can't stay raised.
                               const auto answered = qScopeGuard([this] { callAnswered(); });
                               m_busySetID.reset();
                               if (!r)
                                   return fail(r.error());
                               markSet(completion.setID, [&completion](SetResult& set) {
                                   set.markCompleted(completion.reps, completion.weight);
                               });
                               m_inputs.remove(completion.setID);
                               const SetResult* done = nullptr;
                               // Looked up again: the session may have changed during the call,
                               // and a set no longer in it is not announced.
                               if (exerciseOfSet(m_session, completion.setID, &done))
                                   emit recorded(localized(u"Seria "_s) + QString::number(done->setNumber.value_or(0)) + u", "_s
                                                 + actualSummary(*done));
                               // The screens show the next set before the rest that leads to it.
                               emit changed();
                               startRest(restSeconds, name);
                           });
}

void SetStore::uncompleteSet(qint64 setID)
{
    const SetResult* set = nullptr;
    if (!exerciseOfSet(m_session, setID, &set))
        return;
    // Read before sending, as markPending comes before the fields are shown again.
    const SetInput recorded = inputFromRecorded(*set);
    m_busySetID = setID;
    ++m_callsUnderWay;
    emit changed();
    execution::setUncomplete(m_services.api, setID, m_coachClientID, this, [this, setID, recorded](Result<execution::Sent> r) {
        const auto answered = qScopeGuard([this] { callAnswered(); });
        m_busySetID.reset();
        if (!r)
            return fail(r.error());
        m_inputs.insert(setID, recorded);
        markSet(setID, [](SetResult& set) { set.markPending(); });
        if (m_services.rest.isRunning())
            m_services.rest.stop(true);
        emit changed();
    });
}

// Expects the busy set to be reset already, so that changed() redraws the rows as free before the
// error text arrives.
void SetStore::fail(const APIError& error)
{
    // The set is no longer under way: every screen drops its greyed tick.
    emit changed();
    emit failed(error.errorDescription());
    if (error.mayHaveArrived())
        emit readBackNeeded();
}

void SetStore::callAnswered()
{
    // With two calls under way, the first answer brings 2 to 1 silently and the second emits.
    if (--m_callsUnderWay == 0)
        emit callsEnded();
}

void SetStore::startRest(int seconds, const QString& exercise)
{
    // An exercise without rest starts nothing and leaves a rest already running untouched.
    if (seconds <= 0)
        return;
    // The logger rides with the rest: its end is logged even after this store is gone.
    m_services.rest.start(seconds, exercise, m_services.auth.audioRestEnabled(), m_logger.get(),
                          [logger = m_logger](int rested) { logger->log(rested); });
}

std::optional<QString> SetStore::nextHint() const
{
    if (!m_session)
        return std::nullopt;
    return nextSetSummary(m_digest, m_inputs);
}

} // namespace ztl
