/*
 * Turns each push call into one typed POST with two text fields, and passes the caller's context
 * and completion straight on to the client.
 */
#include "app/push_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::push {

void pushRegister(APIClient& api, const QString& token, QObject* context, Done<PushReply> done)
{
    api.post<PushReply>(u"push_register"_s, {{u"token"_s, token}, {u"platform"_s, u"ios"_s}}, context, std::move(done));
}

void pushDiag(APIClient& api, const QString& text, QObject* context, Done<PushReply> done)
{
    api.post<PushReply>(u"push_diag"_s, {{u"state"_s, text}, {u"error"_s, text}}, context, std::move(done));
}

} // namespace ztl::push
