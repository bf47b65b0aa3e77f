/*
 * Turns JSON objects into exercise and exercise type records, picks the text to show for each, and
 * sorts exercises into groups by muscle. Decoding keeps absent fields as empty optionals, and the
 * fallbacks are applied only later, when a text or a group key is asked for. That way the records
 * still tell an absent value from a present one, which the hash of a type relies on too.
 */
#include "models/library_exercise.h"

#include "core/interface_language.h"

namespace ztl {

using namespace Qt::StringLiterals;

namespace {

// Presence is hashed too, so an absent value and a present default differ.
template <typename T>
size_t combineOptional(QtPrivate::QHashCombine& combine, size_t seed, const std::optional<T>& v)
{
    seed = combine(seed, v.has_value());
    return v ? combine(seed, *v) : seed;
}

} // namespace

// Results of the single reads are not looked at here: a failure comes out through finish, so the
// record must not be used before it.
Decoded<LibraryExercise> LibraryExercise::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    LibraryExercise e;
    r.requiredId("id"_L1, e.id);
    r.optional("name"_L1, e.name);
    r.optional("muscle_group"_L1, e.muscleGroup);
    r.optional("equipment_id"_L1, e.equipmentID);
    r.optional("instructions"_L1, e.instructions);
    r.optional("image_url"_L1, e.imageURL);
    r.optional("video_url"_L1, e.videoURL);
    r.optional("is_system"_L1, e.isSystem);
    r.optional("description"_L1, e.description);
    r.optional("user_id"_L1, e.userId);
    r.optional("equipment_text"_L1, e.equipmentText);
    r.optional("usage_count"_L1, e.usageCount);
    r.optional("last_used_at"_L1, e.lastUsedAt);
    r.optional("is_favorite"_L1, e.isFavorite);
    r.optional("equipment_name"_L1, e.equipmentName);
    r.optional("is_base"_L1, e.isBase);
    r.optional("name_en"_L1, e.nameEn);
    r.optional("instructions_en"_L1, e.instructionsEn);
    r.optional("description_en"_L1, e.descriptionEn);
    return std::move(r).finish(std::move(e));
}

QString LibraryExercise::displayName() const
{
    // An empty English name counts as none. The plain name is tested for presence only, so a
    // present but empty one is returned as it is.
    if (nameEn && !nameEn->isEmpty() && StringsStore::languageCode() == u"en")
        return *nameEn;
    return name.value_or(u"Exercițiu"_s);
}

Decoded<ExerciseTypeModel> ExerciseTypeModel::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ExerciseTypeModel t;
    r.requiredId("id"_L1, t.id);
    r.optional("code"_L1, t.code);
    r.optional("name"_L1, t.name);
    r.optional("has_sets"_L1, t.hasSets);
    r.optional("has_reps"_L1, t.hasReps);
    r.optional("has_weight"_L1, t.hasWeight);
    r.optional("has_duration"_L1, t.hasDuration);
    r.optional("has_distance"_L1, t.hasDistance);
    r.optional("has_rest"_L1, t.hasRest);
    r.optional("has_tempo"_L1, t.hasTempo);
    return std::move(r).finish(std::move(t));
}

QString ExerciseTypeModel::label() const
{
    if (!code)
        return name.value_or(u"Tip"_s);
    struct Entry {
        QStringView code;
        QStringView label;
    };
    // Codes match exactly, case included: "TIME" gives "Timp", while "time" falls through to the
    // name.
    static constexpr Entry labels[] = {
        {u"STRENGTH", u"Forță"},
        {u"REPETITIONS", u"Repetări"},
        {u"TIME", u"Timp"},
        {u"DISTANCE", u"Distanță"},
        {u"CARDIO", u"Cardio"},
        {u"BODYWEIGHT", u"Greutatea corpului"},
        {u"STRETCHING", u"Întinderi"},
    };
    for (const Entry& e : labels) {
        if (*code == e.code)
            return e.label.toString();
    }
    // A code outside the table shows the record's name, or the code itself when there is none.
    return name.value_or(*code);
}

// Equal values must hash alike, so a field hashed here has to take part in equality as well. The
// order of the steps matters: it keeps two flags with swapped values apart.
size_t qHash(const ExerciseTypeModel& t, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, t.id);
    seed = combineOptional(combine, seed, t.code);
    seed = combineOptional(combine, seed, t.name);
    seed = combineOptional(combine, seed, t.hasSets);
    seed = combineOptional(combine, seed, t.hasReps);
    seed = combineOptional(combine, seed, t.hasWeight);
    seed = combineOptional(combine, seed, t.hasDuration);
    seed = combineOptional(combine, seed, t.hasDistance);
    seed = combineOptional(combine, seed, t.hasRest);
    seed = combineOptional(combine, seed, t.hasTempo);
    return seed;
}

namespace {

QHash<QString, QList<LibraryExercise>> groupByMuscle(const QList<LibraryExercise>& exercises, const QString& noGroupKey)
{
    QHash<QString, QList<LibraryExercise>> groups;
    // The first exercise of a group creates its list, and later ones are appended, so each group
    // keeps the input order; the groups themselves have none.
    for (const LibraryExercise& e : exercises)
        groups[e.muscleGroup.value_or(noGroupKey)].append(e);
    return groups;
}

} // namespace

QHash<QString, QList<LibraryExercise>> groupExercisesByMuscle(const QList<LibraryExercise>& exercises)
{
    // Qt compares a null string equal to an empty one, so exercises with an empty muscle group
    // land here together with those that have none.
    return groupByMuscle(exercises, QString());
}

QHash<QString, QList<LibraryExercise>> groupExercisesByMuscleOrOther(const QList<LibraryExercise>& exercises)
{
    // An exercise whose own muscle group is this very text joins the same list.
    return groupByMuscle(exercises, QStringLiteral("ALTELE"));
}

} // namespace ztl
