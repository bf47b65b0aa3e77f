#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace ztl::test {

// A session bus of the test's own (no desktop needed), when dbus-daemon is installed.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool installed() const { return !m_daemon.isEmpty(); }
    // Empty when the bus is up.
    QString error() const { return m_error; }
    // A connection of its own under `name`, closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QString m_daemon;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_address;
    QString m_error;
    QStringList m_names;
};

// The notification service as a desktop runs it: records each Notify and CloseNotification.
// Notify answers 41, 42, ... in call order.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    QList<Call> calls;
    QList<uint> closed;

    // Registers the service on `bus`; false when the name or the path is taken.
    bool serveOn(QDBusConnection bus);

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

} // namespace ztl::test
