/*
 * Decodes a push reply, leaving success unset when the key is absent or null.
 */
#include "models/push.h"

namespace ztl {

using namespace Qt::StringLiterals;

Decoded<PushReply> PushReply::fromJson(const QJsonValue& value)
{
    StrictReader reader(value);
    PushReply r;
    reader.optional("success"_L1, r.success);
    return std::move(reader).finish(std::move(r));
}

} // namespace ztl
