#pragma once

#include "api/api_client.h"
#include "platform_gui/desktop_notifications.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ztl {

// Registers for remote notifications once notifications are allowed, keeps the device token
// under `pendingPushToken` until the web service has it (push_register), and reports every step
// to the web service (push_diag). On Linux the platform never delivers a token (see
// LinuxPushPlatform); the registration then only leaves its failure for diagnosis.
class PushRegistrar : public QObject {
    Q_OBJECT
public:
    // Empty on success.
    using Done = std::function<void(std::optional<APIError>)>;

    // Created on first use on the main thread's side; lives for the process.
    static PushRegistrar& shared();

    // Each byte as two lower-case hexadecimal digits, no separator.
    static QString hexToken(const QByteArray& deviceToken);

    // Stores the token as the pending one, clears `pushLastError`, reports the token's length and
    // posts "ztlPushTokenReady".
    void didRegister(const QByteArray& deviceToken);
    // Keeps the description under `pushLastError` and reports it.
    void didFailToRegister(const QString& errorDescription);
    // Reports the authorisation and, when authorised or provisional, asks the platform
    // (PushPlatform::shared()) to register, on the main thread. Any thread.
    void handleNotificationSettings(const NotificationSettings& settings);

    // Sends the pending token, if any, with `api`; removes it on success (unless a newer token
    // replaced it meanwhile) and reports "token_sent ok". A failure keeps it pending. The
    // request ends with `context` (the registrar when none is given).
    void uploadPendingToken(APIClient& api, QObject* context = nullptr, Done done = {});
    // Posts push_diag with the text as both `state` and `error` through APIClient::shared(),
    // from the main thread. Nobody retries a failure.
    void sendDiagnostic(const QString& text, QObject* context = nullptr, Done done = {});

private:
    PushRegistrar() = default;
};

// The notification centre's delegate: a notification arriving while the application is in front
// shows as a banner with sound (no badge, no list entry), whatever it is.
class PushCenterDelegate final : public QObject, public NotificationCenterDelegate {
    Q_OBJECT
public:
    static constexpr PresentationOptions foregroundOptions{PresentationOption::Banner, PresentationOption::Sound};

    // Created on first use on the main thread's side; lives for the process.
    static PushCenterDelegate& shared();

    // Answers later, once.
    void willPresent(const DesktopNotification& notification, std::function<void(PresentationOptions)> done) override;

private:
    PushCenterDelegate() = default;
};

// The launch wiring: makes sure the registrar exists, installs PushCenterDelegate::shared() as
// the delegate of DesktopNotifications::shared(), forwards the outcome of PushPlatform::shared()
// to the registrar and hands the notification settings to handleNotificationSettings. Runs once
// per process; a later call does nothing.
void configurePushLaunchServices();

} // namespace ztl
