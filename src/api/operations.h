#pragma once

#include "api/api_client.h"

#include <QJsonObject>

#include <functional>
#include <variant>

// What every subsystem's operations file shares.
namespace ztl {

template <typename T>
using Done = std::function<void(Result<T>)>;

// Replies that are not read: any successful answer counts as done.
using Sent = std::monostate;

// A POST whose reply body is not read.
void postUnread(APIClient& api, const QString& action, const QJsonObject& body, QObject* context, Done<Sent> done);

} // namespace ztl
