#pragma once

#include "models/dashboard.h"
#include "models/progress.h"
#include "models/workout_copy.h"
#include "ui/load_phase.h"

#include <QObject>

#include <optional>

namespace ztl {
struct Services;
}

namespace ztl::home {

struct DashboardState {
    std::optional<DashboardResponse> data; // last successful dashboard
    std::optional<ProgressData> prog;      // absent again after a failed progress_data
    LoadPhase phase = LoadPhase::Loading;  // until the first load ends
    bool refreshing = false;               // a later load runs, to its last reply
    std::optional<QString> error;          // of the last failed dashboard
    std::optional<RepeatTarget> repeatTarget;
    std::optional<qint64> repeatingID;
    std::optional<QString> repeatError;
    std::optional<QList<Workout>> soloHistory; // the solo user's completed workouts
    qint64 unreadCount = 0;                    // a solo user's, for the bell
    bool completedOpen = false;
    // Whether the signed-in user was solo when the last load started (the home's variant).
    bool solo = false;

    // The spinner while nothing came yet, the error while nothing is held.
    bool showsSpinner() const { return phase == LoadPhase::Loading && !data; }
    bool showsError() const { return error && !data; }
    // The solo history, else the dashboard's completed list, else nothing.
    QList<Workout> soloWorkouts() const;
    // Today's, the upcoming ones and the plan: what the reminders look at.
    QList<Workout> reminderCandidates() const;
};

// The home's data: dashboard, then progress_data, and for a solo user workouts_list and
// notifications_list, one after the other; a failed dashboard stops the load. Every load whose
// dashboard came ends by rescheduling the workout reminders. Reloads on the workouts, weights
// and notifications broadcasts.
class DashboardController : public QObject {
    Q_OBJECT
public:
    explicit DashboardController(Services& services, QObject* parent = nullptr);

    const DashboardState& state() const { return m_state; }
    Services& services() const { return m_services; }

    void load();
    // What a load with these replies stores, without requests or reminders (the benchmark
    // feeds a year of records directly).
    void adopt(DashboardResponse data, std::optional<ProgressData> prog, std::optional<QList<Workout>> soloHistory, bool solo);
    // Copies the workout for today; the copy's execution is then the repeat target.
    void repeatWorkout(const Workout& workout);
    void clearRepeatTarget();
    void clearRepeatError();
    void toggleCompleted();

signals:
    void changed();
    // A load is over: its dashboard failed, or every step and the reminders are done.
    void loadEnded();
    void repeatChanged();
    // The personal home's load found that the web service no longer has the free workout the
    // local copy was running.
    void freeWorkoutLost();

private:
    void loadProgress();
    void loadSoloHistory();
    void loadUnread();
    void finish();

    Services& m_services;
    DashboardState m_state;
};

} // namespace ztl::home
