/*
 * Takes each notification from waiting to shown, in one entry per identifier: add() stores the
 * request with a wall-clock due time, arm() runs a timer towards it, and show() sends the Notify
 * message when it is due. send() is the way out to D-Bus, and its reply brings the server's id,
 * with which a later show() replaces the notification and remove() closes it. Queries read the
 * entries at the call and answer through a zero-delay timer, so a callback does not run inside the
 * call. The fake's queries answer the same way from its public fields.
 */
#include "platform_gui/local_notifications.h"

#include "platform/clock.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// A timer sleeps at most this long before it looks at the wall clock again.
constexpr qint64 kRecheckMs = 60'000;

} // namespace

// The first lambda searches m_entries at the moment it is asked, so ids that arrive in later
// replies count too.
DesktopLocalNotifications::DesktopLocalNotifications(QObject* parent)
    : QObject(parent), m_clock(&Clock::system()), m_clicks(new NotificationClicks(
                                                       [this](uint id) {
                                                           return std::any_of(m_entries.cbegin(), m_entries.cend(), [id](const Entry& entry) {
                                                               return entry.shown && entry.serverId == id;
                                                           });
                                                       },
                                                       [](uint) {}, this))
{
}

DesktopLocalNotifications::DesktopLocalNotifications(const QDBusConnection& bus, QObject* parent)
    : DesktopLocalNotifications(parent)
{
    m_bus = bus;
}

DesktopLocalNotifications::~DesktopLocalNotifications() = default;

QDBusMessage DesktopLocalNotifications::notifyMessage(const LocalNotificationRequest& request, quint32 replacesId)
{
    PresentationOptions options = PresentationOption::Banner | PresentationOption::List;
    if (request.sound)
        options |= PresentationOption::Sound;
    QDBusMessage message = DesktopNotifications::notifyMessage({request.title, request.body}, options);
    // Argument 1 of Notify is replaces_id, a D-Bus UINT32, so the variant has to hold a quint32.
    // arguments() returns a copy, which is why the list is set back.
    QList<QVariant> args = message.arguments();
    args[1] = QVariant::fromValue(replacesId);
    message.setArguments(args);
    return message;
}

void DesktopLocalNotifications::add(const LocalNotificationRequest& request)
{
    // An existing entry is reused with its shown flag and serverId, so the next show() replaces
    // the old notification instead of adding a second one. Until then the identifier is reported
    // both as delivered and as pending.
    Entry& entry = m_entries[request.identifier];
    entry.request = request;
    // A negative delay counts as 0. It still goes through the timer, so nothing is shown inside
    // add().
    entry.due = m_clock->now().addSecs(std::max(0, request.afterSeconds));
    arm(request.identifier);
}

void DesktopLocalNotifications::arm(const QString& identifier)
{
    Entry& entry = m_entries[identifier];
    if (!entry.pending) {
        entry.pending = new QTimer(this);
        entry.pending->setSingleShot(true);
        entry.pending->setTimerType(Qt::PreciseTimer);
        connect(entry.pending, &QTimer::timeout, this, [this, identifier] {
            const auto it = m_entries.constFind(identifier);
            if (it == m_entries.cend())
                return;
            if (m_clock->now() >= it->due)
                show(it->request);
            else
                arm(identifier);
        });
    }
    // With 90 s left the timer runs for 60 s, finds the entry not due and is armed again for the
    // remaining 30 s. An overdue entry gives a negative difference, raised to 0 so that it fires
    // at the next turn of the event loop.
    const qint64 left = m_clock->now().msecsTo(entry.due);
    entry.pending->start(int(std::clamp<qint64>(left, 0, kRecheckMs)));
}

void DesktopLocalNotifications::recheckClock()
{
    const QDateTime now = m_clock->now();
    // Collected first and handled after the loop, because show() and arm() reach into m_entries
    // through operator[] while the iterators would still be in use.
    QList<LocalNotificationRequest> due;
    QStringList later;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!it->pending)
            continue;
        if (now >= it->due)
            due.append(it->request);
        else
            later.append(it.key());
    }
    for (const LocalNotificationRequest& request : due)
        show(request);
    for (const QString& id : later)
        arm(id);
}

void DesktopLocalNotifications::show(const LocalNotificationRequest& request)
{
    Entry& entry = m_entries[request.identifier];
    // show() can run inside this timer's own timeout handler, so the timer is deleted later, not
    // at once. A null pending marks the entry as no longer waiting.
    if (entry.pending) {
        entry.pending->stop();
        entry.pending->deleteLater();
        entry.pending = nullptr;
    }
    // Set before the message leaves: it says that the notification came due, not that a server
    // confirmed it.
    entry.shown = true;
    send(notifyMessage(request, entry.serverId), [this, id = request.identifier](quint32 serverId) {
        // The entry may be gone by the time the reply comes, so it is looked up again by
        // identifier.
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
    // Deleting the timer also stops it; a null one is fine for an entry that is not waiting.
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
    // Comes before the call, so that listening starts ahead of a click on the new notification.
    m_clicks->listenOn(bus);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answered = std::move(answered)] {
        watcher->deleteLater();
        // An error reply, or one that carries no quint32, is not valid and leaves the stored id as
        // it was.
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
    NotificationAuthorization status = NotificationAuthorization::Authorized;
    if (m_prefs) {
        // The stored number is cast only when it lies between 0 and Ephemeral; -1, for example,
        // reads as NotDetermined.
        const qint64 stored = m_prefs->get(prefs::notificationAuthorization);
        status = stored >= 0 && stored <= int(NotificationAuthorization::Ephemeral) ? NotificationAuthorization(stored)
                                                                                     : NotificationAuthorization::NotDetermined;
    }
    QTimer::singleShot(0, context, [done = std::move(done), status] { done(status); });
}

void DesktopLocalNotifications::pendingIdentifiers(QObject* context, std::function<void(QStringList)> done)
{
    QStringList ids;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->pending)
            ids.append(it.key());
    }
    QTimer::singleShot(0, context, [done = std::move(done), ids] { done(ids); });
}

void DesktopLocalNotifications::requestAuthorization(QObject* context, std::function<void(bool)> done)
{
    // Nothing to ask the user on the desktop: the request grants, and the answer is kept.
    if (m_prefs)
        m_prefs->set(prefs::notificationAuthorization, qint64(NotificationAuthorization::Authorized));
    QTimer::singleShot(0, context, [done = std::move(done)] { done(true); });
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

namespace ztl {

void FakeLocalNotifications::pendingIdentifiers(QObject* context, std::function<void(QStringList)> done)
{
    QTimer::singleShot(0, context, [done = std::move(done), ids = pending.keys()] { done(ids); });
}

// The status changes before the answer runs, so a query made from `done` already sees it. The
// answer itself is captured here: changing `grants` afterwards does not alter one on its way.
void FakeLocalNotifications::requestAuthorization(QObject* context, std::function<void(bool)> done)
{
    ++authorizationRequests;
    status = grants ? NotificationAuthorization::Authorized : NotificationAuthorization::Denied;
    QTimer::singleShot(0, context, [done = std::move(done), granted = grants] { done(granted); });
}

} // namespace ztl
