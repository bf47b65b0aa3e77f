#pragma once

#include "api/operations.h"
#include "models/decode.h"
#include "models/flex.h"
#include "profile/profile_logic.h"

#include <optional>

namespace ztl {
class AuthStore;
}

// The web operations of the profile and the account.
namespace ztl::profile {

using ztl::Done;
using ztl::Sent;

// partners_overview (partners::partnersOverview) as the profile reads it: how many invitations
// were received.
struct ReceivedInvites {
    qint64 count = 0;
    static Decoded<ReceivedInvites> fromJson(const QJsonValue& v);
};

// GET user_data_export: the reply's bytes as they came.
void userDataExport(APIClient& api, QObject* context, Done<QByteArray> done);

// The reply of profile_update: the saved profile when the service sends one.
struct ProfileUpdateResponse {
    std::optional<bool> success;
    std::optional<FlexMap> profile;
    static Decoded<ProfileUpdateResponse> fromJson(const QJsonValue& v);
};
void profileUpdate(APIClient& api, const QJsonObject& body, QObject* context, Done<ProfileUpdateResponse> done);

// POST user_account_delete {"password": as typed}; the reply is not read.
void userAccountDelete(APIClient& api, const QString& password, QObject* context, Done<Sent> done);

// POST feedback_create {"category", "message"}; any JSON object is a success.
struct FeedbackResponse {
    std::optional<bool> success;
    std::optional<qint64> id;
    static Decoded<FeedbackResponse> fromJson(const QJsonValue& v);
};
void feedbackCreate(APIClient& api, const QString& category, const QString& message, QObject* context,
                    Done<FeedbackResponse> done);

// Makes a typed server address the client's and stores it: nothing when empty, refused when not
// an http(s) address with a host, asked first (`confirmed` false) for plain http to another
// host. Another server signs out (the old one's session and stored sign-in end there). The
// outcome says which.
ServerURLCheck useServerURL(AuthStore& auth, const QString& typed, bool confirmed);

} // namespace ztl::profile
