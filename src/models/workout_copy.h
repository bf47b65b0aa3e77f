#pragma once

#include "models/decode.h"

namespace ztl {

// The reply of workout_create: the id, read tolerantly (a wrong type gives 0); absent when
// the key is missing or null.
struct CreateR {
    std::optional<qint64> id;
    static Decoded<CreateR> fromJson(const QJsonValue& v);
};

// The reply of workout_duplicate. Strict: `success` a JSON Boolean and `id` a JSON integer
// when present.
struct WorkoutDuplicateResponse {
    std::optional<bool> success;
    std::optional<qint64> id;
    static Decoded<WorkoutDuplicateResponse> fromJson(const QJsonValue& v);
};

// A workout copied by workout_duplicate: the copy's id and the title it runs under.
struct RepeatTarget {
    qint64 id = 0;
    QString title;
    bool operator==(const RepeatTarget&) const = default;
};

} // namespace ztl
