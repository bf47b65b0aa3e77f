/*
 * Sends the web requests of the sign-in and registration screens, keeping no state of its own.
 * Each function names an operation, adds its parameters and leaves the answer to the caller's
 * callback; only resendVerification reshapes the reply first.
 */
#include "app/auth_operations.h"

#include "clients/clients_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::authOperations {

void resendVerification(APIClient& api, const QString& email, QObject* context, Done done)
{
    api.post<TextMap>(u"resend_verification"_s, QJsonObject{{u"email"_s, email}}, context,
                      [done = std::move(done)](Result<TextMap> reply) {
                          // Success becomes nullopt and the texts are dropped; a failure hands
                          // over its error.
                          done(reply ? std::nullopt : std::optional(std::move(reply.error())));
                      });
}

void trainersPublic(APIClient& api, QObject* context, std::function<void(Result<QList<PublicTrainer>>)> done)
{
    // Delegated, so the trainer list has a single reader.
    clients::trainersPublic(api, context, std::move(done));
}

void legalVersions(APIClient& api, QObject* context, std::function<void(Result<LegalVersionsResponse>)> done)
{
    api.get<LegalVersionsResponse>(u"legal_versions"_s, {}, context, std::move(done));
}

void registerAccount(APIClient& api, const registration::Form& form, const std::optional<LegalVersionsResponse>& legal,
                     QObject* context, std::function<void(Result<RegisterResponse>)> done)
{
    api.post<RegisterResponse>(u"auth_register"_s, registration::requestBody(form, legal), context, std::move(done));
}

} // namespace ztl::authOperations
