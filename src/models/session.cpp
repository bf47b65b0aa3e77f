#include "models/session.h"

#include "core/number_text.h"

#include <QJsonArray>

#include <cmath>
#include <functional>

namespace ztl {

using namespace Qt::StringLiterals;
using namespace json;

namespace {

// A tolerant list of strict elements: anything wrong gives the empty list, but a list beyond
// kMaxListEntries fails the record that holds it.
template <typename T>
Decoded<QList<T>> tolerantList(const QJsonValue& v)
{
    if (!v.isArray())
        return QList<T>();
    auto list = StrictReader::decodeList<T>(v.toArray());
    if (!list && !list.error().oversized)
        return QList<T>();
    return list;
}

template <typename T>
QJsonArray encodeList(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(element.toJson());
    return array;
}

std::optional<double> weightOf(const std::optional<QString>& text)
{
    return text ? parseDecimalText(*text) : std::nullopt;
}

Session withSet(const Session& session, qint64 setID, const std::function<void(SetResult&)>& change)
{
    if (!session.exercises)
        return session;
    Session result = session;
    for (SessionExercise& exercise : *result.exercises) {
        for (SetResult& set : exercise.setResults) {
            if (set.id == setID)
                change(set);
        }
    }
    return result;
}

} // namespace

// SetResult

bool SetResult::isCompleted() const
{
    return status && *status == u"COMPLETED";
}

Decoded<SetResult> SetResult::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SetResult s;
    r.requiredId("id"_L1, s.id);
    r.optional("workout_session_id"_L1, s.workoutSessionID);
    r.optional("workout_exercise_id"_L1, s.workoutExerciseID);
    r.optional("set_number"_L1, s.setNumber);
    r.optional("target_reps"_L1, s.targetReps);
    r.optional("target_weight"_L1, s.targetWeight);
    r.optional("actual_reps"_L1, s.actualReps);
    r.optional("actual_weight"_L1, s.actualWeight);
    r.optional("status"_L1, s.status);
    r.optional("completed_at"_L1, s.completedAt);
    return std::move(r).finish(std::move(s));
}

QJsonObject SetResult::toJson() const
{
    QJsonObject o;
    o.insert("id"_L1, id);
    putOptional(o, "workout_session_id"_L1, workoutSessionID);
    putOptional(o, "workout_exercise_id"_L1, workoutExerciseID);
    putOptional(o, "set_number"_L1, setNumber);
    putOptional(o, "target_reps"_L1, targetReps);
    putOptional(o, "target_weight"_L1, targetWeight);
    putOptional(o, "actual_reps"_L1, actualReps);
    putOptional(o, "actual_weight"_L1, actualWeight);
    putOptional(o, "status"_L1, status);
    putOptional(o, "completed_at"_L1, completedAt);
    return o;
}

// SessionExercise::LastSet

Decoded<SessionExercise::LastSet> SessionExercise::LastSet::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    LastSet s;
    r.optional("set_number"_L1, s.setNumber);
    r.optional("actual_reps"_L1, s.actualReps);
    r.optional("actual_weight"_L1, s.actualWeight);
    return std::move(r).finish(std::move(s));
}

QJsonObject SessionExercise::LastSet::toJson() const
{
    QJsonObject o;
    putOptional(o, "set_number"_L1, setNumber);
    putOptional(o, "actual_reps"_L1, actualReps);
    putOptional(o, "actual_weight"_L1, actualWeight);
    return o;
}

QString SessionExercise::LastSet::summaryText() const
{
    const std::optional<double> weight = weightOf(actualWeight);
    if (!actualReps) {
        if (weight)
            return formatDecimal(*weight) + u" kg";
        return QStringLiteral("✓");
    }
    if (weight && *weight > 0)
        return formatDecimal(*weight) + u'×' + QString::number(*actualReps);
    return QString::number(*actualReps) + u" rep";
}

// SessionExercise

Decoded<SessionExercise> SessionExercise::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    SessionExercise e;
    e.id = tryInt(o, "id"_L1).value_or(0);
    e.exerciseID = tryInt(o, "exercise_id"_L1);
    e.exerciseOrder = tryInt(o, "exercise_order"_L1);
    e.targetReps = tryInt(o, "target_reps"_L1);
    e.targetWeight = tryString(o, "target_weight"_L1);
    e.durationSeconds = tryInt(o, "duration_seconds"_L1);
    e.distanceMeters = tryString(o, "distance_meters"_L1);
    e.restSeconds = tryInt(o, "rest_seconds"_L1);
    e.tempo = tryString(o, "tempo"_L1);
    e.notes = tryString(o, "notes"_L1);
    e.name = tryString(o, "name"_L1);
    e.instructions = tryString(o, "instructions"_L1);
    e.muscleGroup = tryString(o, "muscle_group"_L1);
    e.imageURL = tryString(o, "image_url"_L1);
    e.typeName = tryString(o, "type_name"_L1);
    e.typeCode = tryString(o, "type_code"_L1);
    e.hasSets = intFlag(o, "has_sets"_L1);
    e.hasReps = intFlag(o, "has_reps"_L1);
    e.hasWeight = intFlag(o, "has_weight"_L1);
    e.hasDuration = intFlag(o, "has_duration"_L1);
    e.hasDistance = intFlag(o, "has_distance"_L1);
    e.hasRest = intFlag(o, "has_rest"_L1);
    e.hasTempo = intFlag(o, "has_tempo"_L1);
    auto sets = tolerantList<SetResult>(o.value("sets"_L1));
    if (!sets)
        return std::unexpected(nested("sets"_L1, std::move(sets.error())));
    e.setResults = std::move(*sets);
    auto lastSets = tolerantList<LastSet>(o.value("last_sets"_L1));
    if (!lastSets)
        return std::unexpected(nested("last_sets"_L1, std::move(lastSets.error())));
    e.lastSets = std::move(*lastSets);
    e.lastDate = tryString(o, "last_date"_L1);
    e.bestWeight = numberOrText(o, "best_weight"_L1);
    return e;
}

QJsonObject SessionExercise::toJson() const
{
    QJsonObject o;
    o.insert("id"_L1, id);
    putOptional(o, "exercise_id"_L1, exerciseID);
    putOptional(o, "exercise_order"_L1, exerciseOrder);
    putOptional(o, "target_reps"_L1, targetReps);
    putOptional(o, "target_weight"_L1, targetWeight);
    putOptional(o, "duration_seconds"_L1, durationSeconds);
    putOptional(o, "distance_meters"_L1, distanceMeters);
    putOptional(o, "rest_seconds"_L1, restSeconds);
    putOptional(o, "tempo"_L1, tempo);
    putOptional(o, "notes"_L1, notes);
    putOptional(o, "name"_L1, name);
    putOptional(o, "instructions"_L1, instructions);
    putOptional(o, "muscle_group"_L1, muscleGroup);
    putOptional(o, "image_url"_L1, imageURL);
    putOptional(o, "type_name"_L1, typeName);
    putOptional(o, "type_code"_L1, typeCode);
    // Flags as 1/0, never as booleans: that is what the decoding reads back.
    o.insert("has_sets"_L1, hasSets ? 1 : 0);
    o.insert("has_reps"_L1, hasReps ? 1 : 0);
    o.insert("has_weight"_L1, hasWeight ? 1 : 0);
    o.insert("has_duration"_L1, hasDuration ? 1 : 0);
    o.insert("has_distance"_L1, hasDistance ? 1 : 0);
    o.insert("has_rest"_L1, hasRest ? 1 : 0);
    o.insert("has_tempo"_L1, hasTempo ? 1 : 0);
    o.insert("sets"_L1, encodeList(setResults));
    o.insert("last_sets"_L1, encodeList(lastSets));
    putOptional(o, "last_date"_L1, lastDate);
    if (bestWeight && std::isfinite(*bestWeight))
        o.insert("best_weight"_L1, *bestWeight);
    return o;
}

std::optional<double> SessionExercise::maxCompletedWeight() const
{
    std::optional<double> best;
    for (const SetResult& set : setResults) {
        if (!set.isCompleted())
            continue;
        const auto w = weightOf(set.actualWeight);
        if (w && *w > 0 && (!best || *w > *best))
            best = w;
    }
    return best;
}

std::optional<SessionExercise::LastSet> SessionExercise::previousSet(std::optional<qint64> setNumber) const
{
    if (lastSets.isEmpty())
        return std::nullopt;
    if (setNumber) {
        for (const LastSet& s : lastSets) {
            if (s.setNumber && *s.setNumber == *setNumber)
                return s;
        }
    }
    return lastSets.last();
}

std::optional<QString> SessionExercise::lastSetsSummary() const
{
    if (lastSets.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (qsizetype i = 0; i < lastSets.size() && i < 5; ++i)
        parts.append(lastSets.at(i).summaryText());
    return parts.join(u" · ");
}

// Session

Decoded<Session> Session::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Session s;
    r.requiredId("id"_L1, s.id);
    r.optional("workout_id"_L1, s.workoutID);
    r.optional("client_id"_L1, s.clientID);
    r.optional("started_at"_L1, s.startedAt);
    r.optional("completed_at"_L1, s.completedAt);
    r.optional("duration_seconds"_L1, s.durationSeconds);
    r.optional("notes"_L1, s.notes);
    r.optional("entry_mode"_L1, s.entryMode);
    r.optional("title"_L1, s.title);
    r.optional("workout_date"_L1, s.workoutDate);
    r.optional("workout_status"_L1, s.workoutStatus);
    r.optionalList("exercises"_L1, s.exercises);
    return std::move(r).finish(std::move(s));
}

QJsonObject Session::toJson() const
{
    QJsonObject o;
    o.insert("id"_L1, id);
    putOptional(o, "workout_id"_L1, workoutID);
    putOptional(o, "client_id"_L1, clientID);
    putOptional(o, "started_at"_L1, startedAt);
    putOptional(o, "completed_at"_L1, completedAt);
    putOptional(o, "duration_seconds"_L1, durationSeconds);
    putOptional(o, "notes"_L1, notes);
    putOptional(o, "entry_mode"_L1, entryMode);
    putOptional(o, "title"_L1, title);
    putOptional(o, "workout_date"_L1, workoutDate);
    putOptional(o, "workout_status"_L1, workoutStatus);
    if (exercises)
        o.insert("exercises"_L1, encodeList(*exercises));
    return o;
}

qint64 Session::completedSetCount() const
{
    qint64 count = 0;
    for (const SessionExercise& e : exercises.value_or(QList<SessionExercise>())) {
        for (const SetResult& set : e.setResults)
            count += set.isCompleted() ? 1 : 0;
    }
    return count;
}

qint64 Session::totalSetCount() const
{
    qint64 count = 0;
    for (const SessionExercise& e : exercises.value_or(QList<SessionExercise>()))
        count += e.setResults.size();
    return count;
}

double Session::completedVolume() const
{
    double volume = 0;
    for (const SessionExercise& e : exercises.value_or(QList<SessionExercise>())) {
        for (const SetResult& set : e.setResults) {
            if (!set.isCompleted())
                continue;
            // A hostile weight must not turn the whole total into "inf".
            const double added = volume + weightOf(set.actualWeight).value_or(0) * static_cast<double>(set.actualReps.value_or(0));
            if (std::isfinite(added))
                volume = added;
        }
    }
    return volume;
}

QList<SessionExercise> Session::newBestExercises() const
{
    QList<SessionExercise> best;
    for (const SessionExercise& e : exercises.value_or(QList<SessionExercise>())) {
        const auto top = e.maxCompletedWeight();
        if (top && e.bestWeight && *top > *e.bestWeight)
            best.append(e);
    }
    return best;
}

Session Session::markSetCompleted(qint64 setID, std::optional<qint64> reps, std::optional<double> weight) const
{
    return withSet(*this, setID, [&](SetResult& set) {
        set.actualReps = reps;
        set.actualWeight = weight ? std::optional<QString>(doubleDescription(*weight)) : std::nullopt;
        set.status = u"COMPLETED"_s;
        set.completedAt = u"now"_s;
    });
}

Session Session::markSetPending(qint64 setID) const
{
    return withSet(*this, setID, [](SetResult& set) {
        set.actualReps.reset();
        set.actualWeight.reset();
        set.status = u"PENDING"_s;
        set.completedAt.reset();
    });
}

// Replies

Decoded<SessionStartResponse> SessionStartResponse::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    SessionStartResponse s;
    s.success = tryBool(o, "success"_L1).value_or(false);
    s.sessionID = intOrText(o, "session_id"_L1);
    if (s.sessionID && *s.sessionID <= 0)
        s.sessionID.reset(); // names no session
    s.resumed = tryBool(o, "resumed"_L1).value_or(false);
    return s;
}

Decoded<SessionCompleteResponse> SessionCompleteResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SessionCompleteResponse s;
    r.optional("pause_seconds"_L1, s.pauseSeconds);
    r.optional("duration_seconds"_L1, s.durationSeconds);
    return std::move(r).finish(std::move(s));
}

} // namespace ztl
