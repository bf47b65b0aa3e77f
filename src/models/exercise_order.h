#pragma once

#include <QList>

#include <algorithm>

namespace ztl {

// Exercises (of a workout or of a session) in exerciseOrder, ascending; an absent order counts
// as 0 and equal orders keep their relative order.
template <typename Exercise>
void sortExercisesByOrder(QList<Exercise>& exercises)
{
    std::stable_sort(exercises.begin(), exercises.end(), [](const Exercise& a, const Exercise& b) {
        return a.exerciseOrder.value_or(0) < b.exerciseOrder.value_or(0);
    });
}

} // namespace ztl
