/*
 * Decodes a workout session with its exercises and sets, encodes it, and computes its totals,
 * bests and changed copies. The session and its sets are strict, while an exercise forgives most
 * wrong fields. Small replies go through the JSON parser and the fromJson methods; large ones are
 * cut into slices that several tasks read from the text into preallocated places, and the results
 * are then joined. Both routes must give the same values and failures, so a change to a field's
 * key or rule belongs in fromJson and in the matching text reader alike.
 */
#include "models/session.h"

#include "core/number_text.h"
#include "models/json_slices.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

namespace ztl {

using namespace Qt::StringLiterals;
using namespace json;

namespace {

// A tolerant list of strict elements: anything wrong gives the empty list, but a list beyond
// kMaxListEntries fails the record that holds it.
template <typename T>
Decoded<QList<T>> tolerantList(const QJsonValue& v)
{
    // A missing key arrives here as an undefined value, so absent, null and wrongly typed lists
    // all end up empty.
    if (!v.isArray())
        return QList<T>();
    auto list = StrictReader::decodeList<T>(v.toArray());
    // One bad element among twenty empties the list of all twenty; the nineteen good ones are not
    // kept.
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

// Absent text and text that is no decimal number both give no weight, so callers need a single
// test.
std::optional<double> weightOf(const std::optional<QString>& text)
{
    return text ? parseDecimalText(*text) : std::nullopt;
}

// Applies the change to a copy and returns it, leaving the given session as it was. An id found
// nowhere gives an equal copy, and an id that occurs twice is changed in both places.
Session withSet(const Session& session, qint64 setID, const std::function<void(SetResult&)>& change)
{
    if (!session.exercises)
        return session;
    Session result = session;
    // Looked for through const access first: taking a list for writing copies it while the
    // session it came from shares it, and only the exercises holding the set need that.
    const QList<SessionExercise>& exercises = *session.exercises;
    for (qsizetype e = 0; e < exercises.size(); ++e) {
        const QList<SetResult>& sets = exercises[e].setResults;
        for (qsizetype k = 0; k < sets.size(); ++k) {
            // The references being walked belong to the original session, so the writing access
            // below, which detaches the copy's lists, does not invalidate them.
            if (sets[k].id == setID)
                change((*result.exercises)[e].setResults[k]);
        }
    }
    return result;
}

} // namespace

// SetResult

bool SetResult::isCompleted() const
{
    // A long session asks this of every set at each change: the length tells most apart.
    static constexpr std::u16string_view completed = u"COMPLETED";
    // The match is exact: an absent status or "completed" in lower case does not count.
    return status && status->size() == qsizetype(completed.size()) && QStringView(*status) == QStringView(completed);
}

void SetResult::markCompleted(std::optional<qint64> reps, std::optional<double> weight)
{
    actualReps = reps;
    // The weight is stored as text, like the weights that are decoded. Without one, an earlier
    // text is cleared, not kept.
    actualWeight = weight ? std::optional<QString>(doubleDescription(*weight)) : std::nullopt;
    status = u"COMPLETED"_s;
    // The literal word, not a clock reading; whoever reads completedAt as a time has to expect it.
    completedAt = u"now"_s;
}

// Clears the results that markCompleted wrote but leaves the targets and ids. Earlier results are
// not restored: after completing with 8 and going back, actualReps is empty.
void SetResult::markPending()
{
    actualReps.reset();
    actualWeight.reset();
    status = u"PENDING"_s;
    completedAt.reset();
}

// readSet applies the same rules to the text of large replies, so a new or changed field has to be
// entered there and in kSetKeys too.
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

// With 8 reps and 60 the result is "60×8"; with 8 reps and a weight of zero, none or unreadable it
// is "8 rep". Without reps, 60 gives "60 kg" and no weight gives the tick.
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
    // Beyond this test, just an oversized list of sets can fail an exercise; other wrong values
    // read as absent, zero, false or empty.
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    SessionExercise e;
    // A missing id becomes 0 and is not an error, so several exercises of one session may share
    // that id.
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
    // A flag is true for any integer but zero. Absent values and other types, the JSON boolean
    // true included, read as false.
    e.hasSets = intFlag(o, "has_sets"_L1);
    e.hasReps = intFlag(o, "has_reps"_L1);
    e.hasWeight = intFlag(o, "has_weight"_L1);
    e.hasDuration = intFlag(o, "has_duration"_L1);
    e.hasDistance = intFlag(o, "has_distance"_L1);
    e.hasRest = intFlag(o, "has_rest"_L1);
    e.hasTempo = intFlag(o, "has_tempo"_L1);
    auto sets = tolerantList<SetResult>(o.value("sets"_L1));
    // tolerantList has already turned ordinary defects into an empty list, so what arrives here is
    // the oversized case. The key is added to tell which list it was.
    if (!sets)
        return std::unexpected(nested("sets"_L1, std::move(sets.error())));
    e.setResults = std::move(*sets);
    auto lastSets = tolerantList<LastSet>(o.value("last_sets"_L1));
    if (!lastSets)
        return std::unexpected(nested("last_sets"_L1, std::move(lastSets.error())));
    e.lastSets = std::move(*lastSets);
    e.lastDate = tryString(o, "last_date"_L1);
    // Accepted as a number or as decimal text, whereas the weights above are taken as text alone.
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
    // Written even when empty, so an exercise whose sets were dropped while decoding is encoded
    // with [].
    o.insert("sets"_L1, encodeList(setResults));
    o.insert("last_sets"_L1, encodeList(lastSets));
    putOptional(o, "last_date"_L1, lastDate);
    // JSON has no infinity or NaN, so such a weight is left out.
    if (bestWeight && std::isfinite(*bestWeight))
        o.insert("best_weight"_L1, *bestWeight);
    return o;
}

// Pending sets and weights that are unreadable, zero or negative are passed over, and without a
// usable one there is no result. Completed sets of 60 and 62.5 beside a pending 70 give 62.5.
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

// Looks for the set with the same number and otherwise falls back to the last one: with three
// earlier sets, number 2 finds the second, while number 4 or no number gives the third.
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
    // The first five sets in list order; further ones are dropped without a mark.
    for (qsizetype i = 0; i < lastSets.size() && i < 5; ++i)
        parts.append(lastSets.at(i).summaryText());
    return parts.join(u" · ");
}

// Session

namespace {

using ExerciseList = Decoded<QList<SessionExercise>>;

// The session's record, its exercises read by `exercises`.
Decoded<Session> sessionOf(const QJsonValue& v, const std::function<ExerciseList(const QJsonValue&)>& exercises)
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
    // Read last, so that a defect in an earlier field is the one reported. Both routes pass
    // through here with their own reader of exercises, which keeps that order the same for them.
    r.optionalWith("exercises"_L1, s.exercises, exercises);
    return std::move(r).finish(std::move(s));
}

// Unlike the sets within an exercise, a value that is no list fails the session.
ExerciseList exerciseList(const QJsonValue& v)
{
    if (!v.isArray())
        return std::unexpected(DecodeError{QString(), u"expected a list"_s});
    return StrictReader::decodeList<SessionExercise>(v.toArray());
}

// Lists below two slices' worth of text, 256 KiB, are not split. The second constant bounds the
// slice count by making the slices of long lists larger.
constexpr qsizetype kSliceBytes = 128 * 1024;
constexpr qsizetype kMostSlices = 12;

// An exercise whose sets alone fill slices: the sets are cut from its text as the exercises
// are from the session's, and its other fields decoded from the text without them.
struct LongExercise {
    // The position in the session's list, which is where the finished exercise is placed.
    qsizetype index = 0;
    // A view into the caller's bytes, valid while those live. The offsets in sets and slices count
    // from the start of this text, not of the whole reply.
    QByteArrayView text;
    json::ListSpan sets;
    std::vector<json::Slice> slices;
    std::optional<json::PlacedList<SetResult>> decoded;
    // One entry for each slice, so that tasks running at the same time write to different
    // elements.
    std::vector<json::SliceOutcome> outcomes;
};

// Records read straight from their text (json::TextReader), with the values their fromJson
// gives; a record that reader gives up on, or that its fromJson would refuse, is left to that.

using Scalar = json::TextReader::Scalar;
using json::readFields;
using json::SharedTexts;

// A strict field: null leaves it unset, another type fails the record.
bool strictInt(const Scalar& v, std::optional<qint64>& out)
{
    if (v.kind == Scalar::Integer)
        out = v.integer;
    return v.kind == Scalar::Integer || v.kind == Scalar::Null;
}

// The field number is the slot handed to the shared texts. Sets use 5 to 9, last sets 10 and
// exercises 16 plus the key's index, so different fields do not meet in one slot.
bool strictText(const Scalar& v, std::optional<QString>& out, SharedTexts& texts, std::size_t field)
{
    if (v.kind == Scalar::Text)
        out = texts.text(field, v);
    return v.kind == Scalar::Text || v.kind == Scalar::Null;
}

// The position of a key is its case number in readSet: inserting one in the middle shifts the
// cases and the slots after it.
constexpr std::array<QByteArrayView, 10> kSetKeys{"id", "workout_session_id", "workout_exercise_id", "set_number",
                                                  "target_reps", "target_weight", "actual_reps", "actual_weight",
                                                  "status", "completed_at"};

bool readSet(json::TextReader& r, SetResult& s, SharedTexts& texts)
{
    // The id is the one required key. An object without it reads to its end but still returns
    // false, and is then left to SetResult::fromJson.
    bool hasID = false;
    const bool read = readFields(r, kSetKeys, [&](int k) {
        Scalar v;
        if (!r.scalar(v))
            return false;
        switch (k) {
        case 0:
            // Null, text, zero or a negative number stops the reading at once.
            hasID = v.kind == Scalar::Integer && v.integer > 0;
            s.id = v.integer;
            return hasID;
        case 1: return strictInt(v, s.workoutSessionID);
        case 2: return strictInt(v, s.workoutExerciseID);
        case 3: return strictInt(v, s.setNumber);
        case 4: return strictInt(v, s.targetReps);
        case 5: return strictText(v, s.targetWeight, texts, 5);
        case 6: return strictInt(v, s.actualReps);
        case 7: return strictText(v, s.actualWeight, texts, 7);
        case 8: return strictText(v, s.status, texts, 8);
        default: return strictText(v, s.completedAt, texts, 9);
        }
    });
    return read && hasID;
}

constexpr std::array<QByteArrayView, 3> kLastSetKeys{"set_number", "actual_reps", "actual_weight"};

// No key is required here, so an empty object is a valid last set.
bool readLastSet(json::TextReader& r, SessionExercise::LastSet& s, SharedTexts& texts)
{
    return readFields(r, kLastSetKeys, [&](int k) {
        Scalar v;
        if (!r.scalar(v))
            return false;
        switch (k) {
        case 0: return strictInt(v, s.setNumber);
        case 1: return strictInt(v, s.actualReps);
        default: return strictText(v, s.actualWeight, texts, 10);
        }
    });
}

// A tolerant list of strict records: anything but a list is none; a record that does not read
// leaves the whole exercise to fromJson (which may drop the list).
template <typename T, typename R>
bool readTolerantList(json::TextReader& r, QList<T>& out, R read)
{
    // The scalar is read to move past the value, then discarded: null or a number leaves the list
    // empty and the exercise good.
    if (!r.atList()) {
        Scalar v;
        return r.scalar(v);
    }
    // The size is tested before the element is added: exactly kMaxListEntries elements pass, and
    // one more stops the reading, so that fromJson decides about the oversized list.
    return r.list([&] { return out.size() < kMaxListEntries && read(r, out.emplace_back()); });
}

// The indexes are the case numbers in readExercise: 23 and 24 are the two nested lists, and the
// last, 26, falls to the default case.
constexpr std::array<QByteArrayView, 27> kExerciseKeys{
    "id", "exercise_id", "exercise_order", "target_reps", "target_weight", "duration_seconds", "distance_meters",
    "rest_seconds", "tempo", "notes", "name", "instructions", "muscle_group", "image_url", "type_name", "type_code",
    "has_sets", "has_reps", "has_weight", "has_duration", "has_distance", "has_rest", "has_tempo", "sets",
    "last_sets", "last_date", "best_weight"};

bool readExercise(json::TextReader& r, SessionExercise& e, SharedTexts& texts)
{
    // Tolerant: a value of another type is no value.
    const auto integer = [](const Scalar& v) {
        return v.kind == Scalar::Integer ? std::optional<qint64>(v.integer) : std::nullopt;
    };
    const auto text = [&](const Scalar& v, int k) {
        return v.kind == Scalar::Text ? std::optional<QString>(texts.text(std::size_t(16 + k), v)) : std::nullopt;
    };
    return readFields(r, kExerciseKeys, [&](int k) {
        // The lists come before the scalar read below, which would otherwise be applied to an
        // array.
        if (k == 23)
            return readTolerantList(r, e.setResults, [&](json::TextReader& in, SetResult& s) { return readSet(in, s, texts); });
        if (k == 24)
            return readTolerantList(r, e.lastSets, [&](json::TextReader& in, SessionExercise::LastSet& s) {
                return readLastSet(in, s, texts);
            });
        Scalar v;
        if (!r.scalar(v))
            return false;
        switch (k) {
        case 0: e.id = integer(v).value_or(0); break;
        case 1: e.exerciseID = integer(v); break;
        case 2: e.exerciseOrder = integer(v); break;
        case 3: e.targetReps = integer(v); break;
        case 4: e.targetWeight = text(v, k); break;
        case 5: e.durationSeconds = integer(v); break;
        case 6: e.distanceMeters = text(v, k); break;
        case 7: e.restSeconds = integer(v); break;
        case 8: e.tempo = text(v, k); break;
        case 9: e.notes = text(v, k); break;
        case 10: e.name = text(v, k); break;
        case 11: e.instructions = text(v, k); break;
        case 12: e.muscleGroup = text(v, k); break;
        case 13: e.imageURL = text(v, k); break;
        case 14: e.typeName = text(v, k); break;
        case 15: e.typeCode = text(v, k); break;
        // The same rule as intFlag in fromJson: 1 or 2 is true; 0, null and text are false.
        case 16: e.hasSets = integer(v).value_or(0) != 0; break;
        case 17: e.hasReps = integer(v).value_or(0) != 0; break;
        case 18: e.hasWeight = integer(v).value_or(0) != 0; break;
        case 19: e.hasDuration = integer(v).value_or(0) != 0; break;
        case 20: e.hasDistance = integer(v).value_or(0) != 0; break;
        case 21: e.hasRest = integer(v).value_or(0) != 0; break;
        case 22: e.hasTempo = integer(v).value_or(0) != 0; break;
        case 25: e.lastDate = text(v, k); break;
        default:
            // The integer 80 and the text "80" both give 80.0. The text is converted just for
            // parsing and does not enter the shared texts; plain ASCII can take the simpler
            // Latin-1 conversion.
            if (v.kind == Scalar::Integer)
                e.bestWeight = double(v.integer);
            else if (v.kind == Scalar::Text)
                e.bestWeight = parseDecimalText(v.ascii ? QString::fromLatin1(v.text) : QString::fromUtf8(v.text));
            break;
        }
        return true;
    });
}

} // namespace

Decoded<Session> Session::fromJson(const QJsonValue& v)
{
    return sessionOf(v, exerciseList);
}

// A workout of a hundred thousand sets is some megabytes of text: its exercises, and the sets of
// an exercise that holds most of them, are parsed in slices on several threads and decoded
// straight into their places, with the result and the failures of the parse of the whole text.
Decoded<Session> Session::fromBytes(const QByteArray& bytes)
{
    // Short replies are parsed whole, as splitting them would bring little.
    if (bytes.size() < 2 * kSliceBytes)
        return decodeParsed(bytes, &Session::fromJson);
    // A list that is not found, is short or has too many entries takes the ordinary route too,
    // which then produces the error if there is one.
    const auto span = json::findList(bytes, "exercises");
    if (!span || span->bytes() < 2 * kSliceBytes || span->entryCount() > kMaxListEntries)
        return decodeParsed(bytes, &Session::fromJson);
    // A list of 6 MiB gives slices of about 512 KiB, a twelfth each; one of 600 KiB keeps the
    // minimum of 128 KiB and gives about five.
    const qsizetype sliceBytes = std::max(kSliceBytes, span->bytes() / kMostSlices);
    const auto slices = json::cutList(*span, sliceBytes);

    // The tasks: runs of exercises, then each long exercise's slices of sets and its other fields.
    std::vector<json::Slice> runs;
    std::vector<LongExercise> longs;
    for (const json::Slice& slice : slices) {
        // An exercise is not divided by the first cut, so a very large one shows up as a slice of
        // a single entry well over the wanted size.
        if (slice.count == 1 && slice.to - slice.from >= 2 * kSliceBytes) {
            const QByteArrayView text = QByteArrayView(bytes).sliced(slice.from, slice.to - slice.from);
            auto sets = json::findList(text, "sets");
            if (sets && sets->bytes() >= 2 * kSliceBytes && sets->entryCount() <= kMaxListEntries) {
                // This reference holds until the next emplace_back, which may move the elements,
                // so it is not kept beyond this pass.
                LongExercise& e = longs.emplace_back();
                e.index = slice.first;
                e.text = text;
                // Cut before the next line moves the span away.
                e.slices = json::cutList(*sets, std::max(kSliceBytes, sets->bytes() / kMostSlices));
                e.sets = std::move(*sets);
                e.outcomes.resize(e.slices.size());
                // Taken as a long exercise; adding it to the runs as well would have two tasks
                // write the same place.
                continue;
            }
        }
        runs.push_back(slice);
    }
    struct Task {
        LongExercise* exercise = nullptr; // none: a run of exercises
        std::size_t slice = 0;            // the exercise's own fields past its last slice
    };
    std::vector<Task> tasks;
    for (std::size_t k = 0; k < runs.size(); ++k)
        tasks.push_back({nullptr, k});
    // The tasks keep pointers into longs, so they are built once that vector has stopped growing.
    for (LongExercise& e : longs) {
        // The bound is inclusive for the extra task that reads the other fields: an exercise with
        // five slices of sets gets six tasks.
        for (std::size_t k = 0; k <= e.slices.size(); ++k)
            tasks.push_back({&e, k});
    }

    for (LongExercise& e : longs)
        e.decoded.emplace(e.sets.entryCount());
    // The list has its full size before the tasks start, and each task fills the places of its own
    // entries, so nothing is appended or locked. The pointer is taken once here because a writing
    // access to a QList may detach it.
    QList<SessionExercise> exercises(span->entryCount());
    SessionExercise* const places = exercises.data();
    // The runs come first, then one outcome for each long exercise: with ten runs, the second long
    // exercise reports at index 11.
    std::vector<json::SliceOutcome> outcomes(runs.size() + longs.size());
    Decoded<QJsonValue> root = std::unexpected(DecodeError{});
    // The runs' exercises with their sets and texts take up to about four times their text in
    // small blocks (a long exercise's sets are placed in one).
    qsizetype runBytes = 0;
    // Long exercises are left out of this sum: runs of 3 MiB in total give 12 MiB in the call
    // below.
    for (const json::Slice& run : runs)
        runBytes += run.to - run.from;
    json::runTasks(qsizetype(tasks.size()) + 1, [&](qsizetype k) {
        // The task past the end parses the reply with its exercises emptied, which yields the
        // session's own fields.
        if (std::size_t(k) == tasks.size()) {
            root = parseReply(json::withListEmptied(bytes, *span));
            return;
        }
        const Task& task = tasks[std::size_t(k)];
        if (!task.exercise) {
            // Each task has its own shared texts, so threads do not touch one another's. A record
            // readExercise gives up on is decoded by the fromJson passed last.
            outcomes[task.slice] = json::readSlice(
                bytes, *span, runs[task.slice], places,
                [texts = SharedTexts()](json::TextReader& r, SessionExercise& e) mutable { return readExercise(r, e, texts); },
                &SessionExercise::fromJson);
            return;
        }
        LongExercise& e = *task.exercise;
        if (task.slice < e.slices.size()) {
            // The slice's places have to be made before the reader writes sets into them.
            e.decoded->make(e.slices[task.slice]);
            e.outcomes[task.slice] = json::readSlice(
                e.text, e.sets, e.slices[task.slice], e.decoded->places(),
                [texts = SharedTexts()](json::TextReader& r, SetResult& s) mutable { return readSet(r, s, texts); },
                &SetResult::fromJson);
            return;
        }
        // The local copy must live until decodeSlice is done. The slice covers all of that text
        // and holds one entry, whose number sends the result to the exercise's own place.
        const QByteArray rest = json::withListEmptied(e.text, e.sets);
        const json::Slice whole{0, rest.size(), e.index, 1};
        outcomes[runs.size() + std::size_t(&e - longs.data())] = json::decodeSlice(rest, whole, places, &SessionExercise::fromJson);
    }, 4 * runBytes);

    // A long exercise's sets are tolerant: a set that fails leaves the exercise without sets.
    for (std::size_t k = 0; k < longs.size(); ++k) {
        LongExercise& e = longs[k];
        const json::SliceOutcome sets = json::joinOutcomes(e.outcomes);
        QList<SetResult> decoded = e.decoded->take();
        // Broken syntax inside the sets is passed on to the exercise's outcome and so sends the
        // whole reply to the ordinary parse. Otherwise the sets are put in once both they and the
        // other fields have decoded.
        if (!sets.json)
            outcomes[runs.size() + k].json = false;
        else if (!sets.error && !outcomes[runs.size() + k].error)
            places[e.index].setResults = std::move(decoded);
    }
    // Joined after the loop above, which may still change the outcomes of the long exercises.
    const json::SliceOutcome all = json::joinOutcomes(outcomes);
    if (!all.json || !root)
        return decodeParsed(bytes, &Session::fromJson); // not JSON: the parser's own account of why
    // The list in root was emptied, so the argument is ignored and the exercises decoded by the
    // tasks take its place. They are moved out, so this reader serves a single call.
    return sessionOf(*root, [&](const QJsonValue&) -> ExerciseList {
        if (all.error)
            return std::unexpected(*all.error);
        return std::move(exercises);
    });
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
    // An absent list leaves the key out; an empty one is written as [].
    if (exercises)
        o.insert("exercises"_L1, encodeList(*exercises));
    return o;
}

qint64 Session::completedSetCount() const
{
    qint64 count = 0;
    // A session without a list of exercises counts as one with an empty list and gives 0.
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

// Sums weight times reps over the completed sets: 60 for 8 and 62.5 for 6 give 480 + 375 = 855. A
// set without a readable weight or without reps adds nothing.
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
        // The new weight must exceed the old best: against 80, a set of 80 is no record and 82.5
        // is one. An exercise without an earlier best is not listed.
        if (top && e.bestWeight && *top > *e.bestWeight)
            best.append(e);
    }
    return best;
}

// The session itself stays unchanged, so the caller has to keep the returned one. Absent reps or
// weight clear what the set held before.
Session Session::markSetCompleted(qint64 setID, std::optional<qint64> reps, std::optional<double> weight) const
{
    return withSet(*this, setID, [&](SetResult& set) { set.markCompleted(reps, weight); });
}

Session Session::markSetPending(qint64 setID) const
{
    return withSet(*this, setID, [](SetResult& set) { set.markPending(); });
}

// Replies

Decoded<SessionStartResponse> SessionStartResponse::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    SessionStartResponse s;
    // Any object decodes, even an empty one, which reads as no success, no session and not
    // resumed; callers have to test success and sessionID themselves.
    s.success = tryBool(o, "success"_L1).value_or(false);
    s.sessionID = intOrText(o, "session_id"_L1);
    if (s.sessionID && *s.sessionID <= 0)
        s.sessionID.reset(); // names no session
    s.resumed = tryBool(o, "resumed"_L1).value_or(false);
    return s;
}

// Strict, unlike the start reply: a duration of another type fails the reply, while a missing or
// null one stays unset.
Decoded<SessionCompleteResponse> SessionCompleteResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SessionCompleteResponse s;
    r.optional("pause_seconds"_L1, s.pauseSeconds);
    r.optional("duration_seconds"_L1, s.durationSeconds);
    return std::move(r).finish(std::move(s));
}

} // namespace ztl
