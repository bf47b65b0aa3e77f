/*
 * Shows notifications through the desktop's D-Bus service and reports clicks on them. post()
 * chooses the presentation: banner, sound and list entry while the application is inactive,
 * otherwise what the delegate answers. present() sends the Notify call without waiting, and the id
 * in the reply goes into m_ours, which NotificationClicks consults to tell this program's clicks
 * from those of others. The signal subscriptions are made once, before the first call goes out.
 */
#include "platform_gui/desktop_notifications.h"

#include "platform_gui/app_lifecycle_qt.h"
#include "platform_gui/window_activation.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

NotificationClicks::NotificationClicks(std::function<bool(uint id)> ours, std::function<void(uint id)> clicked,
                                       QObject* parent)
    : QObject(parent), m_ours(std::move(ours)), m_clicked(std::move(clicked))
{
}

void NotificationClicks::listenOn(QDBusConnection bus)
{
    if (m_listening)
        return;
    m_listening = true;
    const QString service(DesktopNotifications::serviceName);
    const QString path(DesktopNotifications::objectPath);
    const QString interface(DesktopNotifications::interfaceName);
    bus.connect(service, path, interface, u"ActivationToken"_s, this, SLOT(onActivationToken(uint, QString)));
    bus.connect(service, path, interface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
}

// Kept for whatever id it names, since ownership is checked only when the action arrives. There is
// room for one token, so a newer one replaces it.
void NotificationClicks::onActivationToken(uint id, const QString& token)
{
    m_tokenFor = id;
    m_token = token;
}

void NotificationClicks::onActionInvoked(uint id, const QString& actionKey)
{
    StartActivation activation;
    // The exchange empties m_token, so a token is used for one action at most. If it was announced
    // for another id it stays stored, and this click goes on with an empty activation.
    if (m_tokenFor == id)
        activation.xdgActivationToken = std::exchange(m_token, QString());
    // The signal goes to every client of the service: other programs' ids are not ours.
    if (actionKey != u"default" || !m_ours(id))
        return;
    bringApplicationForward(activation);
    m_clicked(id);
}

// The lambdas only store `this` here; m_ours, which is constructed after m_clicks, is first read
// when a click arrives.
DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent), m_clicks(new NotificationClicks([this](uint id) { return m_ours.contains(id); },
                                                       [this](uint id) { emit activated(id); }, this))
{
}

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : DesktopNotifications(parent)
{
    m_bus = bus;
}

DesktopNotifications& DesktopNotifications::shared()
{
    static DesktopNotifications* instance = [] {
        auto* centre = new DesktopNotifications;
        // Replies and clicks arrive as events: it must live where the event loop runs.
        if (QCoreApplication* app = QCoreApplication::instance())
            centre->moveToThread(app->thread());
        return centre;
    }();
    return *instance;
}

void DesktopNotifications::requestSettings(std::function<void(NotificationSettings)> done)
{
    // Having `this` as context runs the callback on this object's thread, and not at all if the
    // object is destroyed first.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        if (done)
            done(NotificationSettings{NotificationAuthorization::Authorized});
    });
}

void DesktopNotifications::post(const DesktopNotification& notification)
{
    if (!(m_lifecycle ? *m_lifecycle : appLifecycle()).isActive()) {
        present(notification, PresentationOption::Banner | PresentationOption::Sound | PresentationOption::List);
        return;
    }
    // In front, only the delegate makes a notification visible.
    if (!m_delegate)
        return;
    // The delegate may answer after this object is gone; the guarded pointer is then null and the
    // answer is ignored.
    QPointer<DesktopNotifications> self(this);
    m_delegate->willPresent(notification, [self, notification](PresentationOptions options) {
        if (self)
            self->present(notification, options);
    });
}

// Goes through the text once and writes to a separate string, so the ampersands of the entities it
// adds are not escaped again.
QString DesktopNotifications::escapeMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

QDBusMessage DesktopNotifications::notifyMessage(const DesktopNotification& notification, PresentationOptions options)
{
    QVariantMap hints;
    // For banner and sound (16 + 2 = 18) the hints are the sound name and, with the list bit 8
    // missing, "transient".
    if (options & PresentationOption::Sound)
        hints.insert(u"sound-name"_s, QString(soundName));
    else
        hints.insert(u"suppress-sound"_s, true);
    // Without a list entry the server keeps no copy after the banner.
    if (!(options & PresentationOption::List))
        hints.insert(u"transient"_s, true);
    if (const QString entry = QGuiApplication::desktopFileName(); !entry.isEmpty())
        hints.insert(u"desktop-entry"_s, entry);

    QDBusMessage message =
        QDBusMessage::createMethodCall(QString(serviceName), QString(objectPath), QString(interfaceName), u"Notify"_s);
    // The order and types of these arguments form the D-Bus signature, hence the explicit quint32
    // and qint32. The "default" key among the actions is the one onActionInvoked() compares with.
    message << QGuiApplication::applicationDisplayName() // app_name
            << quint32(0)                                 // replaces_id
            << QString()                                  // app_icon
            << notification.title                         // summary
            << escapeMarkup(notification.body)            // body
            << QStringList{u"default"_s, QString()}       // actions: a click on the notification
            << hints                                      // hints
            << qint32(-1);                                // expire_timeout: the server's default
    return message;
}

void DesktopNotifications::present(const DesktopNotification& notification, PresentationOptions options)
{
    // Sound or badge alone shows nothing, so no call is made and neither delivered() nor dropped()
    // is emitted.
    if (!(options & (PresentationOption::Banner | PresentationOption::List)))
        return;
    const QDBusMessage message = notifyMessage(notification, options);
    // Comes before bus(), so with a transport no connection is opened, and no id is recorded.
    if (m_transport) {
        m_transport(message);
        return;
    }
    QDBusConnection& connection = bus();
    if (!connection.isConnected()) {
        emit dropped();
        return;
    }
    // Subscribed before the call is sent, so a click or closing that follows quickly is not
    // missed.
    if (!m_listening) {
        m_listening = true;
        m_clicks->listenOn(connection);
        connection.connect(QString(serviceName), QString(objectPath), QString(interfaceName),
                           u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint, uint)));
    }
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<quint32> reply = *call;
        if (reply.isError()) {
            emit dropped();
            return;
        }
        // The service chooses the id, so only from this reply on can a click be recognised as
        // ours.
        m_ours.insert(reply.value());
        emit delivered(reply.value());
    });
}

QDBusConnection& DesktopNotifications::bus()
{
    // The first choice is kept: a bus given to the constructor is used as it is, otherwise the
    // session bus is opened at the first need.
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

// Reaches this object for other programs' notifications as well, where the removal does nothing.
// Forgetting closed ids keeps the set small and stops a reused id from passing as ours.
void DesktopNotifications::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    m_ours.remove(id);
}

} // namespace ztl
