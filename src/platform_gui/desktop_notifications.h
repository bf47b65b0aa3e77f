#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFlags>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace ztl {

class AppLifecycle;

// Clicks on notifications, as the notification service reports them to every client of the
// bus: the "default" action of a notification `ours` accepts brings the application forward,
// with the activation token the service sends just before (a Wayland compositor lets a window
// come forward only with one), then `clicked` runs.
class NotificationClicks : public QObject {
    Q_OBJECT
public:
    NotificationClicks(std::function<bool(uint id)> ours, std::function<void(uint id)> clicked, QObject* parent);
    // Listens on `bus` from now on; a second call changes nothing.
    void listenOn(QDBusConnection bus);

private slots:
    void onActivationToken(uint id, const QString& token);
    void onActionInvoked(uint id, const QString& actionKey);

private:
    std::function<bool(uint)> m_ours;
    std::function<void(uint)> m_clicked;
    bool m_listening = false;
    uint m_tokenFor = 0;
    QString m_token;
};

// One notification the application shows on the desktop. Both texts are plain text.
struct DesktopNotification {
    QString title;
    QString body;
};

// How a notification is presented, with the bit values of the original notification centre
// (banner 16 + sound 2 = 18).
enum class PresentationOption : unsigned {
    Badge = 1,
    Sound = 2,
    List = 8,
    Banner = 16,
};
Q_DECLARE_FLAGS(PresentationOptions, PresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PresentationOptions)

// Authorisation of notifications, numbered as the push diagnostics send it.
enum class NotificationAuthorization {
    NotDetermined = 0,
    Denied = 1,
    Authorized = 2,
    Provisional = 3,
    Ephemeral = 4,
};

struct NotificationSettings {
    NotificationAuthorization authorizationStatus = NotificationAuthorization::NotDetermined;
};

// Decides how a notification posted while the application is in front is presented. Answers
// through `done`, once.
class NotificationCenterDelegate {
public:
    virtual ~NotificationCenterDelegate() = default;
    virtual void willPresent(const DesktopNotification& notification,
                             std::function<void(PresentationOptions)> done) = 0;
};

// The desktop's notification centre: org.freedesktop.Notifications on the session bus. While
// the application is in front the installed delegate decides the presentation (nothing is shown
// without one); otherwise banner, sound and list entry. Without a session bus or a notification
// service a notification is dropped silently. Clicking a notification brings the application to
// the front.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView serviceName{"org.freedesktop.Notifications"};
    static constexpr QLatin1StringView objectPath{"/org/freedesktop/Notifications"};
    static constexpr QLatin1StringView interfaceName{"org.freedesktop.Notifications"};
    // The freedesktop sound theme's name for an incoming message.
    static constexpr QLatin1StringView soundName{"message-new-instant"};

    // On the session bus, connected at the first notification.
    explicit DesktopNotifications(QObject* parent = nullptr);
    // On the given bus (a private one in tests).
    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    // Created on first use on the main thread's side; lives for the process.
    static DesktopNotifications& shared();

    // Whether the application is in front; not owned, nullptr is the desktop's (appLifecycle()).
    void setLifecycle(AppLifecycle* lifecycle) { m_lifecycle = lifecycle; }

    // Not owned; nullptr removes it.
    void setDelegate(NotificationCenterDelegate* delegate) { m_delegate = delegate; }
    NotificationCenterDelegate* delegate() const { return m_delegate; }

    // The desktop has no permission model for notifications: always authorised. Answers on the
    // receiver's thread, later.
    void requestSettings(std::function<void(NotificationSettings)> done);

    // Shows the notification as the presentation rules above say. Main thread.
    void post(const DesktopNotification& notification);

    // The Notify call for a notification with these options. The body is escaped, since
    // servers read it as markup; the summary is plain text by the protocol.
    static QDBusMessage notifyMessage(const DesktopNotification& notification, PresentationOptions options);
    // "&", "<" and ">" as entities, nothing else changed.
    static QString escapeMarkup(const QString& text);

    // Tests see the messages instead of a bus; an empty function restores the bus.
    void setTransport(std::function<void(const QDBusMessage&)> transport) { m_transport = std::move(transport); }

signals:
    // The service answered Notify with this id.
    void delivered(quint32 id);
    // No bus, no service, or the service refused the call.
    void dropped();
    // The user clicked one of our notifications (after the application was brought forward).
    void activated(quint32 id);

private slots:
    void onNotificationClosed(uint id, uint reason);

private:
    void present(const DesktopNotification& notification, PresentationOptions options);
    QDBusConnection& bus();

    std::optional<QDBusConnection> m_bus;
    bool m_listening = false;
    NotificationClicks* m_clicks;
    NotificationCenterDelegate* m_delegate = nullptr;
    AppLifecycle* m_lifecycle = nullptr;
    std::function<void(const QDBusMessage&)> m_transport;
    QSet<quint32> m_ours;
};

} // namespace ztl
