/*
 * Keeps a trainer's session from start to sign-out. Typed sign-ins, stored ones and the renewal of
 * an expired session all go through authLogin(), which has at most one request in flight;
 * finishLogin() then takes over the reply, while apply() does so for auth_me. setState() decides
 * which signals go out, so the session fields are filled or cleared before it is called. Restore
 * and relogin remember m_logoutCount when they begin and drop their result if a sign-out has
 * raised it since.
 */
#include "api/auth_store.h"

#include "core/interface_language.h"
#include "core/text.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The role must match exactly, in capitals; a missing user or a user without a role is no trainer.
bool isTrainerRole(const std::optional<User>& user)
{
    return user && user->role && (*user->role == u"ADMIN" || *user->role == u"SUPERADMIN");
}

// A trainer in personal mode is answered with the role of a solo user: still the trainer's own
// session, to be accepted like any other trainer's.
bool isTrainerSession(const AuthResponse& reply)
{
    // Both flags must be present and true. A SOLO user with personalMode and canPersonal passes; a
    // SOLO user whose reply leaves canPersonal out is refused, because an absent flag counts as
    // false.
    const bool ownPersonalSession = reply.personalMode.value_or(false) && reply.canPersonal.value_or(false);
    return isTrainerRole(reply.user) || (reply.user && ownPersonalSession);
}

// Runs `done` only while `context` lives.
AuthStore::Done guarded(QObject* context, AuthStore::Done done)
{
    // The QPointer turns null when `context` is destroyed, so a late reply finds nobody to tell. A
    // null `context` therefore means that `done` is not run at all; an empty `done` is allowed.
    QPointer<QObject> guard(context);
    return [guard, done = std::move(done)](std::optional<APIError> error) {
        if (guard && done)
            done(std::move(error));
    };
}

} // namespace

AuthStore::AuthStore(APIClient& api, Preferences& prefs, SecretStore& secrets, QObject* parent)
    : QObject(parent), m_api(api), m_prefs(prefs), m_secrets(secrets)
{
    m_api.setSessionRenewer(this, this);
}

QString AuthStore::trainerOnlyText()
{
    return u"Zentrel Zizazaze pentru Mac este doar pentru conturile de antrenor. Folosește aplicația Zentrel de pe telefon pentru contul tău."_s;
}

void AuthStore::setState(State state)
{
    // The reasons for a failed start no longer apply once signed in; they go before the signal, so
    // that a listener does not read old ones.
    if (state == State::LoggedIn) {
        m_restoreFailure.reset();
        m_restoreEmail.reset();
    }
    // Signed out from a session, or with the stored sign-in forgotten (a start's included).
    const bool ended =
        state == State::LoggedOut && (m_state == State::LoggedIn || std::exchange(m_storedSignInForgotten, false));
    // stateChanged needs a real change, but sessionEnded does not: a sign-out made while already
    // LoggedOut forgets the stored sign-in, so it emits sessionEnded alone.
    if (state != m_state) {
        m_state = state;
        emit stateChanged(state);
    }
    if (ended)
        emit sessionEnded();
}

// Restore

void AuthStore::restore()
{
    // Both the keyring read and auth_me finish later. If the count was 0 here and a sign-out makes
    // it 1 before either answers, the callback returns without touching the state.
    const quint64 generation = m_logoutCount;
    StoredCredentials::load(m_secrets, this, [this, generation](std::optional<StoredCredentials> credentials) {
        if (generation != m_logoutCount)
            return; // signed out meanwhile (another server)
        if (!forThisServer(std::move(credentials))) {
            // The keyring did not answer: the sign-in says why it asks for the password.
            if (m_secrets.lastReadUnanswered())
                m_restoreFailure = APIError::server(localized(u"Portofelul de chei nu a răspuns. Intră în cont cu parola."_s));
            return setState(State::LoggedOut);
        }
        // Only their presence counts here; the password is dropped at once.
        askMe([this, generation](Result<AuthResponse> reply) {
            if (generation != m_logoutCount)
                return;
            if (!reply) {
                // A failed auth_me, whether refused or unreachable, leads to one attempt with the
                // stored password. The failure is kept before setState(), so that a listener to
                // the state can already read why.
                relogin([this](bool renewed) {
                    if (!renewed)
                        keepRestoreFailure();
                    setState(renewed ? State::LoggedIn : State::LoggedOut);
                });
                return;
            }
            if (isTrainerSession(*reply)) {
                apply(*reply);
                setState(State::LoggedIn);
            } else {
                // A valid session that is not a trainer's is ended on the service too, and its
                // credentials are forgotten, so the next start does not try them again.
                logout();
            }
        });
    });
}

void AuthStore::keepRestoreFailure()
{
    // With no failure recorded, whatever the start has kept so far stays in place.
    if (!m_reloginFailure)
        return;
    m_restoreFailure = m_reloginFailure->first;
    m_restoreEmail = m_reloginFailure->second;
}

// Sign-in

void AuthStore::loginWithStored(QObject* context, Done done)
{
    StoredCredentials::load(m_secrets, context, [this, context, done = std::move(done)](std::optional<StoredCredentials> stored) {
        stored = forThisServer(std::move(stored));
        if (!stored)
            return done(APIError::unauthorized());
        // Goes through login() like typed credentials, so the trainer check, the guard on
        // `context` and the handling of personal mode apply here too.
        login(stored->email, stored->password, stored->accessType, context, done);
    });
}

// Sends a sign-in, or queues behind the one in flight. A caller with the same e-mail and password
// shares its reply. A caller with others waits for it and, after a success, calls authLogin()
// again: if B and C wait for A, B's call starts the next request and C's queues behind that.
void AuthStore::authLogin(const QString& email, const QString& password, const QString& accessType, LoginDone done)
{
    if (m_loginFlight) {
        const bool same = m_loginFlight->email == email && m_loginFlight->password == password;
        QPointer<AuthStore> self(this);
        m_loginFlight->waiters.append(
            [self, same, email, password, accessType, done = std::move(done)](Result<AuthResponse> reply) mutable {
                if (!reply || same || !self)
                    return done(std::move(reply));
                // Someone else's sign-in finished: ours still has to be sent.
                self->authLogin(email, password, accessType, std::move(done));
            });
        return;
    }
    m_loginFlight = LoginFlight{email, password, {std::move(done)}};
    const QJsonObject body{{u"email"_s, email}, {u"password"_s, password}, {u"access_type"_s, accessType}};
    m_api.post<AuthResponse>(u"auth_login"_s, body, this, [this](Result<AuthResponse> reply) {
        // The flight is moved out and cleared before the waiters run, since one of them may call
        // authLogin() again. It would otherwise queue behind a finished request and change the
        // list being walked. Waiters run in the order they joined, the sender of the request
        // first.
        LoginFlight flight = std::move(*m_loginFlight);
        m_loginFlight.reset();
        for (LoginDone& waiter : flight.waiters)
            waiter(reply);
    });
}

// Makes a successful reply the current session and returns an error, with nothing changed or
// stored, when the reply has no user. Both login() and the relogin end here.
std::optional<APIError> AuthStore::finishLogin(const AuthResponse& reply, const StoredCredentials& credentials)
{
    if (!reply.user)
        return APIError::server(QString::fromUtf16(errorText::invalidServerReply));
    m_user = reply.user;
    m_profile = reply.profile;
    m_canPersonal = reply.canPersonal.value_or(false);
    m_personalMode = reply.personalMode.value_or(false);
    // A new session starts with its own token: a reply without one clears the old token, whereas
    // apply() keeps it.
    m_api.setCsrfToken(reply.csrfToken.value_or(QString()));
    StoredCredentials::save(m_secrets, credentials);
    // Emitted after all fields are set and before the state changes, so listeners to either signal
    // read the new user.
    emit sessionChanged();
    setState(State::LoggedIn);
    return std::nullopt;
}

void AuthStore::login(const QString& email, const QString& password, const QString& accessType, QObject* context,
                      Done done)
{
    // The guard covers only the answer to the caller. If `context` is gone by then, the sign-in is
    // still completed and stored.
    Done finish = guarded(context, std::move(done));
    // Kept with the server the password goes to now.
    const QString server = m_api.baseURL();
    authLogin(email, password, accessType,
              [this, email, password, accessType, server, finish](Result<AuthResponse> reply) mutable {
                  if (!reply)
                      return finish(reply.error());
                  // The sign-in itself carries the stored personal mode, so a trainer may be
                  // answered as a solo user here too.
                  if (!isTrainerSession(*reply))
                      return finish(APIError::server(trainerOnlyText()));
                  if (auto error = finishLogin(*reply, {email, password, accessType, server}))
                      return finish(error);
                  afterLogin(std::move(finish));
              });
}

// A stored personal mode survives the sign-in only for an account that may use it.
void AuthStore::afterLogin(Done done)
{
    if (!m_prefs.get(prefs::personalMode))
        return done(std::nullopt);
    if (!m_canPersonal) {
        m_prefs.set(prefs::personalMode, false);
        return done(std::nullopt);
    }
    // Asks again so that the user and role held are those of the service's present answer.
    // m_canPersonal was true when this was sent, so after a failure the preference is switched off
    // only if the account lost that right meanwhile, as a sign-out does.
    askMe([this, done = std::move(done)](Result<AuthResponse> reply) {
        if (reply)
            apply(*reply);
        else if (!m_canPersonal)
            m_prefs.set(prefs::personalMode, false);
        // A failed auth_me is not reported: the sign-in itself has already succeeded.
        done(std::nullopt);
    });
}

void AuthStore::askMe(std::function<void(Result<AuthResponse>)> done)
{
    m_api.get<AuthResponse>(u"auth_me"_s, {}, this, std::move(done));
}

// Replaces the session fields but not the state; callers that need LoggedIn set it afterwards.
// Absent flags become false.
void AuthStore::apply(const AuthResponse& reply)
{
    m_user = reply.user;
    m_profile = reply.profile;
    m_canPersonal = reply.canPersonal.value_or(false);
    m_personalMode = reply.personalMode.value_or(false);
    // An auth_me reply may come without a token; the one in use then stays valid for the next
    // requests.
    if (reply.csrfToken)
        m_api.setCsrfToken(*reply.csrfToken);
    emit sessionChanged();
}

// Relogin

void AuthStore::relogin(std::function<void(bool)> done)
{
    // The list also marks a running relogin. If three requests ask at once, the first makes its
    // size 1 and starts the work, the other two only wait, and all three get the same answer while
    // the counter rises by one.
    m_reloginWaiters.append(std::move(done));
    if (m_reloginWaiters.size() > 1)
        return; // one relogin serves everyone who asks while it runs
    m_reloginFailure.reset();
    performRelogin([this](bool renewed) {
        // Counted before anyone resends: a late 401 of the same storm needs no relogin of its own.
        if (renewed)
            ++m_completedRelogins;
        // Emptied before the calls: a waiter that asks for another relogin then starts a new one
        // instead of joining a list that is being finished.
        const auto waiters = std::exchange(m_reloginWaiters, {});
        for (const auto& waiter : waiters)
            waiter(renewed);
    });
}

// Signs in again with the stored credentials and answers true only with a session in place. The
// count is compared after each wait, for the keyring and for the service, because a sign-out can
// fall into either.
void AuthStore::performRelogin(std::function<void(bool)> done)
{
    // A sign-out while the relogin runs wins: its late success must not sign back in.
    const quint64 generation = m_logoutCount;
    auto withStored = [this, done, generation] {
        StoredCredentials::load(m_secrets, this, [this, done, generation](std::optional<StoredCredentials> stored) {
            if (generation != m_logoutCount)
                return done(false);
            stored = forThisServer(std::move(stored));
            if (!stored) {
                // Without usable credentials there is nothing to renew with, so the session ends
                // here and no failure is recorded.
                resetToLoggedOut();
                return done(false);
            }
            const StoredCredentials credentials = *stored;
            authLogin(credentials.email, credentials.password, credentials.accessType,
                      [this, credentials, done, generation](Result<AuthResponse> reply) {
                          if (generation != m_logoutCount)
                              return done(false);
                          // A reply without a user counts as a failure as well: finishLogin()
                          // turns it into a server error, which is handled below like a refusal or
                          // a lost connection.
                          std::optional<APIError> error = reply ? finishLogin(*reply, credentials) : reply.error();
                          m_reloginFailure.reset();
                          if (!error)
                              return done(true);
                          m_api.setCsrfToken(QString());
                          // Only a server message containing "incorect", in any letter case, makes
                          // the stored sign-in be forgotten. A timeout is of kind Network, so the
                          // credentials stay for a later try and the failure is recorded with
                          // their e-mail.
                          if (error->kind() == APIError::Kind::Server
                              && error->payload().contains(u"incorect", Qt::CaseInsensitive))
                              forgetStoredSignIn();
                          else
                              m_reloginFailure = std::pair{*error, credentials.email};
                          // A start's relogin that fails shows the sign-in now: it says why from
                          // its first frame, whichever relogin of the start ends it.
                          if (m_state == State::Loading)
                              keepRestoreFailure();
                          // Comes before done(false), so whoever waited for the relogin already
                          // finds the state LoggedOut.
                          resetToLoggedOut();
                          done(false);
                      });
        });
    };
    if (!m_loginFlight)
        return withStored();
    // A sign-in is under way: its outcome may already be the renewed session.
    m_loginFlight->waiters.append([this, done, withStored](const Result<AuthResponse>&) {
        if (m_state == State::LoggedIn)
            return done(true);
        withStored();
    });
}

// Lighter than endSession(): it drops the user and profile but leaves the stored sign-in, the
// cookies and the sign-out count alone, so that a relogin that failed for want of a connection can
// be tried again.
void AuthStore::resetToLoggedOut()
{
    m_user.reset();
    m_profile.reset();
    emit sessionChanged();
    setState(State::LoggedOut);
}

// Sign-out

std::optional<StoredCredentials> AuthStore::forThisServer(std::optional<StoredCredentials> stored)
{
    // An empty value passes through. Credentials saved for another server are removed from the
    // secret store as well, not just ignored for this call.
    if (stored && !stored->isFor(m_api.baseURL())) {
        forgetStoredSignIn();
        return std::nullopt;
    }
    return stored;
}

void AuthStore::logout()
{
    // Sent first, so that it still carries the session cookie and token; the local session is
    // cleared at once, without waiting for a web service that may be unreachable.
    m_api.request(Method::Post, u"auth_logout"_s, {}, QJsonObject(), this, [](Result<QByteArray>) {});
    endSession();
}

void AuthStore::leaveServerFor(const QString& baseURL)
{
    // Call this while the client still has the old address: the comparison needs it, and so does
    // the sign-out request.
    if (sameServer(m_api.baseURL(), baseURL))
        return;
    // Signed out already, there is no session to end on the old server.
    if (m_state == State::LoggedOut)
        return endSession();
    // Loading comes here too, since a start may already hold a session; the raised count then
    // stops the restore under way.
    logout();
}

void AuthStore::forgetStoredSignIn()
{
    StoredCredentials::remove(m_secrets);
    // Remembered for setState(), which can then emit sessionEnded even when nobody was signed in.
    m_storedSignInForgotten = true;
}

void AuthStore::endSession()
{
    // Raised before anything is cleared, so a restore or relogin reply that arrives later cannot
    // bring the session back.
    ++m_logoutCount;
    m_restoreFailure.reset();
    m_restoreEmail.reset();
    forgetStoredSignIn();
    m_prefs.set(prefs::personalMode, false);
    m_canPersonal = false;
    m_personalMode = false;
    m_user.reset();
    m_profile.reset();
    m_api.setCsrfToken(QString());
    // These two preferences belong to the account that leaves, so they are removed along with its
    // session.
    m_prefs.remove(prefs::freeSession);
    m_prefs.remove(prefs::freeWorkoutID);
    m_prefs.syncInBackground();
    m_api.clearCookies();
    emit sessionChanged();
    // Last, because it may emit sessionEnded, and listeners should find the fields, token and
    // cookies already cleared.
    setState(State::LoggedOut);
}

// Personal mode

void AuthStore::setPersonalMode(bool on, QObject* context, Done done)
{
    Done finish = guarded(context, std::move(done));
    // The old value is kept because the preference is written before the service is asked. If the
    // request fails it is put back, and user, role and flags remain as they were.
    const bool previous = m_prefs.get(prefs::personalMode);
    m_prefs.set(prefs::personalMode, on);
    askMe([this, previous, finish](Result<AuthResponse> reply) {
        if (!reply) {
            m_prefs.set(prefs::personalMode, previous);
            return finish(reply.error());
        }
        apply(*reply);
        finish(std::nullopt);
    });
}

// Role predicates and display values

bool AuthStore::hasRole(std::initializer_list<const char16_t*> roles) const
{
    // With no user or no role every role predicate is false, so isAdmin() and isClientSide() can
    // both be false at once.
    if (!m_user || !m_user->role)
        return false;
    for (const char16_t* role : roles) {
        if (*m_user->role == QStringView(role))
            return true;
    }
    return false;
}

bool AuthStore::isSolo() const
{
    return hasRole({u"SOLO"});
}

bool AuthStore::isClientSide() const
{
    // A trainer in personal mode is answered as a solo user, so this becomes true and isAdmin()
    // false until the mode is switched off.
    return hasRole({u"CLIENT", u"SOLO"});
}

bool AuthStore::isAdmin() const
{
    return hasRole({u"ADMIN", u"SUPERADMIN"});
}

std::optional<qint64> AuthStore::profileID() const
{
    if (!m_profile)
        return std::nullopt;
    // The result is empty without a profile, without an "id" entry, or when that entry gives no
    // integer.
    const auto it = m_profile->constFind(u"id"_s);
    return it == m_profile->cend() ? std::nullopt : it->intValue();
}

// Touches neither the user nor the state; the signal makes listeners read the name and settings
// again.
void AuthStore::replaceProfile(FlexMap profile)
{
    m_profile = std::move(profile);
    emit sessionChanged();
}

bool AuthStore::audioRestEnabled() const
{
    if (!m_profile)
        return true;
    const auto it = m_profile->constFind(u"audio_rest"_s);
    // On unless the profile says 0. A missing profile, a missing entry and one that gives no
    // number all count as on, since an empty optional differs from 0.
    return it == m_profile->cend() || it->intValue() != 0;
}

QString AuthStore::displayName() const
{
    auto text = [this](const QString& key) {
        if (!m_profile)
            return QString();
        const auto it = m_profile->constFind(key);
        return it == m_profile->cend() ? QString() : it->text().value_or(QString());
    };
    // The space is always added and the trimming removes it where a part is missing: "" and "Pop"
    // give " Pop", then "Pop". Two missing parts give an empty name, and the e-mail is used
    // instead.
    const QString joined = text(u"first_name"_s) + u' ' + text(u"last_name"_s);
    const QString name = trimmedBlanks(joined).toString();
    if (!name.isEmpty())
        return name;
    if (m_user && m_user->email)
        return *m_user->email;
    return u"Utilizator"_s;
}

QString AuthStore::roleSubtitle() const
{
    // Tested before the roles, because in personal mode the role may be SOLO and the trainer would
    // be shown as a solo user.
    if (m_personalMode)
        return localized(u"Zizazaze · mod personal"_s);
    if (hasRole({u"SUPERADMIN"}))
        return u"Superadmin"_s;
    if (hasRole({u"ADMIN"}))
        return u"Zizazaze"_s;
    if (hasRole({u"CLIENT"}))
        return u"Client"_s;
    if (hasRole({u"SOLO"}))
        return u"Fitness Solo"_s;
    return u"Utilizator"_s;
}

} // namespace ztl
