#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/dashboard.h"

#include <QJsonObject>

// The web operations of the notifications list (the home reads the list through the same
// function for its unread count).
namespace ztl::notifications {

using ztl::Done;
using ztl::Sent;

// GET notifications_list.
void notificationsList(APIClient& api, QObject* context, Done<NotificationsResponse> done);

// What a write asks for: every notification, the read ones, or one by id.
struct Target {
    enum class Kind { All, Read, One };
    Kind kind = Kind::One;
    qint64 id = 0;
    static Target all() { return {Kind::All, 0}; }
    static Target read() { return {Kind::Read, 0}; }
    static Target one(qint64 id) { return {Kind::One, id}; }
};

// {"all": true} or {"id": id} (a read target marks nothing: the service has no such request).
QJsonObject readBody(const Target& target);
// {"read": true} or {"id": id}.
QJsonObject deleteBody(const Target& target);

// POST notifications_read / notifications_delete; a reply that decodes is a success whatever
// its "success" says.
void notificationsRead(APIClient& api, const Target& target, QObject* context, Done<Sent> done);
void notificationsDelete(APIClient& api, const Target& target, QObject* context, Done<Sent> done);

} // namespace ztl::notifications
