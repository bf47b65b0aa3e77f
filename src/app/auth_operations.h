#pragma once

#include "api/api_client.h"
#include "app/register_logic.h"
#include "models/account.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The web operations of the sign-in and registration screens, each with its one reply reader.
// The sign-in itself and the session check belong to AuthStore.
namespace ztl::authOperations {

// Empty on success.
using Done = std::function<void(std::optional<APIError>)>;

// resend_verification: asks for a new verification e-mail for `email`. Any object of texts is
// a success; its contents are not examined.
void resendVerification(APIClient& api, const QString& email, QObject* context, Done done);

// trainers_public: the trainers a new client may choose; none when the reply has no list.
void trainersPublic(APIClient& api, QObject* context, std::function<void(Result<QList<PublicTrainer>>)> done);

// legal_versions: the current versions and addresses of the terms and the privacy policy.
void legalVersions(APIClient& api, QObject* context, std::function<void(Result<LegalVersionsResponse>)> done);

// auth_register: creates the account from the form (see registration::requestBody).
void registerAccount(APIClient& api, const registration::Form& form, const std::optional<LegalVersionsResponse>& legal,
                     QObject* context, std::function<void(Result<RegisterResponse>)> done);

} // namespace ztl::authOperations
