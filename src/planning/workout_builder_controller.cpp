#include "planning/workout_builder_controller.h"

#include "api/auth_store.h"
#include "clients/clients_operations.h"
#include "core/interface_language.h"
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

// One save, told to the screen while it lives and to the caller's completion in any case.
struct WorkoutBuilderController::Save {
    QPointer<WorkoutBuilderController> self;
    Services& services;
    std::function<void(qint64, const QString&)> onCreated;
    QString title;
    QJsonObject payload;

    static void send(const std::shared_ptr<Save>& run)
    {
        planning::workoutCreate(run->services.api, run->payload, &run->services.api, [run](Result<CreateR> r) {
            if (r)
                return run->created(r->id);
            if (!r.error().mayHaveArrived())
                return run->failed(r.error());
            // It may have been made: the lists read the workouts back, and this screen finds
            // out before it offers to send it again.
            run->services.broadcasts.post(broadcast::workoutsChanged);
            lookFor(run, r.error());
        });
    }

    // Looks for the workout in the client's list. `unanswered`: the create that just went
    // unanswered; without it the person asked to save again, and a workout not there is sent.
    static void lookFor(const std::shared_ptr<Save>& run, std::optional<APIError> unanswered)
    {
        if (run->self) {
            run->self->m_unconfirmedCreate = run->payload;
            run->self->m_state.checking = true;
            emit run->self->changed();
        }
        planning::findCreatedWorkout(run->services.api, run->payload, &run->services.api,
                                     [run, unanswered](Result<std::optional<qint64>> found) {
                                         if (!found)
                                             return run->told(unanswered ? *unanswered : found.error());
                                         if (run->self)
                                             run->self->m_unconfirmedCreate.reset();
                                         if (*found)
                                             return run->created(*found);
                                         if (!unanswered) {
                                             if (run->self)
                                                 run->self->m_state.checking = false;
                                             return send(run);
                                         }
                                         run->told(localized(u"Antrenamentul nu a fost salvat. Încearcă din nou."_s));
                                     });
    }

    void created(std::optional<qint64> id)
    {
        if (onCreated && id && *id > 0)
            onCreated(*id, title);
        succeeded();
    }

    void succeeded()
    {
        if (!self)
            return;
        self->m_state.saving = false;
        self->m_state.checking = false;
        if (!self->m_inputs.onCreated) {
            self->m_state.showSaved = true;
            emit self->savedAlertRequested();
        }
        emit self->changed();
    }

    void failed(const APIError& error)
    {
        // The change may have been made all the same: the lists read the workouts back.
        if (error.mayHaveArrived())
            services.broadcasts.post(broadcast::workoutsChanged);
        told(error);
    }

    void told(const APIError& error) { told(planning::failureText(error)); }
    void told(const QString& text)
    {
        if (!self)
            return;
        self->m_state.error = text;
        self->m_state.saving = false;
        self->m_state.checking = false;
        emit self->changed();
    }
};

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

    // A save outlives the screen (its caller still hears of the new workout), so its requests
    // run on the client itself; the state is written only while this controller lives.
    auto run = std::make_shared<Save>(Save{this, m_services, m_inputs.onCreated, m_state.title, workoutPayload(draft, m_state.items)});
    if (m_inputs.editWorkoutID) {
        planning::workoutUpdate(m_services.api, run->payload, &m_services.api, [run](Result<planning::Sent> r) {
            if (!r)
                return run->failed(r.error());
            run->succeeded();
        });
    } else if (m_unconfirmedCreate == run->payload) {
        // The same workout went out before and its answer never came: it is looked for first.
        Save::lookFor(run, std::nullopt);
    } else {
        Save::send(run);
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
