/*
 * Runs a separate dbus-daemon for tests and plays the notification service on it. The PrivateBus
 * constructor writes a configuration, starts the daemon and reads the address that connect() then
 * uses. FakeNotificationServer is served on a given connection and records the calls it gets.
 */
#include "support/private_bus.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace ztl::test {

PrivateBus::PrivateBus()
    : m_daemon(QStandardPaths::findExecutable("dbus-daemon")), m_dir(QDir::tempPath() + "/ztl-bus-XXXXXX")
{
    // m_error stays empty here too, so ask installed() before taking an empty error() for a
    // running bus.
    if (m_daemon.isEmpty())
        return;
    QFile config(m_dir.filePath("bus.conf"));
    if (!m_dir.isValid() || !config.open(QIODevice::WriteOnly)) {
        m_error = "no configuration file";
        return;
    }
    // Bus addresses escape like URLs, and "~" too.
    const QByteArray dir = QUrl::toPercentEncoding(m_dir.path(), "/*", "~");
    config.write("<busconfig><type>session</type><listen>unix:dir=" + dir +
                 "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                 "<allow own=\"*\"/></policy></busconfig>");
    config.close();
    m_process.start(m_daemon, {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
    // Waits for a whole address line; a failed start, an exit or 5 s of silence ends the loop.
    while (m_process.waitForStarted(5000) && !m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_process.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
}

PrivateBus::~PrivateBus()
{
    // Qt keeps connections by name for the whole process; one left here would be returned for the
    // same name later.
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_process.terminate();
    m_process.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool FakeNotificationServer::serveOn(QDBusConnection bus)
{
    // The object goes first, so a client that sees the name finds it ready.
    return bus.registerObject("/org/freedesktop/Notifications", this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
           && bus.registerService("org.freedesktop.Notifications");
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout)
{
    calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    // The call is already appended, so the first answer is 40 + 1 = 41; replacesId is recorded but
    // not reused.
    return uint(40 + calls.size());
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closed.append(id);
}

} // namespace ztl::test
