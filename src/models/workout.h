#pragma once

#include "models/decode.h"

#include <QHashFunctions>

namespace ztl {

// One exercise line of a workout. Tolerant: no field ever fails the line.
struct WorkoutExercise {
    qint64 id = 0;
    std::optional<qint64> workoutID;
    std::optional<qint64> exerciseID;
    std::optional<qint64> exerciseTypeID;
    std::optional<qint64> exerciseOrder;
    std::optional<qint64> sets;
    std::optional<qint64> targetReps;
    std::optional<QString> targetWeight;
    std::optional<qint64> durationSeconds;
    std::optional<QString> distanceMeters;
    std::optional<qint64> restSeconds;
    std::optional<QString> tempo;
    std::optional<QString> notes;
    std::optional<QString> setWeights;
    std::optional<QString> setReps;
    std::optional<QString> name;
    std::optional<QString> instructions;
    std::optional<QString> muscleGroup;
    std::optional<QString> imageURL;
    std::optional<QString> typeName;
    std::optional<QString> typeCode;

    // Fails only when the value is not a JSON object.
    static Decoded<WorkoutExercise> fromJson(const QJsonValue& v);
    static WorkoutExercise fromObject(const QJsonObject& o);
    QJsonObject toJson() const;

    bool operator==(const WorkoutExercise&) const = default;
};

// A planned or finished workout as the web service sends it. Tolerant: no field ever fails
// the workout. Equality (and the hash) look only at id, status, duration, volume and the
// number of lines: what lists need to notice a change.
struct Workout {
    qint64 id = 0;
    std::optional<qint64> clientID;
    std::optional<qint64> trainerID;
    std::optional<QString> workoutDate;
    std::optional<QString> workoutTime;
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<QString> status;
    std::optional<QString> visibility;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> workedGroups;
    std::optional<QString> exerciseNames;
    std::optional<QString> sessionStart;
    std::optional<QString> sessionFinish;
    std::optional<qint64> totalSeconds;
    std::optional<qint64> pauseSeconds;
    std::optional<double> volume;
    std::optional<bool> isFree;
    // Absent when the key is absent or null; a value that is no list of objects is the empty list.
    std::optional<QList<WorkoutExercise>> exercises;

    static Decoded<Workout> fromJson(const QJsonValue& v);
    // A workout that is a whole reply (workout_get) must name itself: an "id" above 0, or the
    // reply fails instead of showing a blank workout.
    static Decoded<Workout> fromReply(const QJsonValue& v);
    // A workouts_list reply, as decodeParsedListReply decodes it: a long one is read from its
    // text in slices on several threads, without a document.
    static Decoded<QList<Workout>> listFromBytes(const QByteArray& bytes);
    // Never fails: a line list beyond kMaxListEntries is left empty.
    static Workout fromObject(const QJsonObject& o);
    QJsonObject toJson() const;

    bool operator==(const Workout& other) const;

private:
    // `oversized` learns of lines beyond kMaxListEntries, which fromJson refuses.
    static Workout decodeObject(const QJsonObject& o, bool* oversized);
};

size_t qHash(const Workout& w, size_t seed = 0) noexcept;

// Every field alike, the lines included: what a screen that keeps its drawing for an equal
// record must ask, since a reply may change a title or a line under the same equality.
bool sameContent(const Workout& a, const Workout& b);
bool sameContent(const QList<Workout>& a, const QList<Workout>& b);

} // namespace ztl

template <>
struct std::hash<ztl::Workout> {
    size_t operator()(const ztl::Workout& w) const noexcept { return ztl::qHash(w); }
};
