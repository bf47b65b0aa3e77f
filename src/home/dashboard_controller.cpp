/*
 * Loads the home's data as a chain of requests, each sent from the reply handler of the one
 * before, into one state struct announced by changed(). A failed dashboard ends the chain; a later
 * step that fails still hands on to the next. The phase turns Ready only in the callback of the
 * reminder scheduling that closes the chain. Repeating a workout runs beside it and starts a new
 * load through the workouts broadcast.
 */
#include "home/dashboard_controller.h"

#include "api/auth_store.h"
#include "home/home_logic.h"
#include "home/home_operations.h"
#include "notifications/notifications_operations.h"
#include "planning/planning_operations.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "progress/progress_operations.h"
#include "services/services.h"
#include "services/workout_reminders.h"

using namespace Qt::StringLiterals;

namespace ztl::home {

QList<Workout> DashboardState::soloWorkouts() const
{
    // A held but empty history wins over the dashboard's list: a user with nothing completed gets
    // an empty list here.
    if (soloHistory)
        return *soloHistory;
    if (data && data->completed)
        return *data->completed;
    return {};
}

QList<Workout> DashboardState::reminderCandidates() const
{
    // Plain concatenation: a plan that is also among today's workouts is in the list twice.
    QList<Workout> list;
    if (!data)
        return list;
    list += data->today.value_or(QList<Workout>());
    list += data->upcoming.value_or(QList<Workout>());
    if (data->plan)
        list.append(*data->plan);
    return list;
}

DashboardController::DashboardController(Services& services, QObject* parent) : QObject(parent), m_services(services)
{
    for (const QString& name : {broadcast::workoutsChanged, broadcast::weightsImported, broadcast::notificationsChanged})
        m_services.broadcasts.observe(name, this, [this] { load(); });
}

// Each step waits for the one before. Overlapping loads each run their own chain; a reply
// always lands in the state, so the last to arrive wins.
void DashboardController::load()
{
    m_state.solo = m_services.auth.isSolo();
    m_state.error.reset();
    // False during the first load, whose phase is still Loading, and true for later ones: the
    // phase never goes back to Loading.
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    emit changed();
    // Read when the request leaves: a workout started later is not in its reply.
    const qint64 freeCopy = m_state.solo ? m_services.prefs.get(prefs::freeWorkoutID) : 0;
    dashboard(m_services.api, this, [this, freeCopy](Result<DashboardResponse> r) {
        if (!r) {
            m_state.error = r.error().errorDescription();
            m_state.phase = LoadPhase::Failed;
            m_state.refreshing = false;
            emit changed();
            emit loadEnded();
            return;
        }
        m_state.data = std::move(*r);
        emit changed();
        // The stored id is read again, since it may have changed while the request ran: with 41 at
        // the start and 42 now, the reply says nothing about 42 and no loss is told.
        if (freeCopy != 0 && m_services.prefs.get(prefs::freeWorkoutID) == freeCopy && freeWorkoutGone(*m_state.data, freeCopy))
            emit freeWorkoutLost();
        loadProgress();
    });
}

void DashboardController::loadProgress()
{
    // A failure here clears the old progress, while a failed workouts or notifications request
    // keeps the values held before.
    progress::progressData(m_services.api, this, [this](Result<ProgressData> r) {
        if (r)
            m_state.prog = std::move(*r);
        else
            m_state.prog.reset();
        emit changed();
        loadSoloHistory();
    });
}

void DashboardController::loadSoloHistory()
{
    // A client passes straight through this step and the next to finish().
    if (!m_services.auth.isSolo())
        return loadUnread();
    planning::workoutsList(m_services.api, this, [this](Result<QList<Workout>> r) {
        if (r) {
            QList<Workout> completed;
            for (Workout& w : *r) {
                if (w.status == u"COMPLETED"_s)
                    completed.append(std::move(w));
            }
            m_state.soloHistory = std::move(completed);
            emit changed();
        }
        loadUnread();
    });
}

void DashboardController::loadUnread()
{
    if (!m_services.auth.isSolo())
        return finish();
    notifications::notificationsList(m_services.api, this, [this](Result<NotificationsResponse> r) {
        if (r) {
            if (r->unread) {
                m_state.unreadCount = *r->unread;
            } else {
                // Without a count in the reply the list is counted: five notifications, two of
                // them read, give 3, and no list gives 0.
                const auto list = r->notifications.value_or(QList<AppNotification>());
                m_state.unreadCount = std::ranges::count_if(list, [](const AppNotification& n) { return !n.wasRead(); });
            }
            emit changed();
        }
        finish();
    });
}

void DashboardController::finish()
{
    reminders::schedule(m_services.localNotifications, m_state.reminderCandidates(), m_services.clock, this, [this] {
        m_state.phase = LoadPhase::Ready;
        m_state.refreshing = false;
        emit changed();
        emit loadEnded();
    });
}

void DashboardController::adopt(DashboardResponse data, std::optional<ProgressData> prog,
                                std::optional<QList<Workout>> soloHistory, bool solo)
{
    m_state.data = std::move(data);
    m_state.prog = std::move(prog);
    m_state.soloHistory = std::move(soloHistory);
    m_state.solo = solo;
    m_state.phase = LoadPhase::Ready;
    m_state.error.reset();
    emit changed();
}

void DashboardController::repeatWorkout(const Workout& workout)
{
    m_state.repeatingID = workout.id;
    emit repeatChanged();
    const auto copy = planning::repeatCopy(workout, m_services.auth.profileID(), m_services.clock.now().date());
    planning::workoutRepeat(m_services.api, copy, this, [this](Result<RepeatTarget> r) {
        if (r) {
            m_state.repeatTarget = *r;
            m_services.broadcasts.post(broadcast::workoutsChanged);
        } else {
            m_state.repeatError = r.error().errorDescription();
        }
        // Reset on success and on failure, before the signal, so that slots reading the state see
        // no copy still running.
        m_state.repeatingID.reset();
        emit repeatChanged();
        emit changed();
    });
}

void DashboardController::clearRepeatTarget()
{
    // Must be empty before the signal: the home's slot calls this method again for as long as it
    // finds a target.
    m_state.repeatTarget.reset();
    emit repeatChanged();
}

void DashboardController::clearRepeatError()
{
    m_state.repeatError.reset();
    emit repeatChanged();
}

void DashboardController::toggleCompleted()
{
    m_state.completedOpen = !m_state.completedOpen;
    emit changed();
}

} // namespace ztl::home
