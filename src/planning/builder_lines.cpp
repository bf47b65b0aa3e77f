/*
 * Turns the builder's typed lines into request JSON and stored workouts back into typed lines. On
 * the way out, workoutPayload asks BuilderItem::payload for one object per line, and payload
 * relies on setCount and perSetValues so that the per-set arrays match the number of sets sent. On
 * the way back, readBackLine fills a fresh line and uses parseSetValueList to decide whether a
 * progression is on. In between, turnProgressionOn and setPerSetText edit the per-set lists, which
 * can be shorter or longer than the current set count.
 */
#include "planning/builder_lines.h"

#include "core/number_text.h"
#include "models/exercise_order.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// A decimal as the builder reads weights and distances: "," stands for ".".
std::optional<double> readCommaDecimal(QString text)
{
    // The text is taken by value because replace edits it in place; "62,5" is parsed as "62.5".
    return parseDecimalText(text.replace(u',', u'.'));
}

// A stored decimal text written back as the form shows it; no comma rule here.
QString storedDecimalText(const std::optional<QString>& stored)
{
    if (!stored)
        return {};
    const auto value = parseDecimalText(*stored);
    // An unreadable stored text ends up blank, the same as an absent one, rather than as a zero.
    return value ? formatDecimal(*value) : QString();
}

QString optionalIntText(std::optional<qint64> value)
{
    return value ? QString::number(*value) : QString();
}

// One per-set list turned into JSON entries; `last` is the last entry that is a number.
template <typename Read>
QJsonArray perSetEntries(const QStringList& texts, Read read, std::optional<QJsonValue>& last)
{
    QJsonArray entries;
    for (const QString& text : texts) {
        // A blank or unreadable text becomes null instead of being skipped, so entry k still
        // belongs to set k. When no text is a number, `last` stays as the caller left it, which is
        // how payload learns that the list has nothing to send.
        const auto value = text.isEmpty() ? std::nullopt : read(text);
        if (value) {
            entries.append(*value);
            last = QJsonValue(*value);
        } else {
            entries.append(QJsonValue::Null);
        }
    }
    return entries;
}

// The reference points into the line, so assigning through it changes the line itself.
QStringList& listOf(BuilderItem& item, Progression which)
{
    return which == Progression::Weights ? item.setWeights : item.setReps;
}

const QStringList& listOf(const BuilderItem& item, Progression which)
{
    return which == Progression::Weights ? item.setWeights : item.setReps;
}

const QString& commonValue(const BuilderItem& item, Progression which)
{
    return which == Progression::Weights ? item.weight : item.reps;
}

// An optional capability flag: absent or non-zero counts as on.
bool flagOn(std::optional<qint64> flag)
{
    return !flag || *flag != 0;
}

// Present and non-zero.
bool flagSet(std::optional<qint64> flag)
{
    return flag && *flag != 0;
}

} // namespace

int BuilderItem::setCount() const
{
    const auto n = parseIntegerText(sets);
    if (!n || *n < 1)
        return 1;
    // The bound is applied before the cast, so a count too large for int cannot wrap: "250" gives
    // 100.
    return int(std::min(*n, maxSets));
}

QStringList BuilderItem::perSetValues(const QStringList& list, int count, const QString& fill)
{
    // Extra entries are cut from this copy, not from the line's own list: going from 5 sets to 3
    // leaves the last two texts stored, and they count again if the sets go back up.
    QStringList values = list.mid(0, count);
    while (values.size() < count)
        values.append(fill);
    return values;
}

std::optional<QJsonObject> BuilderItem::payload() const
{
    if (!exercise)
        return std::nullopt;
    const int n = setCount();
    QJsonObject o{{u"exercise_id"_s, exercise->id}, {u"exercise_type_id"_s, typeID}, {u"sets"_s, n}};

    // With 4 sets, a common weight of "50" and setWeights of "60", "", "62,5", the array is [60,
    // null, 62.5, 50] and target_weight takes the last number, 50. When no entry is a number, both
    // keys are left out.
    if (weightProg) {
        std::optional<QJsonValue> last;
        const QJsonArray entries = perSetEntries(perSetValues(setWeights, n, weight), readCommaDecimal, last);
        if (last) {
            o.insert(u"set_weights"_s, entries);
            o.insert(u"target_weight"_s, *last);
        }
    }
    if (repsProg) {
        std::optional<QJsonValue> last;
        const QJsonArray entries = perSetEntries(
            perSetValues(setReps, n, reps), [](const QString& t) { return parseIntegerText(t); }, last);
        if (last) {
            o.insert(u"set_reps"_s, entries);
            o.insert(u"target_reps"_s, *last);
        }
    }
    // With a progression on, the common text counts only as fill for missing entries, so it must
    // not replace the target taken from the list.
    if (!weightProg) {
        if (const auto w = readCommaDecimal(weight))
            o.insert(u"target_weight"_s, *w);
    }
    if (!repsProg) {
        if (const auto r = parseIntegerText(reps))
            o.insert(u"target_reps"_s, *r);
    }
    // From here on, a field that cannot be read leaves its key out; it is not sent as zero or
    // null.
    if (const auto d = parseIntegerText(duration))
        o.insert(u"duration_seconds"_s, *d);
    if (const auto d = readCommaDecimal(distance))
        o.insert(u"distance_meters"_s, *d);
    if (const auto r = parseIntegerText(rest))
        o.insert(u"rest_seconds"_s, *r);
    if (!tempo.isEmpty())
        o.insert(u"tempo"_s, tempo);
    if (!notes.isEmpty())
        o.insert(u"notes"_s, notes);
    return o;
}

// Looks at the switches and not at the lists: texts left in a list whose progression is off are
// not sent by payload either.
bool BuilderItem::advancedInUse() const
{
    return weightProg || repsProg || !tempo.isEmpty();
}

qint64 defaultTypeID(const QList<ExerciseTypeModel>& types)
{
    for (const ExerciseTypeModel& t : types) {
        if (t.code == u"STRENGTH")
            return t.id;
    }
    return types.isEmpty() ? 0 : types.first().id;
}

// An invalid date gives an empty string.
QString wireDate(QDate date)
{
    // QDate is Gregorian and toString with a format ignores the locale's digits.
    return date.toString(u"yyyy-MM-dd");
}

QJsonObject workoutPayload(const WorkoutDraft& draft, const QList<BuilderItem>& items)
{
    QJsonArray lines;
    for (const BuilderItem& item : items) {
        if (auto line = item.payload())
            lines.append(*line);
    }
    QJsonObject o{{u"client_id"_s, draft.clientID},
                  {u"title"_s, draft.title},
                  {u"notes"_s, draft.notes},
                  {u"workout_date"_s, wireDate(draft.date)},
                  {u"status"_s, u"SCHEDULED"_s},
                  {u"exercises"_s, lines}};
    // Without a time the key is absent, not empty.
    if (draft.includeTime)
        o.insert(u"workout_time"_s, draft.timeSlot);
    if (draft.editWorkoutID)
        o.insert(u"id"_s, *draft.editWorkoutID);
    return o;
}

BuilderItem readBackLine(const WorkoutExercise& stored, const QList<LibraryExercise>& library,
                         const QList<ExerciseTypeModel>& types)
{
    BuilderItem item;
    if (stored.exerciseID) {
        const auto it = std::find_if(library.begin(), library.end(),
                                     [&](const LibraryExercise& e) { return e.id == *stored.exerciseID; });
        // If the library lacks the stored exercise, the line keeps an empty `exercise`, and
        // payload gives nothing for it until one is set.
        if (it != library.end())
            item.exercise = *it;
    }
    // The fallback here is the first loaded type, not the "STRENGTH" one that defaultTypeID looks
    // for.
    item.typeID = stored.exerciseTypeID.value_or(types.isEmpty() ? 0 : types.first().id);
    item.sets = stored.sets ? QString::number(*stored.sets) : u"3"_s;
    // An absent value overwrites the new-line defaults of "10" repetitions and "90" rest with a
    // blank, so the form does not show numbers that were not stored. Sets are the exception and
    // fall back to "3".
    item.reps = optionalIntText(stored.targetReps);
    item.weight = storedDecimalText(stored.targetWeight);
    item.duration = optionalIntText(stored.durationSeconds);
    item.distance = storedDecimalText(stored.distanceMeters);
    item.rest = optionalIntText(stored.restSeconds);
    item.notes = stored.notes.value_or(QString());
    item.tempo = stored.tempo.value_or(QString());
    const auto anyFilled = [](const QStringList& l) {
        return std::any_of(l.begin(), l.end(), [](const QString& t) { return !t.isEmpty(); });
    };
    // A list of nothing but nulls reads back as blank texts and leaves the progression off; one
    // filled entry is enough to turn it on.
    if (QStringList w = parseSetValueList(stored.setWeights); anyFilled(w)) {
        item.weightProg = true;
        item.setWeights = std::move(w);
    }
    if (QStringList r = parseSetValueList(stored.setReps); anyFilled(r)) {
        item.repsProg = true;
        item.setReps = std::move(r);
    }
    item.advOpen = item.weightProg || item.repsProg;
    return item;
}

// The result has one text per array entry, so positions still match the sets: [null, true, "x"]
// gives "", "1", "0". Text that fails to parse yields a document that is not an array, and so an
// empty list.
QStringList parseSetValueList(const std::optional<QString>& text)
{
    if (!text)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray())
        return {};
    QStringList out;
    for (const QJsonValue& v : doc.array()) {
        if (v.isNull())
            out.append(QString());
        else if (v.isDouble())
            out.append(formatDecimal(v.toDouble()));
        else if (v.isBool())
            out.append(v.toBool() ? u"1"_s : u"0"_s);
        else
            out.append(u"0"_s);
    }
    return out;
}

// Reads the first two and the last two characters, so the text must end with its minutes; a part
// that is not a number counts as 0. "18:47" is 1127 minutes, integer division by 30 gives 37, and
// 37 * 30 = 1110 is written as "18:30".
QString snapTimeSlot(const QString& text)
{
    const qint64 hours = parseIntegerText(QStringView(text).left(2)).value_or(0);
    const qint64 minutes = parseIntegerText(QStringView(text).right(2)).value_or(0);
    // Typed hours are two digits at most, so the sum cannot overflow.
    qint64 total = hours * 60 + minutes;
    total = total / 30 * 30;
    return u"%1:%2"_s.arg(total / 60, 2, 10, QChar(u'0')).arg(total % 60, 2, 10, QChar(u'0'));
}

const QStringList& timeSlots()
{
    static const QStringList all = [] {
        QStringList list;
        // Slot 37 gives 37 / 2 = 18 and an odd remainder, so "18:30", padded the same way as the
        // result of snapTimeSlot.
        for (int i = 0; i < 48; ++i)
            list.append(u"%1:%2"_s.arg(i / 2, 2, 10, QChar(u'0')).arg(i % 2 ? 30 : 0, 2, 10, QChar(u'0')));
        return list;
    }();
    return all;
}

void turnProgressionOn(BuilderItem& item, Progression which)
{
    (which == Progression::Weights ? item.weightProg : item.repsProg) = true;
    QStringList& list = listOf(item, which);
    const int n = item.setCount();
    // A list that is long enough is kept, so switching a progression off and on again brings its
    // texts back. A shorter one is replaced whole: with 4 sets and a common "50", two old entries
    // give way to four "50".
    if (list.size() < n)
        list = QStringList(n, commonValue(item, which));
}

QString perSetText(const BuilderItem& item, Progression which, int k)
{
    return listOf(item, which).value(k);
}

void setPerSetText(BuilderItem& item, Progression which, int k, const QString& text)
{
    if (k < 0)
        return;
    // Works on a copy, so an index past the end leaves the line untouched, without even the fill.
    // With 3 sets, an empty list and a common "40", writing "45" at k = 1 stores "40", "45", "40".
    QStringList list = listOf(item, which);
    const QString fill = commonValue(item, which);
    while (list.size() < item.setCount())
        list.append(fill);
    if (k >= list.size())
        return;
    list[k] = text;
    listOf(item, which) = std::move(list);
}

// The pointer refers to an element of `types`, so it is valid only while that list lives
// unchanged. An unknown id gives null, which lineFields accepts.
const ExerciseTypeModel* typeOf(const QList<ExerciseTypeModel>& types, qint64 typeID)
{
    const auto it = std::find_if(types.begin(), types.end(), [&](const ExerciseTypeModel& t) { return t.id == typeID; });
    return it == types.end() ? nullptr : &*it;
}

LineFields lineFields(const ExerciseTypeModel* type)
{
    if (!type)
        return {};
    LineFields f;
    // An absent flag reads differently by field: sets, repetitions, weight and rest are shown
    // unless the type says 0, while duration and distance need an explicit non-zero value.
    f.setsRow = flagOn(type->hasSets);
    f.reps = flagOn(type->hasReps);
    f.weightRow = flagOn(type->hasWeight);
    f.rest = flagOn(type->hasRest);
    f.durationRow = flagSet(type->hasDuration);
    f.distance = flagSet(type->hasDistance);
    f.weightMode = f.weightRow;
    f.repsMode = f.reps;
    return f;
}

} // namespace ztl
