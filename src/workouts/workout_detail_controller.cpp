/*
 * Keeps two records of one workout, the one it was opened with and the one shown, and derives from
 * them the role's actions, the inputs of other screens, the health figures and a copy for today.
 * Construction takes the shown record from the cache, or else from the opened one. loadDetail may
 * replace it later, and a record from either source gets the library's names before it is compared
 * or shown. Answers arrive through callbacks tied to this object or to a health run, and signals
 * go out after the state has changed, so listeners can read state() at once.
 */
#include "workouts/workout_detail_controller.h"

#include "api/auth_store.h"
#include "core/number_text.h"
#include "session/session_logic.h"
#include "planning/planning_operations.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "services/exercise_library.h"
#include "services/services.h"
#include "services/workout_detail_cache.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace ztl {

WorkoutDetailController::WorkoutDetailController(Services& services, Workout workout, QObject* parent)
    : QObject(parent), m_services(services)
{
    m_state.workout = std::move(workout);
    // A cached record counts as fetched, so an empty exercise list can be reported before the
    // server answers. Otherwise the opened record stands in and fetched stays false.
    if (auto cached = services.workoutDetails.find(m_state.workout.id)) {
        m_state.detail = std::move(*cached);
        m_state.fetched = true;
    } else {
        m_state.detail = m_state.workout;
    }
    nameAsLibrary(m_state.detail);
    // The lines are named again when the library comes (the first screen to name exercises
    // loads it) or is replaced (an exercise of the trainer's renamed).
    connect(&services.exerciseLibrary, &ExerciseLibrary::changed, this, [this] {
        // Names are put on a copy so it can be compared first: detailChanged makes the view
        // rebuild its summary and actions, which is wasted when no name differs.
        Workout named = m_state.detail;
        nameAsLibrary(named);
        if (sameContent(named, m_state.detail))
            return;
        m_state.detail = std::move(named);
        emit detailChanged();
    });
    if (!services.exerciseLibrary.isLoaded())
        services.exerciseLibrary.use(this, [](const QList<LibraryExercise>&) {});
}

void WorkoutDetailController::nameAsLibrary(Workout& workout) const
{
    if (!workout.exercises || !m_services.exerciseLibrary.isLoaded())
        return;
    // The lookup is built once and serves the whole list. The ztl:: prefix in the loop is needed
    // because this member hides the free function of the same name.
    const QHash<qint64, QString> names = libraryNames(m_services.exerciseLibrary.exercises());
    for (WorkoutExercise& line : *workout.exercises)
        ztl::nameAsLibrary(line.name, line.exerciseID, names);
}

DetailActions WorkoutDetailController::actions() const
{
    const AuthStore& auth = m_services.auth;
    return detailActions(m_state.workout, m_state.detail, {auth.isClientSide(), auth.isSolo(), auth.isAdmin()});
}

bool WorkoutDetailController::offersPartner() const
{
    const AuthStore& auth = m_services.auth;
    return detailOffersPartner(m_state.workout, m_state.detail, {auth.isClientSide(), auth.isSolo(), auth.isAdmin()});
}

ExecutionInputs WorkoutDetailController::startInputs() const
{
    // The last two fields stay empty for a person's own start; coachModeInputs fills them with the
    // client's id and name.
    return {m_state.workout.id, displayTitle(m_state.workout), std::nullopt, std::nullopt};
}

ExecutionInputs WorkoutDetailController::coachModeInputs() const
{
    return {m_state.workout.id, displayTitle(m_state.workout), m_state.workout.clientID,
            clientFullName(m_state.workout, m_state.detail)};
}

BuilderInputs WorkoutDetailController::editorInputs() const
{
    BuilderInputs inputs;
    inputs.editWorkoutID = m_state.workout.id;
    inputs.clientID = m_state.workout.clientID;
    inputs.clientName = clientFullName(m_state.workout, m_state.detail);
    return inputs;
}

ExecutionInputs WorkoutDetailController::repeatInputs() const
{
    if (!m_state.repeatTarget)
        return {};
    return {m_state.repeatTarget->id, m_state.repeatTarget->title, std::nullopt, std::nullopt};
}

void WorkoutDetailController::loadDetail()
{
    // The id the screen was opened with, whatever the shown record says.
    planning::workoutGet(m_services.api, m_state.workout.id, this, [this](Result<Workout> r) {
        if (!r)
            return;
        // The cache is handed the record before the library's names go in; the constructor names a
        // cached record itself.
        m_services.workoutDetails.store(*r);
        nameAsLibrary(*r);
        const bool wasFetched = m_state.fetched;
        m_state.fetched = true;
        // The shown record already carries library names, so the fetched one is compared after
        // naming. Compared earlier, a mere difference in naming would look like new content.
        if (sameContent(m_state.detail, *r)) {
            if (!wasFetched)
                emit fetchedChanged();
            return;
        }
        // Taken before the move overwrites the old id. With another id the figures belong to a
        // different session and are read again.
        const bool otherId = r->id != m_state.detail.id;
        m_state.detail = std::move(*r);
        emit detailChanged();
        if (otherId)
            loadHealth();
    });
}

void WorkoutDetailController::setHealth(std::optional<qint64> kcal, bool estimated, std::optional<qint64> heartRate)
{
    if (kcal == m_state.healthKcal && estimated == m_state.healthKcalEstimated && heartRate == m_state.healthHR)
        return;
    m_state.healthKcal = kcal;
    m_state.healthKcalEstimated = estimated;
    m_state.healthHR = heartRate;
    emit healthChanged();
}

void WorkoutDetailController::loadHealth()
{
    // The readings below use the run object as their context, so deleting it drops those still
    // under way. A finished run deletes itself and the QPointer turns null, which makes this
    // delete do nothing.
    delete m_healthRun;
    const auto window = caloriesWindow(m_state.detail);
    // Without a usable session the heart rate is cleared too, while the estimate below keeps the
    // one already held.
    if (!window)
        return setHealth(std::nullopt, false, std::nullopt);
    const qint64 seconds = window->seconds;
    HealthKitManager& health = m_services.health;
    if (health.connection() != HealthKitManager::Connection::Connected) {
        // No weight is looked up: the rate without one.
        return setHealth(estimateWorkoutKcal(seconds, std::nullopt).value_or(0), true, m_state.healthHR);
    }
    auto* run = new QObject(this);
    m_healthRun = run;
    // Both readings are applied together once both have come: the heart rate, then the calories.
    struct Readings {
        int pending = 2;
        std::optional<double> heartRate;
        std::optional<double> energy;
    };
    auto readings = std::make_shared<Readings>();
    auto apply = [this, run, readings, seconds] {
        // The count starts at 2: the first answer lowers it to 1 and returns, the second reaches 0
        // and goes on, whichever reading came first.
        if (--readings->pending > 0)
            return;
        // A reading beyond 64 bits is no measurement.
        const auto measured = [](const std::optional<double>& v) {
            return v && *v > 0 ? roundedInt64(*v) : std::nullopt;
        };
        std::optional<qint64> heartRate = measured(readings->heartRate);
        if (!heartRate)
            heartRate = m_state.healthHR;
        // A measured energy above zero wins and is not marked as estimated. Zero, a negative value
        // or no reading leads to the estimate by weight.
        if (const auto energy = measured(readings->energy)) {
            setHealth(*energy, false, heartRate);
            // Deleted later, because this code is still running inside a callback that has the run
            // as its context.
            run->deleteLater();
            return;
        }
        m_services.health.readLatestWeight(run, [this, run, seconds, heartRate](std::optional<double> weight) {
            // The run lives until the weight has come. When no estimate can be made the figure is
            // 0, which still counts as present.
            setHealth(estimateWorkoutKcal(seconds, weight).value_or(0), true, heartRate);
            run->deleteLater();
        });
    };
    health.readAvgHeartRate(window->start, window->finish, run, [readings, apply](std::optional<double> v) {
        readings->heartRate = v;
        apply();
    });
    health.readActiveEnergy(window->start, window->finish, run, [readings, apply](std::optional<double> v) {
        readings->energy = v;
        apply();
    });
}

void WorkoutDetailController::repeatToday()
{
    if (m_state.repeating)
        return;
    // Set before the request and announced at once, so a second call returns early and the view
    // can show its spinner.
    m_state.repeating = true;
    emit repeatChanged();
    const auto copy = planning::repeatCopy(m_state.detail, m_services.auth.profileID(), m_services.clock.now().date());
    planning::workoutRepeat(m_services.api, copy, this, [this](Result<RepeatTarget> r) {
        if (r) {
            // Exactly one of target and error is set per answer, before the final repeatChanged,
            // in whose handler the view opens the copy or shows the alert.
            m_state.repeatTarget = *r;
            m_services.broadcasts.post(broadcast::workoutsChanged);
        }
        else
            m_state.repeatError = r.error().errorDescription();
        m_state.repeating = false;
        emit repeatChanged();
    });
}

void WorkoutDetailController::clearRepeatError()
{
    if (!m_state.repeatError)
        return;
    m_state.repeatError.reset();
    emit repeatChanged();
}

void WorkoutDetailController::clearRepeatTarget()
{
    // The signal is sent only when a target was held; it lets the view open the next repeat.
    if (!m_state.repeatTarget)
        return;
    m_state.repeatTarget.reset();
    emit repeatChanged();
}

} // namespace ztl
