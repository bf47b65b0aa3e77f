#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

namespace ztl {

// The platform's remote-push service: the application asks to be registered, and the outcome
// arrives later as a device token or as an error description.
class PushPlatform : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether a remote-push service exists on this desktop.
    virtual bool remotePushAvailable() const = 0;
    // Asks for a device token; answers with `registered` or `registrationFailed`, later.
    virtual void registerForRemoteNotifications() = 0;

    // The installed instance, else the Linux one (created on first use, on the main thread's
    // side). The installed object must outlive every user; nullptr uninstalls it.
    static PushPlatform& shared();
    static void setShared(PushPlatform* platform);

signals:
    void registered(const QByteArray& deviceToken);
    void registrationFailed(const QString& description);
};

// A Linux desktop has no remote-push service: every registration fails, no token ever comes.
class LinuxPushPlatform final : public PushPlatform {
    Q_OBJECT
public:
    using PushPlatform::PushPlatform;

    // The error description a registration reports.
    static QString unavailableDescription();

    bool remotePushAvailable() const override { return false; }
    void registerForRemoteNotifications() override;
};

// Driven by hand, for tests: counts the registration requests and delivers what it is told to.
class FakePushPlatform final : public PushPlatform {
    Q_OBJECT
public:
    using PushPlatform::PushPlatform;

    bool remotePushAvailable() const override { return true; }
    void registerForRemoteNotifications() override
    {
        ++m_requests;
        m_requestThread = QThread::currentThread();
    }

    int registrationRequests() const { return m_requests; }
    // The thread the last request came from.
    QThread* requestThread() const { return m_requestThread; }
    void deliverToken(const QByteArray& token) { emit registered(token); }
    void deliverFailure(const QString& description) { emit registrationFailed(description); }

private:
    int m_requests = 0;
    QThread* m_requestThread = nullptr;
};

} // namespace ztl
