/*
 * Holds the registration state and updates it from the view's form, the replies to the loads and
 * the submission. The loads run as a chain under a disposable context object, so deleting that
 * object drops them together. The submission uses the client as its context instead and so does
 * not depend on the screen.
 */
#include "app/register_controller.h"

#include "api/api_client.h"
#include "app/auth_operations.h"

namespace ztl {

RegisterController::RegisterController(APIClient& api, const QString& accountType, QObject* parent)
    : QObject(parent), m_api(api)
{
    m_state.form.accountType = accountType;
}

void RegisterController::setForm(const registration::Form& form)
{
    m_state.form = form;
    emit changed();
}

void RegisterController::startLoads()
{
    // Deleting the old context drops the replies of the previous chain, so two chains cannot both
    // write to the state. On the first call the pointer is null, and deleting null does nothing.
    delete m_loads;
    m_loads = new QObject(this);
    // Whatever the trainers' outcome, the legal versions follow.
    authOperations::trainersPublic(m_api, m_loads.data(), [this](Result<QList<PublicTrainer>> reply) {
        if (reply)
            m_state.trainers = std::move(*reply);
        loadLegalVersions();
    });
}

void RegisterController::stopLoads()
{
    delete m_loads;
}

void RegisterController::loadLegalVersions()
{
    if (!m_loads)
        return;
    authOperations::legalVersions(m_api, m_loads.data(), [this](Result<LegalVersionsResponse> reply) {
        // A failure keeps the versions loaded earlier; if there are none, the request body falls
        // back to "1.0".
        if (!reply)
            return;
        m_state.legal = std::move(*reply);
        emit changed();
    });
}

bool RegisterController::canSubmit() const
{
    return registration::canSubmit(m_state.form, m_state.submitting);
}

void RegisterController::submit()
{
    if (m_state.submitting)
        return;
    // Set before the request starts, so a second call returns early and canSubmit is already false
    // when `changed` goes out.
    m_state.submitting = true;
    m_state.error.reset();
    emit changed();
    // The client is the context: the account is created even when the screen has gone.
    QPointer<RegisterController> self(this);
    authOperations::registerAccount(m_api, m_state.form, m_state.legal, &m_api, [self](Result<RegisterResponse> reply) {
        if (!self)
            return;
        RegisterState& state = self->m_state;
        if (!reply)
            state.error = reply.error().errorDescription();
        else if (reply->message)
            state.successMessage = reply->message;
        state.submitting = false;
        emit self->changed();
    });
}

std::optional<QUrl> RegisterController::termsURL() const
{
    return registration::legalPageURL(m_state.legal ? m_state.legal->termsURL : std::nullopt);
}

std::optional<QUrl> RegisterController::privacyURL() const
{
    return registration::legalPageURL(m_state.legal ? m_state.legal->privacyURL : std::nullopt);
}

} // namespace ztl
