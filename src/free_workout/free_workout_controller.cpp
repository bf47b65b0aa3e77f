/*
 * Runs a free workout from its start to its summary, with the web service as the authority on what
 * exists. Changes to exercises and sets are sent first; when they succeed, reloadSession() fetches
 * the session again, writes it to the local copy and hands it to SetStore, which holds the one on
 * screen. The copy stands in when the service cannot be reached. Requests that change something go
 * through counted(), so the controller can outlive its screen until they are answered. A workout
 * the service no longer has goes to tellLost(), and startAnew() or keepLost() then settles it.
 */
#include "free_workout/free_workout_controller.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "execution/execution_operations.h"
#include "exercises/exercise_operations.h"
#include "free_workout/free_workout_logic.h"
#include "partners/partners_operations.h"
#include "planning/planning_operations.h"
#include "session/session_logic.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "services/rest_timer.h"
#include "services/services.h"

using namespace Qt::StringLiterals;

namespace ztl {

using free_workout::ExerciseLine;

// Wraps an answer's handler so that its call counts as under way until the handler has run, or has
// been destroyed without running. The count hangs on a shared pointer to null: its deleter runs
// even so, once, when the last copy of the wrapper lets go.
template <class Handler>
auto FreeWorkoutController::counted(Handler handler)
{
    ++m_callsUnderWay;
    // The wrapper may be destroyed after the controller, hence the guarded pointer in the deleter.
    std::shared_ptr<void> call(nullptr, [self = QPointer(this)](void*) {
        if (self)
            self->callEnded();
    });
    return [call = std::move(call), handler = std::move(handler)](auto result) mutable {
        // The handler runs before the count is given back, so a follow-up request it makes is
        // counted first: starting and then adding goes 1, 2, 1 and never touches 0, which could
        // delete the controller between the two.
        handler(std::move(result));
        call.reset();
    };
}

FreeWorkoutController::FreeWorkoutController(Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_copy(services.prefs), m_sets(new SetStore(services, this))
{
    // A rest that ends without a session id is logged against 0.
    m_sets->setRestSessionID(0);
    // A typed weight may carry any space separator around it here (a pasted no-break space).
    m_sets->setWeightBlanks(Blanks::SpaceSeparators);
    connect(m_sets, &SetStore::changed, this, &FreeWorkoutController::changed);
    connect(m_sets, &SetStore::failed, this, &FreeWorkoutController::failUnlessLost);
    // A marked set changes the session but not the workout, so the copy gets no workout id here.
    connect(m_sets, &SetStore::sessionMarked, this, [this] {
        if (m_sets->session())
            m_copy.store(*m_sets->session());
    });
    // SetStore counts its own calls; the end of its last one may be what a controller without a
    // screen is waiting for.
    connect(m_sets, &SetStore::callsEnded, this, &FreeWorkoutController::leaveWhenIdle);
    connect(&services.prefs, &Preferences::saveFailed, this, &FreeWorkoutController::tellCopyNotSaved);
    connect(&services.prefs, &Preferences::saveRecovered, this, [this] { m_toldCopyNotSaved = false; });
    // A long copy decodes while the screen is made and shown; its load goes on with that.
    m_copy.prefetchSession();
}

// The workout goes on against the web service; the copy is written again with the next change.
void FreeWorkoutController::tellCopyNotSaved()
{
    // Told once until a write succeeds again, not at each failed write, and only while there is a
    // session whose copy could be missing.
    if (m_toldCopyNotSaved || !m_sets->session())
        return;
    m_toldCopyNotSaved = true;
    fail(localized(u"Nu mai este loc pe disc: antrenamentul este păstrat doar pe server până se eliberează spațiu."_s));
}

// To be called before the parent is destroyed. With nothing under way the parent deletes the
// controller as usual; otherwise it is detached here and leaveWhenIdle() deletes it after the last
// answer.
void FreeWorkoutController::outliveScreen()
{
    if (m_callsUnderWay == 0 && m_sets->callsUnderWay() == 0)
        return;
    m_screenGone = true;
    setParent(nullptr);
}

void FreeWorkoutController::callEnded()
{
    --m_callsUnderWay;
    leaveWhenIdle();
}

void FreeWorkoutController::leaveWhenIdle()
{
    // deleteLater, not delete: this runs from inside an answer's wrapper or a signal of m_sets,
    // which is a child of this object.
    if (m_screenGone && m_callsUnderWay == 0 && m_sets->callsUnderWay() == 0)
        deleteLater();
}

// A session without exercises, or without a list of them, does not count as active.
bool FreeWorkoutController::active() const
{
    const auto& session = m_sets->session();
    return session && !session->exercises.value_or(QList<SessionExercise>{}).isEmpty();
}

qint64 FreeWorkoutController::pauseAccum() const
{
    // The larger of the two counts wins: 40 seconds counted here and 55 reported by the service at
    // the finish give 55.
    return std::max(m_sets->pauseSeconds(), m_servicePause);
}

void FreeWorkoutController::fail(const QString& text)
{
    // The text stays in the state until clearActionError(), besides being sent once with the
    // signal.
    m_state.actionError = text;
    emit changed();
    emit actionFailed(text);
}

// --- Start-up ---

void FreeWorkoutController::load()
{
    m_state.phase = LoadPhase::Loading;
    m_state.error.reset();
    // Numbers this load, so that a copy still being read for an earlier one can tell that it is
    // outdated.
    ++m_loads;
    // Decoded meanwhile, for an unreachable web service (the copy of a long workout takes some
    // tens of milliseconds); a decoding begun with the screen goes on.
    if (!m_sets->session())
        m_copy.prefetchSession();
    emit changed();
    // Both lists at once; free_active only once both have answered.
    m_listsPending = 2;
    // The count is already 2 here, so an answer given within the call itself is counted too: 2, 1,
    // and at 0 the next question goes out.
    auto listDone = [this] {
        if (--m_listsPending == 0)
            askFreeActive();
    };
    m_services.exerciseLibrary.use(this, [this, listDone](const QList<LibraryExercise>& exercises) {
        m_state.exercises = exercises;
        listDone();
    });
    // A failure keeps the types as they were but still counts down; otherwise loading would never
    // get past this point.
    planning::exerciseTypes(m_services.api, this, [this, listDone](Result<QList<ExerciseTypeModel>> r) {
        if (r)
            m_state.types = std::move(*r);
        listDone();
    });
}

// Three ways on: a running workout is fetched, a clear "none" wipes the local copy, and a failed
// request falls back on that copy.
void FreeWorkoutController::askFreeActive()
{
    free_workout::freeActive(m_services.api, this, [this](Result<free_workout::FreeActiveResponse> r) {
        // The phase follows from m_state.error, so an error has to be set before this is called.
        auto end = [this] {
            m_state.phase = m_state.error ? LoadPhase::Failed : LoadPhase::Ready;
            emit changed();
        };
        if (r) {
            if (r->active) {
                setWorkoutId(r->workoutID);
                reloadSession(end);
            } else {
                // The copy knew of a running workout: it was lost, and is told before the start
                // screen offers a new one.
                const bool lost = m_copy.workoutID() != 0;
                // Only after `lost` has been worked out, since this wipes the id it is read from.
                // The loss is told after end(), when the screen has left its loading state.
                clearSavedSession();
                end();
                if (lost)
                    tellLost(std::nullopt);
            }
            return;
        }
        // Unreachable web service: the unfinished local copy stands in, silently. It is
        // decoded on a worker; the screen stays on its loading state meanwhile.
        m_copy.readSession(this, [this, end, load = m_loads, error = r.error().errorDescription()](std::optional<PreparedSession> stored) {
            // A newer load() has begun meanwhile and will end the loading state itself.
            if (load != m_loads)
                return;
            // A missing and an empty completion time both mean unfinished; a finished copy is not
            // shown, and the service's error is.
            if (stored && stored->session.completedAt.value_or(QString()).isEmpty()) {
                // Read first, because the session is moved away on the next line.
                const qint64 id = stored->session.id;
                setSession(std::move(*stored));
                setWorkoutId(m_copy.workoutID());
                setSessionId(id);
            } else {
                m_state.error = error;
            }
            end();
        });
    });
}

void FreeWorkoutController::reloadExercises()
{
    exercisesList(m_services.api, this, [this](Result<QList<LibraryExercise>> r) {
        if (!r)
            return;
        // The shared library takes the list before it is moved into the state. On failure both
        // keep what they had.
        m_services.exerciseLibrary.adopt(*r);
        m_state.exercises = std::move(*r);
        emit exercisesChanged();
    });
}

void FreeWorkoutController::setWorkoutId(std::optional<qint64> id)
{
    // Each reload may set the same id again; only a real change is worth a new lookup.
    const bool changedId = id != m_state.workoutId;
    m_state.workoutId = id;
    if (changedId)
        loadSharedID();
}

void FreeWorkoutController::loadSharedID()
{
    // A newer lookup replaces a running one.
    delete m_lookup;
    if (!m_state.workoutId)
        return;
    // The lookup has a context of its own: deleting it drops the answer, so a late one for an
    // earlier workout cannot overwrite sharedID.
    m_lookup = new QObject(this);
    const qint64 workoutId = *m_state.workoutId;
    partners::sharedOverview<execution::SharedOverview>(m_services.api, m_lookup, [this, workoutId](Result<execution::SharedOverview> r) {
        // A failed lookup is treated like a workout that is not shared.
        m_state.sharedID = r ? r->sharedIDFor(workoutId) : std::nullopt;
        emit changed();
    });
}

// --- Session and local copy ---

void FreeWorkoutController::setSession(std::optional<Session> session)
{
    if (session)
        return setSession(PreparedSession::of(std::move(*session)));
    // Counts each replacement of the session, with or without a new one; reloadSession() compares
    // the number to see whether its fallback is still wanted.
    ++m_sessionsSet;
    m_sets->setSession(std::nullopt);
}

void FreeWorkoutController::setSession(PreparedSession prepared)
{
    ++m_sessionsSet;
    m_sets->setSession(std::move(prepared));
}

void FreeWorkoutController::setSessionId(std::optional<qint64> id)
{
    m_state.sessionId = id;
    // Rests are logged against this id, so a change of session goes through here to keep the two
    // in step.
    m_sets->setRestSessionID(id.value_or(0));
}

// `then` is called on each path: at once without a workout id, after the answer, or after the copy
// has been read. addTo() relies on this to end the adding state even when the reload fails.
void FreeWorkoutController::reloadSession(std::function<void()> then)
{
    if (!m_state.workoutId) {
        if (then)
            then();
        return;
    }
    const qint64 workoutId = *m_state.workoutId;
    // Counted with the actions: its answer writes the local copy.
    execution::sessionGet(m_services.api, workoutId, std::nullopt, this, counted([this, workoutId, then](Result<PreparedSession> r) {
        if (r) {
            const qint64 id = r->session.id;
            // Stored before the session is moved on to setSession().
            m_copy.store(r->session, workoutId);
            setSession(std::move(*r));
            setSessionId(id);
            emit changed();
            if (then)
                then();
            return;
        }
        // Decoded on a worker; a session set meanwhile (a later reload) wins over it.
        m_copy.readSession(this, [this, then, sessionsSet = m_sessionsSet](std::optional<PreparedSession> stored) {
            if (sessionsSet == m_sessionsSet) {
                if (stored) {
                    const qint64 id = stored->session.id;
                    setSession(std::move(*stored));
                    setSessionId(id);
                    if (!m_state.workoutId)
                        setWorkoutId(m_copy.workoutID());
                } else {
                    // Neither the service nor the copy has a session, so none is shown.
                    setSession(std::nullopt);
                }
            }
            emit changed();
            if (then)
                then();
        });
    }));
}

// Leaves m_state.workoutId alone: recover() gets a new one through startWith(), and startAnew()
// clears it itself.
void FreeWorkoutController::clearSavedSession()
{
    m_copy.clear();
    setSession(std::nullopt);
    setSessionId(std::nullopt);
}

// --- Exercises ---

void FreeWorkoutController::addExercise(const LibraryExercise& exercise, qint64 sets, std::optional<qint64> reps,
                                        std::optional<double> weight, qint64 restSeconds)
{
    // Stays up through the whole chain of requests; addTo(), startWith() or keepLost() takes it
    // down.
    m_state.adding = true;
    emit changed();
    const ExerciseLine line{exercise.id, free_workout::defaultTypeId(m_state.types), sets, restSeconds, reps, weight};
    if (m_state.workoutId)
        return addTo(*m_state.workoutId, line, true);
    startWith(line, true);
}

// Creates the workout, then adds the line to it under the id from the answer. `mayRecover` is only
// passed on to addTo().
void FreeWorkoutController::startWith(const ExerciseLine& line, bool mayRecover)
{
    free_workout::freeStart(m_services.api, this, counted([this, line, mayRecover](Result<free_workout::FreeStartResponse> r) {
        if (!r) {
            m_state.adding = false;
            return fail(r.error().errorDescription());
        }
        setWorkoutId(r->workoutID);
        setSessionId(r->sessionID);
        if (!r->workoutID) {
            // Without a workout id the exercise has nowhere to go.
            m_state.adding = false;
            return fail(APIError::server(QString::fromUtf16(errorText::invalidServerReply)).errorDescription());
        }
        addTo(*r->workoutID, line, mayRecover);
    }));
}

void FreeWorkoutController::addTo(qint64 workoutID, const ExerciseLine& line, bool mayRecover)
{
    free_workout::freeAddExercise(m_services.api, workoutID, line, this, counted([this, line, mayRecover](Result<Sent> r) {
        if (r) {
            // The adding state ends with the reload, not with this answer, so the screen stays
            // busy until the exercise can be shown.
            reloadSession([this] {
                m_state.adding = false;
                emit changed();
            });
            return;
        }
        // The adding state is kept while the user is asked: startAnew() goes on with this line and
        // keepLost() gives it up.
        if (mayRecover && free_workout::isLostWorkout(r.error()))
            return tellLost(line);
        m_state.adding = false;
        fail(r.error().errorDescription());
    }));
}

void FreeWorkoutController::recover(const ExerciseLine& line)
{
    // The web service forgot the workout: a new one takes the same line, once.
    clearSavedSession();
    emit changed();
    // With false, a second loss is reported as a plain error instead of starting yet another
    // workout.
    startWith(line, false);
}

void FreeWorkoutController::tellLost(std::optional<ExerciseLine> line)
{
    // Several requests may find the same loss; only the first raises the question, until
    // startAnew() or keepLost() answers it.
    if (m_lostTold)
        return;
    m_lostTold = true;
    m_lostLine = std::move(line);
    emit workoutLost(m_lostLine.has_value());
}

// Before showing an error it asks the service whether the workout still runs. If a request for
// workout 7 failed and the answer is none or 9, it is lost; if it is 7, or there is no answer, the
// text is shown.
void FreeWorkoutController::failUnlessLost(const QString& text)
{
    if (!m_state.workoutId)
        return fail(text);
    const qint64 workoutId = *m_state.workoutId;
    free_workout::freeActive(m_services.api, this, counted([this, text, workoutId](Result<free_workout::FreeActiveResponse> r) {
        // The last condition matters because the workout here may have changed while the question
        // was on its way.
        if (r && (!r->active || r->workoutID != workoutId) && m_state.workoutId == workoutId)
            return tellLost(std::nullopt);
        fail(text);
    }));
}

void FreeWorkoutController::startAnew()
{
    if (!m_lostTold)
        return;
    m_lostTold = false;
    // Taken out of the member as it is read, so the same line cannot be added twice.
    if (const auto line = std::exchange(m_lostLine, std::nullopt))
        return recover(*line);
    // The start screen begins the new workout with its first exercise.
    clearSavedSession();
    setWorkoutId(std::nullopt);
    // The typed values belong to sets of the lost workout.
    m_sets->clearInputs();
    emit changed();
}

void FreeWorkoutController::keepLost()
{
    if (!std::exchange(m_lostTold, false))
        return;
    // A waiting line means an exercise was being added; it is given up, and the adding state ends
    // with it.
    if (std::exchange(m_lostLine, std::nullopt))
        m_state.adding = false;
    // Kept on screen as it was when it ended: its clock stops there, and the copy goes, since
    // the web service has nothing left to continue.
    if (std::optional<Session> session = m_sets->session(); session && !session->completedAt) {
        // Changed on a copy and set as a whole, so the session is prepared again with its end; one
        // that already has a completion time keeps it.
        session->completedAt = m_services.clock.now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        setSession(std::move(session));
    }
    m_copy.clear();
    // Redrawn: the set whose tick found the loss is no longer shown on its way.
    emit changed();
}

void FreeWorkoutController::removeExercise(qint64 workoutExerciseID)
{
    free_workout::freeRemoveExercise(m_services.api, workoutExerciseID, this, counted([this](Result<Sent> r) {
        if (!r)
            return fail(free_workout::actionErrorText(r.error(), localized(u"Scoaterea exercițiului"_s)));
        // Nothing is taken out locally; the exercise disappears with the session fetched here.
        reloadSession({});
    }));
}

void FreeWorkoutController::addSet(qint64 workoutExerciseID)
{
    free_workout::freeAddSet(m_services.api, workoutExerciseID, this, counted([this](Result<Sent> r) {
        if (!r)
            return fail(r.error().errorDescription());
        reloadSession({});
    }));
}

// --- Sets ---

void FreeWorkoutController::removeSet(qint64 setID)
{
    free_workout::freeRemoveSet(m_services.api, setID, this, counted([this, setID](Result<Sent> r) {
        if (!r)
            return fail(free_workout::actionErrorText(r.error(), localized(u"Ștergerea seriei"_s)));
        // Only after success: if the removal fails, the set stays on screen with what was typed.
        m_sets->forgetInput(setID);
        reloadSession({});
    }));
}

// --- Finish ---

void FreeWorkoutController::finish()
{
    // Stops a second finish while the first is under way; without a session id there is nothing to
    // complete.
    if (m_state.finishing || !m_state.sessionId)
        return;
    m_state.finishing = true;
    emit changed();
    execution::sessionComplete(m_services.api, *m_state.sessionId, std::nullopt, this, counted([this](Result<SessionCompleteResponse> r) {
        m_state.finishing = false;
        if (!r) {
            // Redrawn at once, since failUnlessLost() may first have to wait for another answer.
            emit changed();
            return failUnlessLost(r.error().errorDescription());
        }
        // The copy goes only after the service has confirmed the end; until then it is still
        // needed for going on.
        m_copy.clear();
        // The stop hands the seconds rested so far to the logger, which logs them after this.
        if (m_services.rest.isRunning())
            m_services.rest.stop(true);
        m_servicePause = r->pauseSeconds.value_or(0);
        if (m_sets->session()) {
            const auto started = parseServerDate(m_sets->session()->startedAt);
            // Wall-clock seconds with pauses included: from 18:00:00 to 18:45:30 gives 2730. A
            // start that cannot be read gives 0.
            m_state.summaryDuration = started ? started->secsTo(m_services.clock.now()) : 0;
            exportSessionToHealth(m_services.health, m_services.clock, *m_sets->session());
        }
        m_state.finished = true;
        emit changed();
        // Posted last, so that listeners find the finished state already in place.
        m_services.broadcasts.post(broadcast::workoutsChanged);
    }));
}

void FreeWorkoutController::setTitle(const QString& name, std::function<void(bool)> done)
{
    // `done` is answered on this path too, so a caller waiting for it does not stay in its saving
    // state.
    if (!m_state.workoutId || name.isEmpty())
        return done(false);
    free_workout::freeSetTitle(m_services.api, *m_state.workoutId, name, this, counted([this, done](Result<Sent> r) {
        if (!r) {
            fail(free_workout::actionErrorText(r.error(), localized(u"Denumirea antrenamentului"_s)));
            return done(false);
        }
        m_services.broadcasts.post(broadcast::workoutsChanged);
        done(true);
    }));
}

QString FreeWorkoutController::nameSuggestion() const
{
    return free_workout::nameSuggestion(m_sets->session());
}

void FreeWorkoutController::resetAndDismiss()
{
    // The state is emptied before closeRequested, so its receiver finds no workout left. The
    // stored copy is not touched here: finish() and keepLost() clear it themselves.
    setSession(std::nullopt);
    m_state.workoutId.reset();
    setSessionId(std::nullopt);
    m_sets->clearInputs();
    m_state.finished = false;
    emit changed();
    emit closeRequested();
}

void FreeWorkoutController::clearActionError()
{
    // Emits nothing, so clearing the text causes no redraw by itself.
    m_state.actionError.reset();
}

} // namespace ztl
