#include "models/workout.h"

#include "core/number_text.h"

#include <QJsonArray>

#include <cmath>

namespace ztl {

using namespace Qt::StringLiterals;
using namespace json;

namespace {

void putText(QJsonObject& o, QLatin1StringView key, const std::optional<QString>& v)
{
    if (v)
        o.insert(key, *v);
}

void putInt(QJsonObject& o, QLatin1StringView key, const std::optional<qint64>& v)
{
    if (v)
        o.insert(key, *v);
}

// The lines of a workout: any element that is not an object empties the list.
QList<WorkoutExercise> decodeLines(const QJsonValue& v)
{
    if (!v.isArray())
        return {};
    const QJsonArray array = v.toArray();
    QList<WorkoutExercise> lines;
    lines.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return {};
        lines.append(WorkoutExercise::fromObject(element.toObject()));
    }
    return lines;
}

} // namespace

WorkoutExercise WorkoutExercise::fromObject(const QJsonObject& o)
{
    WorkoutExercise e;
    e.id = intOrText(o, "id"_L1).value_or(0);
    e.workoutID = intOrText(o, "workout_id"_L1);
    e.exerciseID = intOrText(o, "exercise_id"_L1);
    e.exerciseTypeID = intOrText(o, "exercise_type_id"_L1);
    e.exerciseOrder = intOrText(o, "exercise_order"_L1);
    e.sets = intOrText(o, "sets"_L1);
    e.targetReps = intOrText(o, "target_reps"_L1);
    e.targetWeight = tryString(o, "target_weight"_L1);
    e.durationSeconds = intOrText(o, "duration_seconds"_L1);
    e.distanceMeters = tryString(o, "distance_meters"_L1);
    e.restSeconds = intOrText(o, "rest_seconds"_L1);
    e.tempo = tryString(o, "tempo"_L1);
    e.notes = tryString(o, "notes"_L1);
    e.setWeights = tryString(o, "set_weights"_L1);
    e.setReps = tryString(o, "set_reps"_L1);
    e.name = tryString(o, "name"_L1);
    e.instructions = tryString(o, "instructions"_L1);
    e.muscleGroup = tryString(o, "muscle_group"_L1);
    e.imageURL = tryString(o, "image_url"_L1);
    e.typeName = tryString(o, "type_name"_L1);
    e.typeCode = tryString(o, "type_code"_L1);
    return e;
}

Decoded<WorkoutExercise> WorkoutExercise::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    return fromObject(v.toObject());
}

QJsonObject WorkoutExercise::toJson() const
{
    QJsonObject o;
    o.insert("id"_L1, id);
    putInt(o, "workout_id"_L1, workoutID);
    putInt(o, "exercise_id"_L1, exerciseID);
    putInt(o, "exercise_type_id"_L1, exerciseTypeID);
    putInt(o, "exercise_order"_L1, exerciseOrder);
    putInt(o, "sets"_L1, sets);
    putInt(o, "target_reps"_L1, targetReps);
    putText(o, "target_weight"_L1, targetWeight);
    putInt(o, "duration_seconds"_L1, durationSeconds);
    putText(o, "distance_meters"_L1, distanceMeters);
    putInt(o, "rest_seconds"_L1, restSeconds);
    putText(o, "tempo"_L1, tempo);
    putText(o, "notes"_L1, notes);
    putText(o, "set_weights"_L1, setWeights);
    putText(o, "set_reps"_L1, setReps);
    putText(o, "name"_L1, name);
    putText(o, "instructions"_L1, instructions);
    putText(o, "muscle_group"_L1, muscleGroup);
    putText(o, "image_url"_L1, imageURL);
    putText(o, "type_name"_L1, typeName);
    putText(o, "type_code"_L1, typeCode);
    return o;
}

Workout Workout::fromObject(const QJsonObject& o)
{
    Workout w;
    w.id = tryInt(o, "id"_L1).value_or(0);
    w.clientID = tryInt(o, "client_id"_L1);
    w.trainerID = tryInt(o, "trainer_id"_L1);
    w.workoutDate = tryString(o, "workout_date"_L1);
    w.workoutTime = tryString(o, "workout_time"_L1);
    w.title = tryString(o, "title"_L1);
    w.notes = tryString(o, "notes"_L1);
    w.status = tryString(o, "status"_L1);
    w.visibility = tryString(o, "visibility"_L1);
    w.firstName = tryString(o, "first_name"_L1);
    w.lastName = tryString(o, "last_name"_L1);
    w.workedGroups = tryString(o, "worked_groups"_L1);
    w.exerciseNames = tryString(o, "exercise_names"_L1);
    w.sessionStart = tryString(o, "session_start"_L1);
    w.sessionFinish = tryString(o, "session_finish"_L1);
    w.totalSeconds = tryInt(o, "total_seconds"_L1);
    w.pauseSeconds = tryInt(o, "pause_seconds"_L1);
    w.volume = numberOrText(o, "volume"_L1);
    w.isFree = boolOrInt(o, "is_free"_L1);
    w.exercises = decodeLines(o.value("exercises"_L1));
    return w;
}

Decoded<Workout> Workout::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    return fromObject(v.toObject());
}

QJsonObject Workout::toJson() const
{
    QJsonObject o;
    o.insert("id"_L1, id);
    putInt(o, "client_id"_L1, clientID);
    putInt(o, "trainer_id"_L1, trainerID);
    putText(o, "workout_date"_L1, workoutDate);
    putText(o, "workout_time"_L1, workoutTime);
    putText(o, "title"_L1, title);
    putText(o, "notes"_L1, notes);
    putText(o, "status"_L1, status);
    putText(o, "visibility"_L1, visibility);
    putText(o, "first_name"_L1, firstName);
    putText(o, "last_name"_L1, lastName);
    putText(o, "worked_groups"_L1, workedGroups);
    putText(o, "exercise_names"_L1, exerciseNames);
    putText(o, "session_start"_L1, sessionStart);
    putText(o, "session_finish"_L1, sessionFinish);
    putInt(o, "total_seconds"_L1, totalSeconds);
    putInt(o, "pause_seconds"_L1, pauseSeconds);
    // A JSON body cannot carry a non-finite number.
    if (volume && std::isfinite(*volume))
        o.insert("volume"_L1, *volume);
    if (isFree)
        o.insert("is_free"_L1, *isFree);
    if (exercises) {
        QJsonArray lines;
        for (const WorkoutExercise& e : *exercises)
            lines.append(e.toJson());
        o.insert("exercises"_L1, lines);
    }
    return o;
}

namespace {
qsizetype lineCount(const Workout& w)
{
    return w.exercises ? w.exercises->size() : -1;
}
} // namespace

bool Workout::operator==(const Workout& other) const
{
    if (id != other.id || status != other.status || totalSeconds != other.totalSeconds)
        return false;
    // Not-a-number never equals anything, itself included.
    if (volume.has_value() != other.volume.has_value() || (volume && !(*volume == *other.volume)))
        return false;
    return lineCount(*this) == lineCount(other);
}

size_t qHash(const Workout& w, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, w.id);
    seed = combine(seed, w.status.has_value());
    if (w.status)
        seed = combine(seed, *w.status);
    seed = combine(seed, w.totalSeconds.has_value());
    if (w.totalSeconds)
        seed = combine(seed, *w.totalSeconds);
    seed = combine(seed, w.volume.has_value());
    if (w.volume)
        seed = combine(seed, *w.volume == 0.0 ? 0.0 : *w.volume); // 0.0 and -0.0 alike
    seed = combine(seed, lineCount(w));
    return seed;
}

} // namespace ztl
