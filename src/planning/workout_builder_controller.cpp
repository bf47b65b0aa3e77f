#include "planning/workout_builder_controller.h"

#include "api/auth_store.h"
#include "clients/clients_operations.h"
#include "core/formatters.h"
#include "exercises/exercise_operations.h"
#include "models/exercise_order.h"
#include "planning/planning_operations.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "services/services.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
// The builder's client choice lists one page of this many of the trainer's clients.
constexpr int kBuilderClientsPerRequest = 100;
} // namespace

// One load or library refresh: both first requests run at once and are judged in order,
// the library first.
struct WorkoutBuilderController::Run {
    bool firstLoad = false;
    QPointer<QObject> context;
    std::optional<Result<QList<LibraryExercise>>> library;
    std::optional<Result<QList<ExerciseTypeModel>>> types;
    bool finished = false;
};

WorkoutBuilderController::WorkoutBuilderController(Services& services, BuilderInputs inputs, QObject* parent)
    : QObject(parent), m_services(services), m_inputs(std::move(inputs))
{
    m_state.date = services.clock.now().date();
}

bool WorkoutBuilderController::isSolo() const
{
    return m_services.auth.isSolo();
}

QString WorkoutBuilderController::soloName() const
{
    return m_services.auth.displayName();
}

std::optional<qint64> WorkoutBuilderController::client() const
{
    return m_inputs.clientID ? m_inputs.clientID : m_state.pickedClientID;
}

std::optional<QString> WorkoutBuilderController::pickedClientName() const
{
    if (m_inputs.clientID)
        return m_inputs.clientName;
    for (const TrainerClient& c : m_state.clients) {
        if (m_state.pickedClientID && c.id == *m_state.pickedClientID)
            return c.displayName();
    }
    return std::nullopt;
}

void WorkoutBuilderController::load()
{
    startLibraryLoad(true);
}

void WorkoutBuilderController::refreshLibrary()
{
    startLibraryLoad(false);
}

void WorkoutBuilderController::startLibraryLoad(bool firstLoad)
{
    m_state.error.reset();
    if (m_state.phase == LoadPhase::Failed)
        m_state.phase = LoadPhase::Ready;
    emit changed();
    auto run = std::make_shared<Run>();
    run->firstLoad = firstLoad;
    // The first load ends with the screen; a refresh runs on its own but writes into this
    // controller, so it ends with it too.
    run->context = new QObject(this);
    exercisesList(
        m_services.api, run->context,
        [this, run](Result<QList<LibraryExercise>> r) {
            run->library = std::move(r);
            finishLibraryLoad(run);
        },
        client());
    planning::exerciseTypes(m_services.api, run->context, [this, run](Result<QList<ExerciseTypeModel>> r) {
        run->types = std::move(r);
        finishLibraryLoad(run);
    });
}

void WorkoutBuilderController::finishLibraryLoad(const std::shared_ptr<Run>& run)
{
    if (run->finished || !run->library)
        return;
    const auto end = [run] {
        run->finished = true;
        // Deleting the context aborts whatever of this run is still in flight.
        if (run->context)
            run->context->deleteLater();
    };
    if (!*run->library) {
        end();
        fail(planning::failureText(run->library->error()));
        return;
    }
    if (!run->types)
        return;
    // The whole library (no client's) is every screen's: the names stay one.
    if (!client())
        m_services.exerciseLibrary.adopt(**run->library);
    m_state.exercises = std::move(**run->library);
    if (!*run->types) {
        end();
        fail(planning::failureText(run->types->error()));
        return;
    }
    m_state.types = std::move(**run->types);
    end();
    const bool firstLoad = run->firstLoad;
    loadClientsThen([this, firstLoad] {
        if (!firstLoad) {
            m_state.phase = LoadPhase::Ready;
            emit changed();
        } else if (!m_inputs.editWorkoutID) {
            m_state.title.clear();
            BuilderItem first;
            first.typeID = defaultTypeID(m_state.types);
            first.exercise = m_inputs.prefillExercise;
            m_state.items = {first};
            m_state.phase = LoadPhase::Ready;
            emit changed();
        } else {
            loadWorkout();
        }
    });
}

void WorkoutBuilderController::loadClientsThen(std::function<void()> next)
{
    if (m_inputs.clientID || isSolo()) {
        next();
        return;
    }
    clients::trainerClients(m_services.api, {}, kBuilderClientsPerRequest, this, [this, next = std::move(next)](Result<ClientsResponse> r) {
        // A failure is silent: the client choice keeps what it held.
        if (r)
            m_state.clients = r->clients.value_or(QList<TrainerClient>());
        next();
    });
}

void WorkoutBuilderController::loadWorkout()
{
    planning::workoutGet(m_services.api, *m_inputs.editWorkoutID, this, [this](Result<Workout> r) {
        if (r) {
            prefill(*r);
            m_state.phase = LoadPhase::Ready;
        } else {
            m_state.error = planning::failureText(r.error());
            m_state.phase = LoadPhase::Failed;
        }
        emit changed();
    });
}

void WorkoutBuilderController::fail(const QString& text)
{
    m_state.error = text;
    m_state.phase = LoadPhase::Failed;
    emit changed();
}

void WorkoutBuilderController::prefill(const Workout& workout)
{
    m_state.title = workout.title.value_or(QString());
    m_state.notes = workout.notes.value_or(QString());
    if (workout.workoutDate) {
        if (const auto day = Formatters::day(*workout.workoutDate))
            m_state.date = day->date();
    }
    if (workout.workoutTime && workout.workoutTime->size() >= 5) {
        m_state.includeTime = true;
        m_state.timeSlot = snapTimeSlot(workout.workoutTime->left(5));
    }
    QList<WorkoutExercise> lines = workout.exercises.value_or(QList<WorkoutExercise>());
    sortExercisesByOrder(lines);
    QList<BuilderItem> items;
    items.reserve(lines.size());
    for (const WorkoutExercise& line : std::as_const(lines))
        items.append(readBackLine(line, m_state.exercises, m_state.types));
    m_state.items = std::move(items);
    m_state.workoutLoaded = true;
    emit changed();
}

void WorkoutBuilderController::addExercise(const LibraryExercise& exercise, int targetID)
{
    if (targetID == PickerTarget::newLine) {
        BuilderItem line;
        line.exercise = exercise;
        line.typeID = defaultTypeID(m_state.types);
        m_state.items.append(line);
        markChanged();
        emit changed();
    } else if (targetID >= 0 && targetID < m_state.items.size()) {
        m_state.items[targetID].exercise = exercise;
        markChanged();
        emit lineChanged(targetID);
    }
}

bool WorkoutBuilderController::canSave() const
{
    if (m_state.phase == LoadPhase::Loading || (isEditing() && !m_state.workoutLoaded) || !client())
        return false;
    return std::any_of(m_state.items.begin(), m_state.items.end(),
                       [](const BuilderItem& item) { return item.exercise.has_value(); });
}

void WorkoutBuilderController::save()
{
    const auto clientID = client();
    // Until the stored workout is read, the form is not it: saving would overwrite it.
    if (!clientID || m_state.saving || (isEditing() && !m_state.workoutLoaded))
        return;
    m_state.saving = true;
    m_state.error.reset();
    emit changed();

    WorkoutDraft draft;
    draft.clientID = *clientID;
    draft.title = m_state.title;
    draft.notes = m_state.notes;
    draft.date = m_state.date;
    draft.includeTime = m_state.includeTime;
    draft.timeSlot = m_state.timeSlot;
    draft.editWorkoutID = m_inputs.editWorkoutID;
    const QJsonObject payload = workoutPayload(draft, m_state.items);

    // A save outlives the screen (its caller still hears of the new workout), so its context
    // is the client itself; the state is written only while this controller lives.
    QPointer<WorkoutBuilderController> self(this);
    const auto failed = [self, &broadcasts = m_services.broadcasts](const APIError& error) {
        // The save may have been made all the same: the lists read the workouts back.
        if (error.mayHaveArrived())
            broadcasts.post(broadcast::workoutsChanged);
        if (!self)
            return;
        self->m_state.error = planning::failureText(error);
        self->m_state.saving = false;
        emit self->changed();
    };
    const auto succeeded = [self] {
        if (!self)
            return;
        self->m_state.saving = false;
        if (!self->m_inputs.onCreated) {
            self->m_state.showSaved = true;
            emit self->savedAlertRequested();
        }
        emit self->changed();
    };
    if (!m_inputs.editWorkoutID) {
        planning::workoutCreate(m_services.api, payload, &m_services.api,
                                [onCreated = m_inputs.onCreated, title = m_state.title, failed, succeeded](Result<CreateR> r) {
                                    if (!r)
                                        return failed(r.error());
                                    if (onCreated && r->id && *r->id > 0)
                                        onCreated(*r->id, title);
                                    succeeded();
                                });
    } else {
        planning::workoutUpdate(m_services.api, payload, &m_services.api, [failed, succeeded](Result<planning::Sent> r) {
            if (!r)
                return failed(r.error());
            succeeded();
        });
    }
}

void WorkoutBuilderController::setTitle(const QString& title)
{
    if (m_state.title != title)
        markChanged();
    m_state.title = title;
}

void WorkoutBuilderController::setDate(QDate date)
{
    if (m_state.date != date)
        markChanged();
    m_state.date = date;
}

void WorkoutBuilderController::setIncludeTime(bool on)
{
    if (m_state.includeTime == on)
        return;
    m_state.includeTime = on;
    markChanged();
    emit changed();
}

void WorkoutBuilderController::setTimeSlot(const QString& slot)
{
    if (m_state.timeSlot != slot)
        markChanged();
    m_state.timeSlot = slot;
}

void WorkoutBuilderController::setNotes(const QString& notes)
{
    if (m_state.notes != notes)
        markChanged();
    m_state.notes = notes;
}

void WorkoutBuilderController::pickClient(qint64 id)
{
    if (m_state.pickedClientID != id)
        markChanged();
    m_state.pickedClientID = id;
    emit changed();
}

void WorkoutBuilderController::editLine(int index, const std::function<void(BuilderItem&)>& edit)
{
    if (index < 0 || index >= m_state.items.size())
        return;
    BuilderItem& line = m_state.items[index];
    // What is sent, not how the card is shown: the advanced options opening is no change.
    const auto content = [](const BuilderItem& i) {
        return std::tie(i.exercise, i.typeID, i.sets, i.reps, i.weight, i.duration, i.distance, i.rest, i.notes,
                        i.tempo, i.weightProg, i.setWeights, i.repsProg, i.setReps);
    };
    const BuilderItem before = line;
    edit(line);
    if (content(before) != content(line))
        markChanged();
    emit lineChanged(index);
}

void WorkoutBuilderController::removeLine(int index)
{
    if (index < 0 || index >= m_state.items.size())
        return;
    m_state.items.removeAt(index);
    markChanged();
    emit changed();
}

void WorkoutBuilderController::moveLine(int from, int to)
{
    if (from < 0 || from >= m_state.items.size() || to < 0 || to >= m_state.items.size() || from == to)
        return;
    m_state.items.move(from, to);
    markChanged();
    emit changed();
}

} // namespace ztl
