/*
 * Sends the list request and the two kinds of write for notifications. Both writes turn a Target
 * into a JSON body and go through write(), which drops the decoded reply and passes on either a
 * plain Sent or the error.
 */
#include "notifications/notifications_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::notifications {

namespace {

void write(APIClient& api, const QString& action, const QJsonObject& body, QObject* context, Done<Sent> done)
{
    api.post<NotificationWriteReply>(action, body, context, [done = std::move(done)](Result<NotificationWriteReply> r) {
        if (r)
            done(Sent{});
        else
            done(std::unexpected(std::move(r.error())));
    });
}

} // namespace

void notificationsList(APIClient& api, QObject* context, Done<NotificationsResponse> done)
{
    api.get<NotificationsResponse>(u"notifications_list"_s, {}, context, std::move(done));
}

QJsonObject readBody(const Target& target)
{
    if (target.kind == Target::Kind::All)
        return {{u"all"_s, true}};
    // A Read target made by Target::read() also lands here, with id 0, and gives {"id": 0}.
    return {{u"id"_s, target.id}};
}

QJsonObject deleteBody(const Target& target)
{
    if (target.kind == Target::Kind::Read)
        return {{u"read"_s, true}};
    // Likewise Target::all() has no form of its own here and gives {"id": 0}.
    return {{u"id"_s, target.id}};
}

void notificationsRead(APIClient& api, const Target& target, QObject* context, Done<Sent> done)
{
    write(api, u"notifications_read"_s, readBody(target), context, std::move(done));
}

void notificationsDelete(APIClient& api, const Target& target, QObject* context, Done<Sent> done)
{
    write(api, u"notifications_delete"_s, deleteBody(target), context, std::move(done));
}

} // namespace ztl::notifications
