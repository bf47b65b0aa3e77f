/*
 * Sends a POST through the client and reduces its result to done or failed, passing the error on.
 */
#include "api/operations.h"

namespace ztl {

void postUnread(APIClient& api, const QString& action, const QJsonObject& body, QObject* context, Done<Sent> done)
{
    api.request(Method::Post, action, {}, body, context, [done = std::move(done)](Result<QByteArray> r) {
        if (!r)
            done(std::unexpected(r.error()));
        else
            done(Sent{});
    });
}

} // namespace ztl
