#pragma once

#include "models/decode.h"

#include <QHash>
#include <QHashFunctions>

namespace ztl {

// One exercise of the library: a base exercise or one of the user's own. Flags are JSON
// integers (1 yes, 0 no); how an absent flag reads is up to the screen. Identified by id:
// equality and the hash ignore the other fields.
struct LibraryExercise {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> muscleGroup;
    std::optional<qint64> equipmentID;
    std::optional<QString> instructions;
    std::optional<QString> imageURL;
    std::optional<QString> videoURL;
    std::optional<qint64> isSystem;
    std::optional<QString> description;
    std::optional<qint64> userId;
    std::optional<QString> equipmentText;
    std::optional<qint64> usageCount;
    std::optional<QString> lastUsedAt;
    std::optional<qint64> isFavorite;
    std::optional<QString> equipmentName;
    std::optional<qint64> isBase;
    std::optional<QString> nameEn;
    std::optional<QString> instructionsEn;
    std::optional<QString> descriptionEn;

    static Decoded<LibraryExercise> fromJson(const QJsonValue& v);

    // The English name under the English interface when there is one, else the Romanian
    // name (even empty), else "Exercițiu".
    QString displayName() const;

    bool operator==(const LibraryExercise& other) const { return id == other.id; }
};

inline size_t qHash(const LibraryExercise& e, size_t seed = 0) noexcept
{
    return ::qHash(e.id, seed);
}

// How an exercise is measured. Equal only when every field is.
struct ExerciseTypeModel {
    qint64 id = 0;
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<qint64> hasSets;
    std::optional<qint64> hasReps;
    std::optional<qint64> hasWeight;
    std::optional<qint64> hasDuration;
    std::optional<qint64> hasDistance;
    std::optional<qint64> hasRest;
    std::optional<qint64> hasTempo;

    static Decoded<ExerciseTypeModel> fromJson(const QJsonValue& v);

    // The Romanian label of a known code (exact match), else the name, else the code,
    // else "Tip"; the same in every interface language.
    QString label() const;

    bool operator==(const ExerciseTypeModel&) const = default;
};

size_t qHash(const ExerciseTypeModel& t, size_t seed = 0) noexcept;

// Exercises by their muscle-group code as stored (no normalisation); exercises without one
// go under the empty text. Each group keeps the input order.
QHash<QString, QList<LibraryExercise>> groupExercisesByMuscle(const QList<LibraryExercise>& exercises);
// The same, with exercises without a muscle group under "ALTELE" (an empty code stays empty).
QHash<QString, QList<LibraryExercise>> groupExercisesByMuscleOrOther(const QList<LibraryExercise>& exercises);

} // namespace ztl

template <>
struct std::hash<ztl::LibraryExercise> {
    size_t operator()(const ztl::LibraryExercise& e) const noexcept { return ztl::qHash(e); }
};

template <>
struct std::hash<ztl::ExerciseTypeModel> {
    size_t operator()(const ztl::ExerciseTypeModel& t) const noexcept { return ztl::qHash(t); }
};
