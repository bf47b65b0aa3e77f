#pragma once

#include "session/set_store.h"
#include "free_workout/free_session_copy.h"
#include "free_workout/free_workout_operations.h"
#include "models/library_exercise.h"
#include "models/session.h"
#include "ui/load_phase.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace ztl {

struct Services;

// The session itself, the typed texts and the busy set are the SetStore's.
struct FreeWorkoutState {
    LoadPhase phase = LoadPhase::Loading;
    std::optional<qint64> workoutId;
    std::optional<qint64> sharedID;
    std::optional<qint64> sessionId;
    std::optional<QString> error;
    std::optional<QString> actionError;
    bool finished = false;
    bool finishing = false;
    qint64 summaryDuration = 0;
    QList<LibraryExercise> exercises;
    QList<ExerciseTypeModel> types;
    bool adding = false;
};

// The free workout's own flows around the session's sets: start-up with the local copy, adding
// and removing exercises and sets, finishing and naming. Every action asks the web service
// first; structural changes then reload the session, ticks (the SetStore's) change it locally
// and land in the copy. The controller is the context of its requests; a screen that closes
// while the user's calls are under way leaves it to them (outliveScreen), so their answers still
// reach the copy.
class FreeWorkoutController : public QObject {
    Q_OBJECT
public:
    explicit FreeWorkoutController(Services& services, QObject* parent = nullptr);

    const FreeWorkoutState& state() const { return m_state; }
    SetStore& sets() const { return *m_sets; }
    // A workout with at least one exercise runs: the screen shows it rather than the start.
    bool active() const;
    // Seconds of rest counted in this workout (after finishing: at least the web service's).
    qint64 pauseAccum() const;
    const FreeSessionCopy& copy() const { return m_copy; }

    // The start-up load (also the retry of the failed phase).
    void load();
    // After the picker changed the library.
    void reloadExercises();

    void addExercise(const LibraryExercise& exercise, qint64 sets, std::optional<qint64> reps,
                     std::optional<double> weight, qint64 restSeconds);
    void removeExercise(qint64 workoutExerciseID);
    void addSet(qint64 workoutExerciseID);

    void removeSet(qint64 setID);

    void finish();
    // Names the finished workout; `done` gets whether the web service stored the name.
    void setTitle(const QString& name, std::function<void(bool)> done);
    QString nameSuggestion() const;
    // The summary's "Gata": clears the workout and asks the opener to close the screen.
    void resetAndDismiss();

    // After workoutLost: a new free workout takes the place of the lost one (with the exercise
    // being added, when that found the loss; else from the start screen), or the screen stays as
    // it is.
    void startAnew();
    void keepLost();

    void clearActionError();
    // Looks up the joint workout of this workout again (after the share sheet closed).
    void loadSharedID();

    // The screen is going: with calls under way the controller leaves it and deletes itself once
    // they have answered; otherwise it goes with the screen.
    void outliveScreen();

signals:
    void changed();
    // The library was reloaded (after the picker changed it).
    void exercisesChanged();
    void actionFailed(const QString& text);
    // The web service no longer knows the running workout (restarted, or the workout removed):
    // nothing is replaced before the user has heard of it and answered with startAnew() or
    // keepLost(). `adding` tells whether an exercise waits to start the new workout.
    void workoutLost(bool adding);
    void closeRequested();

private:
    void reloadSession(std::function<void()> then);
    void clearSavedSession();
    void setSession(std::optional<Session> session);
    void setSession(PreparedSession prepared);
    void setSessionId(std::optional<qint64> id);
    void setWorkoutId(std::optional<qint64> id);
    void fail(const QString& text);
    void startWith(const free_workout::ExerciseLine& line, bool mayRecover);
    void addTo(qint64 workoutID, const free_workout::ExerciseLine& line, bool mayRecover);
    void recover(const free_workout::ExerciseLine& line);
    void tellLost(std::optional<free_workout::ExerciseLine> line);
    // A tick or the finish refused: the web service is asked whether the workout still runs,
    // and a lost one is told as such rather than by the refusal's text.
    void failUnlessLost(const QString& text);
    void askFreeActive();
    // Wraps a reply handler so that the call counts as under way until the handler has run
    // (a call it sends in turn is counted before this one ends).
    template <class Handler>
    auto counted(Handler handler);
    void callEnded();
    void leaveWhenIdle();
    void tellCopyNotSaved();

    Services& m_services;
    FreeWorkoutState m_state;
    FreeSessionCopy m_copy;
    SetStore* m_sets;
    qint64 m_servicePause = 0;
    QPointer<QObject> m_lookup;
    int m_listsPending = 0;
    int m_callsUnderWay = 0;
    bool m_screenGone = false;
    // Told once per run of failed writes of the local copy.
    bool m_toldCopyNotSaved = false;
    // Told and not answered yet, with the exercise that found the loss.
    bool m_lostTold = false;
    std::optional<free_workout::ExerciseLine> m_lostLine;
    // Count the loads and the sessions set: a read of the copy that finds a newer one drops out.
    quint64 m_loads = 0;
    quint64 m_sessionsSet = 0;
};

} // namespace ztl
