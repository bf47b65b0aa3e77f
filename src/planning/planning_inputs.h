#pragma once

#include "models/library_exercise.h"
#include "models/workout.h"

#include <functional>
#include <optional>

namespace ztl {

// What the caller of the builder fixes; everything is optional.
struct BuilderInputs {
    std::optional<qint64> editWorkoutID;
    std::optional<qint64> clientID;
    std::optional<QString> clientName;
    std::optional<LibraryExercise> prefillExercise;
    // Called with the new workout's id and title after a create (never after an update).
    std::function<void(qint64 id, const QString& title)> onCreated;
};

// The sheet that copies `workout` to another day.
struct DuplicateWorkoutInputs {
    Workout workout;
};

} // namespace ztl
