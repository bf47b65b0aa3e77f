/*
 * Carries a device token from the platform to the web service and reports progress on the way. The
 * launch wiring asks for the notification settings; an allowed status leads to platform
 * registration, whose outcome arrives by signal and is written to the preferences. The upload is a
 * separate step that reads the token back from there, so it can start later than the registration.
 * Diagnostics move themselves to the registrar's thread before a request starts.
 */
#include "app/push_registrar.h"

#include "app/push_operations.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "platform/push_platform.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// A QObject belongs to the thread that creates it, and the first use may happen on another thread
// than the main one. Moving the object lets its queued calls run in the main event loop. Without
// an application object it stays where it was created.
template <typename T>
T* onMainThread(T* object)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        object->moveToThread(app->thread());
    return object;
}

// Completes later from the event loop, like every web operation, and only while `context` lives.
void finishLater(QObject* context, const PushRegistrar::Done& done, std::optional<APIError> outcome)
{
    if (!done)
        return;
    QTimer::singleShot(0, context, [done, outcome = std::move(outcome)] { done(outcome); });
}

} // namespace

PushRegistrar& PushRegistrar::shared()
{
    // The static is initialised once even when first calls coincide. The object is not deleted, so
    // no destructor runs while the process shuts down.
    static PushRegistrar* instance = onMainThread(new PushRegistrar);
    return *instance;
}

QString PushRegistrar::hexToken(const QByteArray& deviceToken)
{
    // A token of 32 bytes becomes 64 characters, and 64 is then the length that didRegister
    // reports.
    return QString::fromLatin1(deviceToken.toHex());
}

void PushRegistrar::didRegister(const QByteArray& deviceToken)
{
    const QString token = hexToken(deviceToken);
    Preferences& prefs = Preferences::shared();
    // Stored before the broadcast, so that a listener starting the upload at once finds the token.
    prefs.set(prefs::pendingPushToken, token);
    prefs.remove(prefs::pushLastError);
    sendDiagnostic(u"registered token_len="_s + QString::number(token.size()));
    Broadcasts::shared().post(broadcast::pushTokenReady);
}

void PushRegistrar::didFailToRegister(const QString& errorDescription)
{
    Preferences::shared().set(prefs::pushLastError, errorDescription);
    sendDiagnostic(u"FAILED | "_s + errorDescription);
}

void PushRegistrar::handleNotificationSettings(const NotificationSettings& settings)
{
    const auto status = settings.authorizationStatus;
    // Reported before the status is checked, so a denied or undecided status reaches the diagnosis
    // too.
    sendDiagnostic(u"state="_s + QString::number(int(status)));
    if (status != NotificationAuthorization::Authorized && status != NotificationAuthorization::Provisional)
        return;
    QMetaObject::invokeMethod(
        this, [] { PushPlatform::shared().registerForRemoteNotifications(); }, Qt::QueuedConnection);
}

void PushRegistrar::uploadPendingToken(APIClient& api, QObject* context, Done done)
{
    QObject* requestContext = context ? context : this;
    const QString token = Preferences::shared().get(prefs::pendingPushToken);
    // Having nothing to send counts as success: the completion gets an empty outcome, later, as
    // after a request.
    if (token.isEmpty()) {
        finishLater(requestContext, done, std::nullopt);
        return;
    }
    // The completion runs only while the context lives, so holding it raw is safe.
    push::pushRegister(api, token, requestContext, [this, token, requestContext, done](Result<PushReply> reply) {
        if (!reply) {
            if (done)
                done(reply.error());
            return;
        }
        // If token A is being sent and B is stored meanwhile, the comparison fails and B stays
        // pending.
        Preferences& prefs = Preferences::shared();
        // A token delivered during the upload is newer: it stays for its own upload.
        if (prefs.get(prefs::pendingPushToken) == token)
            prefs.remove(prefs::pendingPushToken);
        // The completion is handed on to this second request, so after a successful upload the
        // caller hears back only when the diagnostic ends, and receives the diagnostic's outcome.
        sendDiagnostic(u"token_sent ok"_s, requestContext, done);
    });
}

void PushRegistrar::sendDiagnostic(const QString& text, QObject* context, Done done)
{
    if (QThread::currentThread() != thread()) {
        QPointer<QObject> guard(context);
        // A null guard can mean that no context was given or that it has been destroyed, and this
        // flag tells the two apart. A destroyed context drops the report; a missing one lets the
        // registrar stand in.
        const bool hadContext = context != nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, text, guard, hadContext, done] {
                if (hadContext && !guard)
                    return;
                sendDiagnostic(text, guard.data(), done);
            },
            Qt::QueuedConnection);
        return;
    }
    QObject* requestContext = context ? context : this;
    if (!APIClient::hasShared()) {
        finishLater(requestContext, done, APIError::network(u"no web service client installed"_s));
        return;
    }
    push::pushDiag(APIClient::shared(), text, requestContext, [done](Result<PushReply> reply) {
        if (done)
            done(reply ? std::nullopt : std::optional<APIError>(reply.error()));
    });
}

PushCenterDelegate& PushCenterDelegate::shared()
{
    static PushCenterDelegate* instance = onMainThread(new PushCenterDelegate);
    return *instance;
}

void PushCenterDelegate::willPresent(const DesktopNotification& notification,
                                     std::function<void(PresentationOptions)> done)
{
    Q_UNUSED(notification);
    if (!done)
        return;
    QTimer::singleShot(0, this, [done = std::move(done)] { done(foregroundOptions); });
}

void configurePushLaunchServices()
{
    static bool configured = false;
    if (configured)
        return;
    configured = true;

    PushRegistrar& registrar = PushRegistrar::shared();
    DesktopNotifications& centre = DesktopNotifications::shared();
    centre.setDelegate(&PushCenterDelegate::shared());
    PushPlatform& platform = PushPlatform::shared();
    QObject::connect(&platform, &PushPlatform::registered, &registrar, &PushRegistrar::didRegister);
    QObject::connect(&platform, &PushPlatform::registrationFailed, &registrar, &PushRegistrar::didFailToRegister);
    // Requested last: the answer can lead to a registration, and by then the delegate and both
    // outcome signals are connected.
    centre.requestSettings([](NotificationSettings settings) {
        PushRegistrar::shared().handleNotificationSettings(settings);
    });
}

} // namespace ztl
