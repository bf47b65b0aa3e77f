#pragma once

#include "models/decode.h"

namespace ztl {

// The reply of push_register and push_diag; decoded, not examined.
struct PushReply {
    std::optional<bool> success;
    static Decoded<PushReply> fromJson(const QJsonValue& value);
};

} // namespace ztl
