/*
 * Holds the plain records for the account, consent, legal version and error replies, each with a
 * fromJson that returns a Decoded result. AuthResponse nests User and ConsentInfo. Apart from the
 * user's id the fields are optional, so an unset value stays distinct from false or an empty text.
 */
#pragma once

#include "models/flex.h"

namespace ztl {

// The signed-in account.
struct User {
    // The 0 is a starting value that decoding replaces.
    qint64 id = 0;
    std::optional<QString> email;
    std::optional<QString> role;
    std::optional<bool> isDemo;

    static Decoded<User> fromJson(const QJsonValue& v);
    bool operator==(const User&) const = default;
};

struct ConsentInfo {
    std::optional<bool> required;
    std::optional<QString> termsVersion;
    std::optional<QString> privacyVersion;

    static Decoded<ConsentInfo> fromJson(const QJsonValue& v);
    bool operator==(const ConsentInfo&) const = default;
};

// The reply of auth_login and auth_me.
struct AuthResponse {
    // Testing the optional alone asks whether a value is set: a decoded false still passes that
    // test, so the value itself must be compared.
    std::optional<bool> success;
    std::optional<User> user;
    std::optional<FlexMap> profile;
    std::optional<QString> csrfToken;
    std::optional<ConsentInfo> consent;
    std::optional<bool> canPersonal;
    std::optional<bool> personalMode;
    std::optional<QString> code;
    std::optional<QString> linkCode;
    std::optional<QString> provider;
    std::optional<QString> email;

    static Decoded<AuthResponse> fromJson(const QJsonValue& v);
};

// The reply of legal_versions.
struct LegalVersionsResponse {
    std::optional<QString> termsVersion;
    std::optional<QString> privacyVersion;
    std::optional<QString> termsURL;
    std::optional<QString> privacyURL;

    static Decoded<LegalVersionsResponse> fromJson(const QJsonValue& v);
};

// The body that accompanies a failed request.
struct APIErrorBody {
    std::optional<QString> error;
    std::optional<QString> code;
    std::optional<QString> suggestAccess;

    static Decoded<APIErrorBody> fromJson(const QJsonValue& v);
};

} // namespace ztl
