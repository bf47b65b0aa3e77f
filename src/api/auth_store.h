#pragma once

#include "api/api_client.h"
#include "api/stored_credentials.h"
#include "models/account.h"

#include <QObject>

#include <functional>
#include <optional>

namespace ztl {

class SecretStore;

// The sign-in state of the application: whether a session exists, the signed-in user and
// profile, whether the account may switch to personal mode and whether it is on. Signs in,
// restores the session at start, renews an expired session for the client, switches personal
// mode and signs out. This edition accepts trainer accounts only.
class AuthStore : public QObject, public SessionRenewer {
    Q_OBJECT
public:
    enum class State { Loading, LoggedOut, LoggedIn };
    Q_ENUM(State)

    // Empty on success.
    using Done = std::function<void(std::optional<APIError>)>;

    // Registers itself with the client for relogin.
    AuthStore(APIClient& api, Preferences& prefs, SecretStore& secrets, QObject* parent = nullptr);

    State state() const { return m_state; }
    const std::optional<User>& user() const { return m_user; }
    const std::optional<FlexMap>& profile() const { return m_profile; }
    bool canPersonal() const { return m_canPersonal; }
    bool personalMode() const { return m_personalMode; }
    APIClient& api() const { return m_api; }

    // At start: signed in when the stored credentials still give a trainer's session.
    void restore();
    // Why the start ended signed out with the stored sign-in kept (the service unreachable or
    // failing); none otherwise, and none again after a sign-in or sign-out.
    const std::optional<APIError>& restoreFailure() const { return m_restoreFailure; }
    // The e-mail of the stored sign-in that start could not use; kept while restoreFailure() is.
    const std::optional<QString>& restoreEmail() const { return m_restoreEmail; }
    // Interactive sign-in; refuses accounts that are not trainers, storing nothing for them.
    void login(const QString& email, const QString& password, const QString& accessType, QObject* context, Done done);
    // The same with the stored sign-in of this server (its password never leaves this store);
    // `unauthorized` when there is none.
    void loginWithStored(QObject* context, Done done);
    // Always ends signed out, whatever the web service answers.
    void logout();
    // The client is about to go to another server: the session with this one ends (signed in,
    // with a sign-out sent to it) and its stored sign-in is forgotten, so that its password
    // never reaches the other. Nothing when `baseURL` is on the same server.
    void leaveServerFor(const QString& baseURL);
    // Switches personal mode; the web service's reply decides the role that follows.
    void setPersonalMode(bool on, QObject* context, Done done);
    // The profile a save sent back takes the place of the session's.
    void replaceProfile(FlexMap profile);

    void relogin(std::function<void(bool)> done) override;
    quint64 completedRelogins() const override { return m_completedRelogins; }

    bool isSolo() const;
    bool isClientSide() const;
    bool isAdmin() const;
    std::optional<qint64> profileID() const;
    bool audioRestEnabled() const;
    QString displayName() const;
    QString roleSubtitle() const;

    static QString trainerOnlyText();

signals:
    void stateChanged(ztl::AuthStore::State state);
    // The user, profile or personal-mode fields changed.
    void sessionChanged();
    // The account's session is over: a sign-out, a server change that signs out, a relogin that
    // ended a signed-in session, a start whose stored sign-in was forgotten. Emitted once the
    // state is LoggedOut; what the account left on this computer is to be forgotten then.
    void sessionEnded();

private:
    using LoginDone = std::function<void(Result<AuthResponse>)>;

    void authLogin(const QString& email, const QString& password, const QString& accessType, LoginDone done);
    std::optional<APIError> finishLogin(const AuthResponse& reply, const StoredCredentials& credentials);
    // auth_me, the one place it is sent from.
    void askMe(std::function<void(Result<AuthResponse>)> done);
    void apply(const AuthResponse& reply);
    void performRelogin(std::function<void(bool)> done);
    // The last relogin's failure becomes the start's, with the e-mail it was for.
    void keepRestoreFailure();
    void reloginWithStored();
    void resetToLoggedOut();
    void setState(State state);
    void afterLogin(Done done);
    // The local half of a sign-out.
    void endSession();
    void forgetStoredSignIn();
    // Stored credentials typed for another server are forgotten, never sent: none then.
    std::optional<StoredCredentials> forThisServer(std::optional<StoredCredentials> stored);

    bool hasRole(std::initializer_list<const char16_t*> roles) const;

    APIClient& m_api;
    Preferences& m_prefs;
    SecretStore& m_secrets;

    State m_state = State::Loading;
    std::optional<User> m_user;
    std::optional<FlexMap> m_profile;
    bool m_canPersonal = false;
    bool m_personalMode = false;

    // The sign-in request in flight. Its e-mail and password are kept only while it runs.
    struct LoginFlight {
        QString email;
        QString password;
        QList<LoginDone> waiters;
    };
    std::optional<LoginFlight> m_loginFlight;
    // Sign-outs so far: a relogin that started before one is dropped.
    quint64 m_logoutCount = 0;
    // The stored sign-in was forgotten since the last signed-out state: that state ends a session.
    bool m_storedSignInForgotten = false;
    // Everyone waiting for the relogin in flight; empty when none runs.
    QList<std::function<void(bool)>> m_reloginWaiters;
    quint64 m_completedRelogins = 0;
    // The last relogin's failure that kept the stored sign-in, and that sign-in's e-mail.
    std::optional<std::pair<APIError, QString>> m_reloginFailure;
    std::optional<APIError> m_restoreFailure;
    std::optional<QString> m_restoreEmail;
};

} // namespace ztl
