#pragma once

#include "ui/load_phase.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace ztl {

class APIClient;
class AuthStore;

// What the sign-in screen shows.
struct LoginState {
    QString accessType = QStringLiteral("trainer");
    // The two fields as typed.
    QString email;
    QString password;
    LoadPhase phase = LoadPhase::Ready; // Loading while the sign-in request runs
    std::optional<QString> error;
    // A sign-in refused because the address is not verified switches to the pending view.
    bool awaitingVerification = false;
    QString pendingEmail;
    bool resendBusy = false;
    std::optional<QString> resendMessage;
};

// The sign-in screen's flow: signs in through AuthStore (whose success replaces the screen),
// waits for verification and sends the verification e-mail again. The context of its own
// requests; emits `changed` after every change of the state.
class LoginController : public QObject {
    Q_OBJECT

public:
    LoginController(AuthStore& auth, APIClient& api, QObject* parent = nullptr);

    const LoginState& state() const { return m_state; }

    void setEmail(const QString& typed);
    void setPassword(const QString& typed);
    void chooseAccessType(const QString& accessType);

    // The sign-in button's rule; signIn() itself runs whatever it says (the submit key).
    bool canSignIn() const;
    void signIn();
    // Nothing when no address is pending. Going back to the form does not stop it.
    void resendVerification();
    void backToSignIn();

    // Built from the current server address.
    std::optional<QUrl> passwordResetURL() const;
    QString registrationAccountType() const;

signals:
    void changed();

private:
    // The stored sign-in a failed start kept is used: its e-mail as shown, no password typed.
    bool usesStoredSignIn() const;

    AuthStore& m_auth;
    APIClient& m_api;
    LoginState m_state;
    std::optional<QString> m_storedEmail;
};

} // namespace ztl
