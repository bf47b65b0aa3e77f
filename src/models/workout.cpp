/*
 * Reads workouts and their exercise lines from JSON, writes them back and compares them. There are
 * two ways in: fromObject and fromJson work on parsed values, while listFromBytes reads a large
 * reply straight from its text in several tasks and turns to the parsed way for small replies or
 * text it cannot use. Both ways have to give the same values, so a new field belongs in both key
 * tables, both switches, toJson and sameContent. A wrongly typed field is mostly left unset
 * instead of failing the record. Equality and the hash look at a few fields only, sameContent at
 * all of them.
 */
#include "models/workout.h"

#include "core/number_text.h"
#include "models/json_slices.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace ztl {

using namespace Qt::StringLiterals;
using namespace json;

namespace {

// The lines of a workout: any element that is not an object empties the list.
QList<WorkoutExercise> decodeLines(const QJsonArray& array)
{
    QList<WorkoutExercise> lines;
    lines.reserve(array.size());
    for (auto it = array.constBegin(); it != array.constEnd(); ++it) {
        // Lines already read are dropped as well: an object followed by the number 5 gives an
        // empty list, not a list of one.
        if (!it->isObject())
            return {};
        lines.append(WorkoutExercise::fromObject(it->toObject()));
    }
    return lines;
}

} // namespace

WorkoutExercise WorkoutExercise::fromObject(const QJsonObject& o)
{
    // The values are positions in keys below, so both must keep one order. kLineKeys further down
    // repeats that order for the text reader.
    enum Key { Id, WorkoutID, ExerciseID, ExerciseTypeID, ExerciseOrder, Sets, TargetReps, TargetWeight,
               DurationSeconds, DistanceMeters, RestSeconds, Tempo, Notes, SetWeights, SetReps, Name,
               Instructions, MuscleGroup, ImageURL, TypeName, TypeCode };
    static const KeyTable keys{"id"_L1, "workout_id"_L1, "exercise_id"_L1, "exercise_type_id"_L1,
                               "exercise_order"_L1, "sets"_L1, "target_reps"_L1, "target_weight"_L1,
                               "duration_seconds"_L1, "distance_meters"_L1, "rest_seconds"_L1, "tempo"_L1,
                               "notes"_L1, "set_weights"_L1, "set_reps"_L1, "name"_L1, "instructions"_L1,
                               "muscle_group"_L1, "image_url"_L1, "type_name"_L1, "type_code"_L1};
    WorkoutExercise e;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const auto v = it.value();
        switch (keys.indexOf(it.key())) {
        // Both 4 and the text "4" are taken as a number by intOrTextOf. The id has no unset state,
        // so an unusable one becomes 0.
        case Id: e.id = intOrTextOf(v).value_or(0); break;
        case WorkoutID: e.workoutID = intOrTextOf(v); break;
        case ExerciseID: e.exerciseID = intOrTextOf(v); break;
        case ExerciseTypeID: e.exerciseTypeID = intOrTextOf(v); break;
        case ExerciseOrder: e.exerciseOrder = intOrTextOf(v); break;
        case Sets: e.sets = intOrTextOf(v); break;
        case TargetReps: e.targetReps = intOrTextOf(v); break;
        case TargetWeight: e.targetWeight = stringOf(v); break;
        case DurationSeconds: e.durationSeconds = intOrTextOf(v); break;
        case DistanceMeters: e.distanceMeters = stringOf(v); break;
        case RestSeconds: e.restSeconds = intOrTextOf(v); break;
        case Tempo: e.tempo = stringOf(v); break;
        case Notes: e.notes = stringOf(v); break;
        case SetWeights: e.setWeights = stringOf(v); break;
        case SetReps: e.setReps = stringOf(v); break;
        case Name: e.name = stringOf(v); break;
        case Instructions: e.instructions = stringOf(v); break;
        case MuscleGroup: e.muscleGroup = stringOf(v); break;
        case ImageURL: e.imageURL = stringOf(v); break;
        case TypeName: e.typeName = stringOf(v); break;
        case TypeCode: e.typeCode = stringOf(v); break;
        default: break; // unknown keys are ignored
        }
    }
    return e;
}

Decoded<WorkoutExercise> WorkoutExercise::fromJson(const QJsonValue& v)
{
    // The only failure of a line: whatever is wrong inside the object is absorbed field by field
    // in fromObject.
    if (!v.isObject())
        return std::unexpected(notAnObject());
    return fromObject(v.toObject());
}

QJsonObject WorkoutExercise::toJson() const
{
    QJsonObject o;
    // The id is written even when it is 0. Numbers that arrived as text go out as numbers, so sets
    // "4" comes back as 4.
    o.insert("id"_L1, id);
    putOptional(o, "workout_id"_L1, workoutID);
    putOptional(o, "exercise_id"_L1, exerciseID);
    putOptional(o, "exercise_type_id"_L1, exerciseTypeID);
    putOptional(o, "exercise_order"_L1, exerciseOrder);
    putOptional(o, "sets"_L1, sets);
    putOptional(o, "target_reps"_L1, targetReps);
    putOptional(o, "target_weight"_L1, targetWeight);
    putOptional(o, "duration_seconds"_L1, durationSeconds);
    putOptional(o, "distance_meters"_L1, distanceMeters);
    putOptional(o, "rest_seconds"_L1, restSeconds);
    putOptional(o, "tempo"_L1, tempo);
    putOptional(o, "notes"_L1, notes);
    putOptional(o, "set_weights"_L1, setWeights);
    putOptional(o, "set_reps"_L1, setReps);
    putOptional(o, "name"_L1, name);
    putOptional(o, "instructions"_L1, instructions);
    putOptional(o, "muscle_group"_L1, muscleGroup);
    putOptional(o, "image_url"_L1, imageURL);
    putOptional(o, "type_name"_L1, typeName);
    putOptional(o, "type_code"_L1, typeCode);
    return o;
}

Workout Workout::fromObject(const QJsonObject& o)
{
    // With no flag passed, a list of too many lines goes unreported here and the workout simply
    // has an empty exercise list.
    return decodeObject(o, nullptr);
}

// The common body of fromObject and fromJson. The flag may be null and is only ever set to true,
// so the caller has to start it at false.
Workout Workout::decodeObject(const QJsonObject& o, bool* oversized)
{
    enum Key { Id, ClientID, TrainerID, WorkoutDate, WorkoutTime, Title, Notes, Status, Visibility, FirstName,
               LastName, WorkedGroups, ExerciseNames, SessionStart, SessionFinish, TotalSeconds, PauseSeconds,
               Volume, IsFree, Exercises };
    static const KeyTable keys{"id"_L1, "client_id"_L1, "trainer_id"_L1, "workout_date"_L1, "workout_time"_L1,
                               "title"_L1, "notes"_L1, "status"_L1, "visibility"_L1, "first_name"_L1,
                               "last_name"_L1, "worked_groups"_L1, "exercise_names"_L1, "session_start"_L1,
                               "session_finish"_L1, "total_seconds"_L1, "pause_seconds"_L1, "volume"_L1,
                               "is_free"_L1, "exercises"_L1};
    Workout w;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const auto v = it.value();
        switch (keys.indexOf(it.key())) {
        // The integers of a workout go through integerOf, which is stricter than the reading of a
        // line: the text "7" is no id here and gives 0.
        case Id: w.id = integerOf(v).value_or(0); break;
        case ClientID: w.clientID = integerOf(v); break;
        case TrainerID: w.trainerID = integerOf(v); break;
        case WorkoutDate: w.workoutDate = stringOf(v); break;
        case WorkoutTime: w.workoutTime = stringOf(v); break;
        case Title: w.title = stringOf(v); break;
        case Notes: w.notes = stringOf(v); break;
        case Status: w.status = stringOf(v); break;
        case Visibility: w.visibility = stringOf(v); break;
        case FirstName: w.firstName = stringOf(v); break;
        case LastName: w.lastName = stringOf(v); break;
        case WorkedGroups: w.workedGroups = stringOf(v); break;
        case ExerciseNames: w.exerciseNames = stringOf(v); break;
        case SessionStart: w.sessionStart = stringOf(v); break;
        case SessionFinish: w.sessionFinish = stringOf(v); break;
        case TotalSeconds: w.totalSeconds = integerOf(v); break;
        case PauseSeconds: w.pauseSeconds = integerOf(v); break;
        // A volume may come as a number or as decimal text, so 1250.5 and "1250.5" give the same
        // value.
        case Volume: w.volume = numberOrTextOf(v); break;
        // An integer stands in for a Bool here: 0 is false, any other integer is true.
        case IsFree: w.isFree = boolOrIntOf(v); break;
        case Exercises:
            // Absent or null stays absent: a list that says "no lines" is news to a list screen.
            if (v.isArray()) {
                const QJsonArray lines = v.toArray();
                // Past kMaxListEntries the lines are not decoded at all. The list is set but
                // empty, and the flag lets fromJson refuse the workout.
                const bool tooMany = lines.size() > kMaxListEntries;
                if (tooMany && oversized)
                    *oversized = true;
                w.exercises = tooMany ? QList<WorkoutExercise>() : decodeLines(lines);
            } else if (!v.isNull()) {
                // A number, text or object in place of the list counts as a list without lines:
                // set, but empty.
                w.exercises = QList<WorkoutExercise>();
            }
            break;
        default: break; // unknown keys are ignored
        }
    }
    return w;
}

Decoded<Workout> Workout::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    // An oversized exercise list is the one defect inside the object that fails a workout. It is
    // reported under "exercises", and the partly useful record is dropped.
    bool oversized = false;
    Workout w = decodeObject(v.toObject(), &oversized);
    if (oversized)
        return std::unexpected(nested("exercises"_L1, tooManyEntries()));
    return w;
}

Decoded<Workout> Workout::fromReply(const QJsonValue& v)
{
    // Since fromJson turns a missing or unusable id into 0, the check below catches those as well
    // as negative ids. Plain fromJson, which the list decoding uses, lets them through.
    auto w = fromJson(v);
    if (w && w->id <= 0)
        return std::unexpected(DecodeError{u"id"_s, u"expected an id above 0"_s});
    return w;
}

QJsonObject Workout::toJson() const
{
    QJsonObject o;
    // Written even when it is 0, whereas the optional fields appear only when set.
    o.insert("id"_L1, id);
    putOptional(o, "client_id"_L1, clientID);
    putOptional(o, "trainer_id"_L1, trainerID);
    putOptional(o, "workout_date"_L1, workoutDate);
    putOptional(o, "workout_time"_L1, workoutTime);
    putOptional(o, "title"_L1, title);
    putOptional(o, "notes"_L1, notes);
    putOptional(o, "status"_L1, status);
    putOptional(o, "visibility"_L1, visibility);
    putOptional(o, "first_name"_L1, firstName);
    putOptional(o, "last_name"_L1, lastName);
    putOptional(o, "worked_groups"_L1, workedGroups);
    putOptional(o, "exercise_names"_L1, exerciseNames);
    putOptional(o, "session_start"_L1, sessionStart);
    putOptional(o, "session_finish"_L1, sessionFinish);
    putOptional(o, "total_seconds"_L1, totalSeconds);
    putOptional(o, "pause_seconds"_L1, pauseSeconds);
    // A JSON body cannot carry a non-finite number.
    if (volume && std::isfinite(*volume))
        o.insert("volume"_L1, *volume);
    // Goes out as a Bool even if it was read from an integer.
    if (isFree)
        o.insert("is_free"_L1, *isFree);
    // Unset exercises write no key and an empty list writes an empty array, which keeps the
    // difference decodeObject makes between the two.
    if (exercises) {
        QJsonArray lines;
        for (const WorkoutExercise& e : *exercises)
            lines.append(e.toJson());
        o.insert("exercises"_L1, lines);
    }
    return o;
}

namespace {

// The records read straight from their text (json::TextReader) with the values fromObject gives;
// whatever that reader gives up on is left to fromJson.
using Scalar = json::TextReader::Scalar;

std::optional<qint64> integerIn(const Scalar& v)
{
    // Text is not converted, so "7" gives nothing, in step with integerOf. Fields that accept both
    // use integerOrTextIn.
    return v.kind == Scalar::Integer ? std::optional<qint64>(v.integer) : std::nullopt;
}

QString textOf(const Scalar& v)
{
    // ASCII bytes mean the same in Latin-1 and UTF-8, and fromLatin1 only has to widen them.
    return v.ascii ? QString::fromLatin1(v.text) : QString::fromUtf8(v.text);
}

// intOrTextOf.
std::optional<qint64> integerOrTextIn(const Scalar& v)
{
    return v.kind == Scalar::Text ? parseIntegerText(textOf(v)) : integerIn(v);
}

// The position of a key is the case number in readLine: "target_weight" stands at 7, and case 7
// sets targetWeight. Moving a key here without its case would put values into the wrong field with
// no error.
constexpr std::array<QByteArrayView, 21> kLineKeys{
    "id", "workout_id", "exercise_id", "exercise_type_id", "exercise_order", "sets", "target_reps", "target_weight",
    "duration_seconds", "distance_meters", "rest_seconds", "tempo", "notes", "set_weights", "set_reps", "name",
    "instructions", "muscle_group", "image_url", "type_name", "type_code"};
// Positions again serve as the case numbers, here of readWorkout. "volume" is 17, "is_free" is 18,
// and "exercises" at 19 is handled ahead of the switch.
constexpr std::array<QByteArrayView, 20> kWorkoutKeys{
    "id", "client_id", "trainer_id", "workout_date", "workout_time", "title", "notes", "status", "visibility",
    "first_name", "last_name", "worked_groups", "exercise_names", "session_start", "session_finish", "total_seconds",
    "pause_seconds", "volume", "is_free", "exercises"};
// The shared texts of a line's fields come after the workout's.
constexpr std::size_t kLineTexts = kWorkoutKeys.size();

// False means that the text reader gave up, not that a field has the wrong type: a value of an
// unexpected kind leaves its field unset, or the id at 0, and the line goes on.
bool readLine(json::TextReader& r, WorkoutExercise& e, json::SharedTexts& texts)
{
    return json::readFields(
        r, kLineKeys,
        [&](int k) {
            Scalar v;
            if (!r.scalar(v))
                return false;
            // Each field has its own slot among the shared texts. The name of a line, key 15, uses
            // 20 + 15 = 35, clear of the workout's slots below 20.
            const auto text = [&] {
                return v.kind == Scalar::Text ? std::optional<QString>(texts.text(kLineTexts + std::size_t(k), v))
                                              : std::nullopt;
            };
            switch (k) {
            case 0: e.id = integerOrTextIn(v).value_or(0); break;
            case 1: e.workoutID = integerOrTextIn(v); break;
            case 2: e.exerciseID = integerOrTextIn(v); break;
            case 3: e.exerciseTypeID = integerOrTextIn(v); break;
            case 4: e.exerciseOrder = integerOrTextIn(v); break;
            case 5: e.sets = integerOrTextIn(v); break;
            case 6: e.targetReps = integerOrTextIn(v); break;
            case 7: e.targetWeight = text(); break;
            case 8: e.durationSeconds = integerOrTextIn(v); break;
            case 9: e.distanceMeters = text(); break;
            case 10: e.restSeconds = integerOrTextIn(v); break;
            case 11: e.tempo = text(); break;
            case 12: e.notes = text(); break;
            case 13: e.setWeights = text(); break;
            case 14: e.setReps = text(); break;
            case 15: e.name = text(); break;
            case 16: e.instructions = text(); break;
            case 17: e.muscleGroup = text(); break;
            case 18: e.imageURL = text(); break;
            case 19: e.typeName = text(); break;
            // Stands for position 20, the last key. A key appended to kLineKeys without a case of
            // its own would end up in typeCode.
            default: e.typeCode = text(); break;
            }
            return true;
        },
        true);
}

// Fills w in place. After a false return w may hold some fields already, so it must not be used as
// a finished workout.
bool readWorkout(json::TextReader& r, Workout& w, json::SharedTexts& texts)
{
    return json::readFields(
        r, kWorkoutKeys,
        [&](int k) {
            // The exercise list is the one value that is not expected to be a scalar, so it is
            // dealt with before the common scalar read.
            if (k == 19) {
                // A list of lines (a line that is no object is fromJson's to read), null for none,
                // any other value no lines.
                if (r.atList()) {
                    QList<WorkoutExercise> lines;
                    // The size is tested before emplace_back, so the list never grows past
                    // kMaxListEntries. One line more makes the read fail, and fromJson then gives
                    // the error for it.
                    if (!r.list([&] { return lines.size() < kMaxListEntries && readLine(r, lines.emplace_back(), texts); }))
                        return false;
                    // The lines are collected apart and moved in only once the whole list was
                    // read.
                    w.exercises = std::move(lines);
                    return true;
                }
                Scalar v;
                if (!r.scalar(v))
                    return false;
                if (v.kind != Scalar::Null)
                    w.exercises = QList<WorkoutExercise>();
                return true;
            }
            Scalar v;
            if (!r.scalar(v))
                return false;
            // A workout's texts use the key position itself as their slot, so repeated values are
            // looked up per field.
            const auto text = [&] {
                return v.kind == Scalar::Text ? std::optional<QString>(texts.text(std::size_t(k), v)) : std::nullopt;
            };
            switch (k) {
            // As in decodeObject, only a JSON integer counts for the ids and the seconds. An
            // unusable id becomes 0.
            case 0: w.id = integerIn(v).value_or(0); break;
            case 1: w.clientID = integerIn(v); break;
            case 2: w.trainerID = integerIn(v); break;
            case 15: w.totalSeconds = integerIn(v); break;
            case 16: w.pauseSeconds = integerIn(v); break;
            case 17:
                // Follows numberOrTextOf: the text "80.5" gives 80.5 and the integer 80 gives
                // 80.0. Any other kind clears the field.
                if (v.kind == Scalar::Text)
                    w.volume = parseDecimalText(textOf(v));
                else if (v.kind == Scalar::Integer)
                    w.volume = double(v.integer);
                else
                    w.volume.reset();
                break;
            case 18:
                // Follows boolOrIntOf: true and 1 give true, 0 gives false, and a text such as "1"
                // leaves the field unset.
                if (v.kind == Scalar::Bool)
                    w.isFree = v.truth;
                else if (v.kind == Scalar::Integer)
                    w.isFree = v.integer != 0;
                else
                    w.isFree.reset();
                break;
            case 3: w.workoutDate = text(); break;
            case 4: w.workoutTime = text(); break;
            case 5: w.title = text(); break;
            case 6: w.notes = text(); break;
            case 7: w.status = text(); break;
            case 8: w.visibility = text(); break;
            case 9: w.firstName = text(); break;
            case 10: w.lastName = text(); break;
            case 11: w.workedGroups = text(); break;
            case 12: w.exerciseNames = text(); break;
            case 13: w.sessionStart = text(); break;
            // Stands for position 14, session_finish. Position 19 has returned above, and a new
            // key needs its own case to stay out of this one.
            default: w.sessionFinish = text(); break;
            }
            return true;
        },
        true);
}

// The smallest slice size asked for. Replies below twice this, 256 KiB, are not cut at all.
constexpr qsizetype kSliceBytes = 128 * 1024;
// Divides a large list into slices of about a twelfth. The division takes over once the list is
// longer than 12 times 128 KiB, which is 1.5 MiB.
constexpr qsizetype kMostSlices = 12;

} // namespace

// A list of a hundred thousand workouts is tens of megabytes of text: a document of it took
// several times the text's memory and the decode as long again as the parse. The list is cut
// into slices read straight into their places on several threads; any failure is the parse's.
Decoded<QList<Workout>> Workout::listFromBytes(const QByteArray& bytes)
{
    // A reply this short would give fewer than two full slices, so it is parsed as a whole.
    if (bytes.size() < 2 * kSliceBytes)
        return decodeParsedListReply<Workout>(bytes);
    // Without a usable span, or with more entries than permitted, the parsed way decides the
    // result and words the error.
    const auto span = json::findTopList(bytes);
    if (!span || span->entryCount() > kMaxListEntries)
        return decodeParsedListReply<Workout>(bytes);
    // A list of 600 KiB asks for slices of 128 KiB, since a twelfth would be only 50 KiB. A list
    // of 24 MiB asks for 2 MiB each.
    const auto slices = json::cutList(*span, std::max(kSliceBytes, span->bytes() / kMostSlices));
    // The number of entries is known before the tasks start, so each slice can fill its own places
    // and the list keeps the reply's order whichever task ends first.
    json::PlacedList<Workout> placed(span->entryCount());
    // Sized before the tasks start and not grown by them: each task writes only the element of its
    // own slice.
    std::vector<json::SliceOutcome> outcomes(slices.size());
    // The tasks refer to the locals of this method, so the code relies on runTasks returning only
    // after the last of them is done.
    json::runTasks(
        qsizetype(slices.size()),
        [&](qsizetype k) {
            const json::Slice& slice = slices[std::size_t(k)];
            // Has to come before readSlice, which writes into these places.
            placed.make(slice);
            // Every slice gets a SharedTexts of its own, so the tasks share no changing text
            // store. Workout::fromJson is passed along for entries that readWorkout gives up on.
            outcomes[std::size_t(k)] = json::readSlice(
                bytes, *span, slice, placed.places(),
                [texts = json::SharedTexts()](json::TextReader& r, Workout& w) mutable { return readWorkout(r, w, texts); },
                &Workout::fromJson);
        },
        4 * bytes.size());
    QList<Workout> list = placed.take();
    // One result for all slices: whether the text was JSON throughout, and the error, if there is
    // one. The list taken above is dropped unless both are in order.
    const json::SliceOutcome all = json::joinOutcomes(outcomes);
    if (!all.json)
        return decodeParsedListReply<Workout>(bytes); // not JSON: the parser's own account of why
    // The text is valid JSON but an entry was refused, and that fails the whole list instead of
    // leaving a gap in it.
    if (all.error)
        return std::unexpected(*all.error);
    return list;
}

namespace {
qsizetype lineCount(const Workout& w)
{
    // The -1 keeps an absent list apart from an empty one, which counts 0, in both equality and
    // hash.
    return w.exercises ? w.exercises->size() : -1;
}
} // namespace

// A light comparison: id, status, total seconds, volume and the number of lines. A changed title
// or an edited line leaves two workouts equal, so use sameContent where such a change matters.
bool Workout::operator==(const Workout& other) const
{
    if (id != other.id || status != other.status || totalSeconds != other.totalSeconds)
        return false;
    // Not-a-number never equals anything, itself included.
    if (volume.has_value() != other.volume.has_value() || (volume && !(*volume == *other.volume)))
        return false;
    return lineCount(*this) == lineCount(other);
}

bool sameContent(const Workout& a, const Workout& b)
{
    // Ties all twenty fields by reference, without copying the texts or lines. A new field of
    // Workout has to be added here, or changes to it go unnoticed. A not-a-number volume makes a
    // workout differ even from itself.
    const auto fields = [](const Workout& w) {
        return std::tie(w.id, w.clientID, w.trainerID, w.workoutDate, w.workoutTime, w.title, w.notes, w.status,
                        w.visibility, w.firstName, w.lastName, w.workedGroups, w.exerciseNames, w.sessionStart,
                        w.sessionFinish, w.totalSeconds, w.pauseSeconds, w.volume, w.isFree, w.exercises);
    };
    return fields(a) == fields(b);
}

bool sameContent(const QList<Workout>& a, const QList<Workout>& b)
{
    // Order counts: the same workouts in another sequence are different content. The size test
    // must come first, because this form of std::equal takes no end for b and would read past a
    // shorter list.
    return a.size() == b.size()
        && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const Workout& x, const Workout& y) { return sameContent(x, y); });
}

size_t qHash(const Workout& w, size_t seed) noexcept
{
    // Covers exactly the fields operator== compares, so that equal workouts get equal hashes. A
    // field added here but not there would break lookups in hashed containers.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, w.id);
    // Whether the value is set is mixed in on its own, so an unset status and an empty one feed
    // the hash differently. The seconds and the volume are treated alike.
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
