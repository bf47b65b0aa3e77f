#pragma once

#include "session/rest_logger.h"
#include "session/session_logic.h"
#include "free_workout/free_session_copy.h"
#include "free_workout/free_workout_operations.h"
#include "models/library_exercise.h"
#include "models/session.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace ztl {

struct Services;

struct FreeWorkoutState {
    std::optional<qint64> workoutId;
    std::optional<qint64> sharedID;
    std::optional<qint64> sessionId;
    std::optional<Session> session;
    bool loading = true;
    std::optional<QString> error;
    std::optional<QString> actionError;
    bool finished = false;
    bool finishing = false;
    qint64 summaryDuration = 0;
    QList<LibraryExercise> exercises;
    QList<ExerciseTypeModel> types;
    bool adding = false;
    SetInputs inputs;
    std::optional<qint64> busySetID;
};

// Which content the screen shows, first match wins.
enum class FreePhase { Preparing, Failed, Active, Start };

// The free workout's engine: start-up with the local copy, adding and removing exercises and
// sets, ticks with their rests, finishing and naming. Every action asks the web service first;
// structural changes then reload the session, ticks change it locally. The controller is the
// context of its requests; the rest log goes through a RestLogger and so outlives it.
class FreeWorkoutController : public QObject {
    Q_OBJECT
public:
    explicit FreeWorkoutController(Services& services, QObject* parent = nullptr);

    const FreeWorkoutState& state() const { return m_state; }
    FreePhase phase() const;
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

    void setInput(qint64 setID, const SetInput& input);
    SetInput input(qint64 setID) const { return m_state.inputs.value(setID); }
    void completeSet(qint64 setID);
    void uncompleteSet(qint64 setID);
    void removeSet(qint64 setID);

    void finish();
    // Names the finished workout; `done` gets whether the web service stored the name.
    void setTitle(const QString& name, std::function<void(bool)> done);
    QString nameSuggestion() const;
    // The summary's "Gata": clears the workout and asks the opener to close the screen.
    void resetAndDismiss();

    void clearActionError();
    std::optional<QString> nextHint() const;

signals:
    void changed();
    // The library was reloaded (after the picker changed it).
    void exercisesChanged();
    void actionFailed(const QString& text);
    void closeRequested();

private:
    void reloadSession(std::function<void()> then);
    void saveSession(std::optional<Session> session);
    void clearSavedSession();
    void setSession(std::optional<Session> session);
    void setSessionId(std::optional<qint64> id);
    void setWorkoutId(std::optional<qint64> id);
    void loadSharedID();
    void fail(const QString& text);
    void startWith(const free_workout::ExerciseLine& line, bool mayRecover);
    void addTo(qint64 workoutID, const free_workout::ExerciseLine& line, bool mayRecover);
    void recover(const free_workout::ExerciseLine& line);
    void askFreeActive();
    const SessionExercise* exerciseOfSet(qint64 setID, const SetResult** set) const;

    Services& m_services;
    FreeWorkoutState m_state;
    FreeSessionCopy m_copy;
    std::shared_ptr<RestLogger> m_logger;
    qint64 m_servicePause = 0;
    QPointer<QObject> m_lookup;
    int m_listsPending = 0;
};

} // namespace ztl
