#include "platform_gui/local_notifications.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl {

DesktopLocalNotifications::DesktopLocalNotifications(QObject* parent) : QObject(parent) {}

DesktopLocalNotifications::DesktopLocalNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
}

DesktopLocalNotifications::~DesktopLocalNotifications() = default;

QDBusMessage DesktopLocalNotifications::notifyMessage(const LocalNotificationRequest& request, quint32 replacesId)
{
    PresentationOptions options = PresentationOption::Banner | PresentationOption::List;
    if (request.sound)
        options |= PresentationOption::Sound;
    QDBusMessage message = DesktopNotifications::notifyMessage({request.title, request.body}, options);
    QList<QVariant> args = message.arguments();
    args[1] = QVariant::fromValue(replacesId);
    message.setArguments(args);
    return message;
}

void DesktopLocalNotifications::add(const LocalNotificationRequest& request)
{
    Entry& entry = m_entries[request.identifier];
    delete entry.pending;
    entry.pending = new QTimer(this);
    entry.pending->setSingleShot(true);
    entry.pending->setTimerType(Qt::PreciseTimer);
    connect(entry.pending, &QTimer::timeout, this, [this, request] { show(request); });
    entry.pending->start(std::max(0, request.afterSeconds) * 1000);
}

void DesktopLocalNotifications::show(const LocalNotificationRequest& request)
{
    Entry& entry = m_entries[request.identifier];
    if (entry.pending) {
        entry.pending->deleteLater();
        entry.pending = nullptr;
    }
    entry.shown = true;
    send(notifyMessage(request, entry.serverId), [this, id = request.identifier](quint32 serverId) {
        const auto it = m_entries.find(id);
        if (it != m_entries.end() && it->shown)
            it->serverId = serverId;
    });
}

void DesktopLocalNotifications::remove(const QString& identifier)
{
    const auto it = m_entries.find(identifier);
    if (it == m_entries.end())
        return;
    delete it->pending;
    if (it->shown && it->serverId != 0) {
        QDBusMessage close = QDBusMessage::createMethodCall(QString(DesktopNotifications::serviceName),
                                                            QString(DesktopNotifications::objectPath),
                                                            QString(DesktopNotifications::interfaceName),
                                                            u"CloseNotification"_s);
        close << it->serverId;
        send(close, {});
    }
    m_entries.erase(it);
}

void DesktopLocalNotifications::send(const QDBusMessage& message, std::function<void(quint32)> answered)
{
    if (m_transport) {
        m_transport(message);
        return;
    }
    QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answered = std::move(answered)] {
        watcher->deleteLater();
        QDBusPendingReply<quint32> reply = *watcher;
        if (answered && reply.isValid())
            answered(reply.value());
    });
}

void DesktopLocalNotifications::delivered(QObject* context, std::function<void(QStringList)> done)
{
    QStringList ids;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->shown)
            ids.append(it.key());
    }
    QTimer::singleShot(0, context, [done = std::move(done), ids] { done(ids); });
}

void DesktopLocalNotifications::authorization(QObject* context, std::function<void(NotificationAuthorization)> done)
{
    // The desktop asks no permission for notifications.
    QTimer::singleShot(0, context, [done = std::move(done)] { done(NotificationAuthorization::Authorized); });
}

void FakeLocalNotifications::delivered(QObject* context, std::function<void(QStringList)> done)
{
    ++deliveredQueries;
    QTimer::singleShot(0, context, [done = std::move(done), ids = shown] { done(ids); });
}

void FakeLocalNotifications::authorization(QObject* context, std::function<void(NotificationAuthorization)> done)
{
    ++authorizationQueries;
    QTimer::singleShot(0, context, [done = std::move(done), s = status] { done(s); });
}

} // namespace ztl
