/*
 * Keeps the sign-in screen's state and runs its two requests, signing in and resending the
 * verification e-mail. The screen calls a method, the state changes, `changed` goes out and the
 * screen reads the state again. Each request is announced twice: first as busy, then from its
 * callback with the outcome.
 */
#include "app/login_controller.h"

#include "api/api_client.h"
#include "api/auth_store.h"
#include "app/auth_operations.h"
#include "app/login_logic.h"

namespace ztl {

LoginController::LoginController(AuthStore& auth, APIClient& api, QObject* parent)
    : QObject(parent), m_auth(auth), m_api(api)
{
    // A start that could not reach the service says so, rather than looking like a sign-out.
    if (const auto& failure = m_auth.restoreFailure())
        m_state.error = failure->errorDescription();
    // The stored sign-in stays: its e-mail is shown, and a press with no password uses it.
    if (const auto& email = m_auth.restoreEmail()) {
        m_state.email = *email;
        m_storedEmail = *email;
    }
    // What the old address answered says nothing of the new one.
    connect(&m_api, &APIClient::baseURLChanged, this, [this] {
        if (!m_state.error)
            return;
        m_state.error.reset();
        emit changed();
    });
}

void LoginController::setEmail(const QString& typed)
{
    m_state.email = typed;
    emit changed();
}

void LoginController::setPassword(const QString& typed)
{
    m_state.password = typed;
    emit changed();
}

void LoginController::chooseAccessType(const QString& accessType)
{
    m_state.accessType = accessType;
    emit changed();
}

bool LoginController::usesStoredSignIn() const
{
    // Blanks around the typed address do not matter, a difference in letter case does. The stored
    // address is kept from the start, so typing it back after an edit makes the stored sign-in
    // usable again.
    return m_state.password.isEmpty() && m_storedEmail && login::trimmedEmail(m_state.email) == *m_storedEmail;
}

bool LoginController::canSignIn() const
{
    const bool loading = m_state.phase == LoadPhase::Loading;
    return login::canSignIn(m_state.email, m_state.password, loading) || (!loading && usesStoredSignIn());
}

void LoginController::signIn()
{
    m_state.phase = LoadPhase::Loading;
    m_state.error.reset();
    emit changed();
    // Copied before the request, so the pending view names the address that was sent even if the
    // field is edited meanwhile.
    const QString email = login::trimmedEmail(m_state.email);
    auto done = [this, email](std::optional<APIError> failure) {
        m_state.phase = failure ? LoadPhase::Failed : LoadPhase::Ready;
        // An unverified address is not shown as an error: the state switches to the pending view.
        // The phase becomes Failed, which does not block the button after going back.
        if (failure && failure->kind() == APIError::Kind::EmailNotVerified) {
            m_state.pendingEmail = email;
            m_state.awaitingVerification = true;
            m_state.error.reset();
        } else if (failure) {
            m_state.error = failure->errorDescription();
        }
        emit changed();
    };
    // The stored sign-in is given neither the password nor the access type.
    if (usesStoredSignIn())
        m_auth.loginWithStored(this, std::move(done));
    else
        m_auth.login(email, m_state.password, m_state.accessType, this, std::move(done));
}

void LoginController::resendVerification()
{
    if (m_state.pendingEmail.isEmpty())
        return;
    m_state.resendBusy = true;
    m_state.resendMessage.reset();
    emit changed();
    authOperations::resendVerification(m_api, m_state.pendingEmail, this, [this](std::optional<APIError> failure) {
        m_state.resendMessage = failure ? failure->errorDescription() : login::resendSentText();
        m_state.resendBusy = false;
        emit changed();
    });
}

void LoginController::backToSignIn()
{
    // The typed e-mail and password stay for another try; with the pending address gone,
    // resendVerification does nothing until the next such refusal.
    m_state.awaitingVerification = false;
    m_state.pendingEmail.clear();
    m_state.resendMessage.reset();
    emit changed();
}

std::optional<QUrl> LoginController::passwordResetURL() const
{
    return login::passwordResetURL(m_api.baseURL());
}

QString LoginController::registrationAccountType() const
{
    return login::registrationAccountType(m_state.accessType);
}

} // namespace ztl
