#pragma once

#include "models/workout.h"

namespace ztl {

// The detail of one workout, opened from any workout row; `workout` is the row's record (the
// detail fetches the full one).
struct WorkoutDetailInputs {
    Workout workout;
};

// Which of the user's workouts a list shows.
struct WorkoutsListFlags {
    bool historyOnly = false;
    bool trainerOnly = false;
    bool operator==(const WorkoutsListFlags&) const = default;
};

struct WorkoutsListInputs {
    WorkoutsListFlags flags;
};

} // namespace ztl
