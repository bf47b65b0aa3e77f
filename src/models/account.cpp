/*
 * Decodes the account replies from JSON into the structs of account.h. Each fromJson takes the
 * same path: a StrictReader over the value, one read per key into a fresh record, and finish,
 * which returns the Decoded result.
 */
#include "models/account.h"

namespace ztl {

using namespace Qt::StringLiterals;

Decoded<User> User::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    User u;
    // The id is the one key read as required; the other fields of the account are read as
    // optional.
    r.requiredId("id"_L1, u.id);
    r.optional("email"_L1, u.email);
    r.optional("role"_L1, u.role);
    r.optional("is_demo"_L1, u.isDemo);
    // finish consumes both the reader and the record, so it has to be the last use of either.
    return std::move(r).finish(std::move(u));
}

Decoded<ConsentInfo> ConsentInfo::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ConsentInfo c;
    r.optional("required"_L1, c.required);
    r.optional("terms_version"_L1, c.termsVersion);
    r.optional("privacy_version"_L1, c.privacyVersion);
    return std::move(r).finish(std::move(c));
}

Decoded<AuthResponse> AuthResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    AuthResponse a;
    r.optional("success"_L1, a.success);
    r.optionalRecord("user"_L1, a.user);
    // The profile has no struct of its own, so it goes through decodeFlexMap, while user and
    // consent are read as records.
    r.optionalWith("profile"_L1, a.profile, decodeFlexMap);
    r.optional("csrf_token"_L1, a.csrfToken);
    r.optionalRecord("consent"_L1, a.consent);
    r.optional("can_personal"_L1, a.canPersonal);
    r.optional("personal_mode"_L1, a.personalMode);
    r.optional("code"_L1, a.code);
    r.optional("link_code"_L1, a.linkCode);
    r.optional("provider"_L1, a.provider);
    r.optional("email"_L1, a.email);
    return std::move(r).finish(std::move(a));
}

Decoded<LegalVersionsResponse> LegalVersionsResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    LegalVersionsResponse l;
    r.optional("terms_version"_L1, l.termsVersion);
    r.optional("privacy_version"_L1, l.privacyVersion);
    r.optional("terms_url"_L1, l.termsURL);
    r.optional("privacy_url"_L1, l.privacyURL);
    return std::move(r).finish(std::move(l));
}

Decoded<APIErrorBody> APIErrorBody::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    APIErrorBody e;
    r.optional("error"_L1, e.error);
    r.optional("code"_L1, e.code);
    r.optional("suggest_access"_L1, e.suggestAccess);
    return std::move(r).finish(std::move(e));
}

} // namespace ztl
