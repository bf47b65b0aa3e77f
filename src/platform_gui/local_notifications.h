#pragma once

#include "platform_gui/desktop_notifications.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace ztl {
class Clock;
class Preferences;
}

namespace ztl {

// A notification to show after a delay, under an identifier: adding one with the same
// identifier replaces the pending one (and the shown one).
struct LocalNotificationRequest {
    QString identifier;
    QString title;
    QString body;
    bool sound = true;
    int afterSeconds = 0;
};

// Local notifications scheduled by the application itself. Answers come later, through the
// event loop, and are dropped when `context` is gone.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void add(const LocalNotificationRequest& request) = 0;
    // Removes the pending and the shown notification of that identifier.
    virtual void remove(const QString& identifier) = 0;
    // Identifiers of the notifications shown and not yet removed.
    virtual void delivered(QObject* context, std::function<void(QStringList)> done) = 0;
    virtual void authorization(QObject* context, std::function<void(NotificationAuthorization)> done) = 0;
    // Identifiers of the notifications added and not yet shown.
    virtual void pendingIdentifiers(QObject* context, std::function<void(QStringList)> done) = 0;
    // Asks once for alert and sound; `done` gets whether it was granted.
    virtual void requestAuthorization(QObject* context, std::function<void(bool)> done) = 0;
};

// On the desktop: an in-process scheduler keyed by identifier, then org.freedesktop.Notifications
// with the server id of the shown one as replaces_id, closed with CloseNotification. Each request
// keeps its wall-clock due time and its timer wakes at least once a minute to look at the clock
// again: a monotonic timer stands still while the machine sleeps, and the user or NTP may move
// the clock. A click on a shown one brings the application forward. Without a session bus or a notification service nothing shows and nothing is
// reported. The desktop asks no permission: with preferences attached, the answer of the one
// request is kept there (not asked yet until then); without, every question answers authorised.
class DesktopLocalNotifications final : public QObject, public LocalNotifications {
    Q_OBJECT
public:
    explicit DesktopLocalNotifications(QObject* parent = nullptr);
    // On the given bus (a private one in tests) instead of the session bus.
    explicit DesktopLocalNotifications(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopLocalNotifications() override;

    void add(const LocalNotificationRequest& request) override;
    void remove(const QString& identifier) override;
    void delivered(QObject* context, std::function<void(QStringList)> done) override;
    void authorization(QObject* context, std::function<void(NotificationAuthorization)> done) override;
    void pendingIdentifiers(QObject* context, std::function<void(QStringList)> done) override;
    void requestAuthorization(QObject* context, std::function<void(bool)> done) override;

    // Not owned; the system's by default.
    void setClock(const Clock& clock) { m_clock = &clock; }
    // Not owned; keeps the authorisation answer.
    void setPreferences(Preferences* prefs) { m_prefs = prefs; }
    // Shows what is due by the wall clock now and re-arms the rest (after a wake-up, a clock change).
    void recheckClock();

    // The Notify call for a request, replacing the server's notification `replacesId` (0: none).
    static QDBusMessage notifyMessage(const LocalNotificationRequest& request, quint32 replacesId);
    // Tests see the messages instead of a bus; replies then never come.
    void setTransport(std::function<void(const QDBusMessage&)> transport) { m_transport = std::move(transport); }

private:
    void show(const LocalNotificationRequest& request);
    void arm(const QString& identifier);
    void send(const QDBusMessage& message, std::function<void(quint32)> answered);

    struct Entry {
        QTimer* pending = nullptr;
        LocalNotificationRequest request;
        QDateTime due;
        quint32 serverId = 0;
        bool shown = false;
    };
    const Clock* m_clock;
    Preferences* m_prefs = nullptr;
    QHash<QString, Entry> m_entries;
    std::optional<QDBusConnection> m_bus;
    std::function<void(const QDBusMessage&)> m_transport;
    NotificationClicks* m_clicks;
};

// Records what the timer asks for; `shown` and `status` are what the answers report.
class FakeLocalNotifications final : public QObject, public LocalNotifications {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(const LocalNotificationRequest& request) override { added.append(request); pending.insert(request.identifier, request); }
    void remove(const QString& identifier) override
    {
        removed.append(identifier);
        pending.remove(identifier);
        shown.removeAll(identifier);
    }
    void delivered(QObject* context, std::function<void(QStringList)> done) override;
    void authorization(QObject* context, std::function<void(NotificationAuthorization)> done) override;
    void pendingIdentifiers(QObject* context, std::function<void(QStringList)> done) override;
    void requestAuthorization(QObject* context, std::function<void(bool)> done) override;

    QList<LocalNotificationRequest> added;
    QStringList removed;
    QHash<QString, LocalNotificationRequest> pending;
    QStringList shown;
    NotificationAuthorization status = NotificationAuthorization::Authorized;
    int deliveredQueries = 0;
    int authorizationQueries = 0;
    // The answer of a permission request; a granted one makes `status` authorised, a refused
    // one denied.
    bool grants = true;
    int authorizationRequests = 0;
};

} // namespace ztl
