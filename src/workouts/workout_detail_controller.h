#pragma once

#include "execution/execution_inputs.h"
#include "execution/execution_operations.h"
#include "models/workout.h"
#include "models/workout_copy.h"
#include "planning/planning_inputs.h"
#include "workouts/workout_detail_logic.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace ztl {

struct Services;

struct WorkoutDetailState {
    Workout workout; // the record the screen was opened with
    Workout detail;  // the record shown: cached or fetched, else `workout`
    bool fetched = false;
    std::optional<qint64> healthKcal;
    bool healthKcalEstimated = false;
    std::optional<qint64> healthHR;
    bool repeating = false;
    std::optional<QString> repeatError;
    std::optional<RepeatTarget> repeatTarget;
};

// The detail of one workout without widgets: the cache read at construction, workout_get on
// every appearance, the session's calories and heart rate, the actions of the signed-in role
// and the repeat of a finished workout.
class WorkoutDetailController : public QObject {
    Q_OBJECT
public:
    WorkoutDetailController(Services& services, Workout workout, QObject* parent = nullptr);

    const WorkoutDetailState& state() const { return m_state; }
    DetailActions actions() const;
    bool offersPartner() const;
    // The title the navigation bar shows.
    QString title() const { return displayTitle(m_state.detail); }

    // What the start, Coach Mode and edit actions open.
    ExecutionInputs startInputs() const;
    ExecutionInputs coachModeInputs() const;
    BuilderInputs editorInputs() const;
    ExecutionInputs repeatInputs() const;

    // Failures change nothing and show nothing.
    void loadDetail();
    // From the shown record's session; a new run drops the answers of the previous one.
    void loadHealth();
    void repeatToday();
    void clearRepeatError();
    void clearRepeatTarget();

signals:
    // The shown record was replaced (never for a fetched record of the same content).
    void detailChanged();
    // `fetched` turned true with the shown record kept.
    void fetchedChanged();
    void healthChanged();
    void repeatChanged();

private:
    // The lines named as the shared library names them (the record carries Romanian names).
    void nameAsLibrary(Workout& workout) const;
    void setHealth(std::optional<qint64> kcal, bool estimated, std::optional<qint64> heartRate);

    Services& m_services;
    WorkoutDetailState m_state;
    QPointer<QObject> m_healthRun;
};

} // namespace ztl
