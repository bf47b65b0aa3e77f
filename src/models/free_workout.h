#pragma once

#include "models/decode.h"

namespace ztl {

// The reply of free_active. Strict: `active` a JSON Boolean, the ids JSON integers above 0 or
// absent.
struct FreeActiveResponse {
    bool active = false;
    std::optional<qint64> workoutID;
    std::optional<qint64> sessionID;

    static Decoded<FreeActiveResponse> fromJson(const QJsonValue& v);
};

// The reply of free_start. Strict like FreeActiveResponse; `success` and `resumed` are
// required, and a `success` of false fails the reply as a whole.
struct FreeStartResponse {
    bool success = false;
    std::optional<qint64> workoutID;
    std::optional<qint64> sessionID;
    bool resumed = false;

    static Decoded<FreeStartResponse> fromJson(const QJsonValue& v);
};

} // namespace ztl
