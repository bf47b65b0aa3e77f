#pragma once

#include <QString>

#include <optional>

namespace ztl {

// What the opener gives the execution screen.
struct ExecutionInputs {
    qint64 workoutID = 0;
    QString title;
    std::optional<qint64> coachClientID;
    std::optional<QString> coachClientName;
    // Said first as the session starts: what led to it (the builder's save).
    std::optional<QString> arrivalNote = std::nullopt;
    bool operator==(const ExecutionInputs&) const = default;
};

} // namespace ztl
