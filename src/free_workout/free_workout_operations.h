#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/free_workout.h"

#include <QJsonObject>

// The web operations of the free workout, one typed function each. The session reads, set
// ticks, rest logs and the finish are execution's operations, called as they are.
namespace ztl::free_workout {

using ztl::Done;
using ztl::Sent;

using ztl::FreeActiveResponse;
using ztl::FreeStartResponse;

// One exercise added to the free workout, with the sets the web service makes for it.
struct ExerciseLine {
    qint64 exerciseID = 0;
    qint64 typeID = 0;
    qint64 sets = 0;
    qint64 restSeconds = 0;
    std::optional<qint64> targetReps;
    std::optional<double> targetWeight;

    // Absent targets are left out of the object.
    QJsonObject toJson() const;
    bool operator==(const ExerciseLine&) const = default;
};

void freeActive(APIClient& api, QObject* context, Done<FreeActiveResponse> done);
void freeStart(APIClient& api, QObject* context, Done<FreeStartResponse> done);
void freeAddExercise(APIClient& api, qint64 workoutID, const ExerciseLine& line, QObject* context, Done<Sent> done);
void freeRemoveExercise(APIClient& api, qint64 workoutExerciseID, QObject* context, Done<Sent> done);
void freeAddSet(APIClient& api, qint64 workoutExerciseID, QObject* context, Done<Sent> done);
void freeRemoveSet(APIClient& api, qint64 setID, QObject* context, Done<Sent> done);
void freeSetTitle(APIClient& api, qint64 workoutID, const QString& title, QObject* context, Done<Sent> done);

} // namespace ztl::free_workout
