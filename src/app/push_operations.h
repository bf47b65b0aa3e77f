#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/push.h"

// The web operations of push registration, one typed function each. Both replies are decoded
// and not examined.
namespace ztl::push {

using ztl::Done;

// push_register: the device token as lower-case hexadecimal, for the platform "ios" (the
// service knows no other).
void pushRegister(APIClient& api, const QString& token, QObject* context, Done<PushReply> done);
// push_diag: one step of the registration, as both `state` and `error`.
void pushDiag(APIClient& api, const QString& text, QObject* context, Done<PushReply> done);

} // namespace ztl::push
