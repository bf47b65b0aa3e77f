/*
 * Sends the web requests of the profile and the account, reads their replies, and moves the client
 * to another server address. The request functions keep no state: they pass an operation name, a
 * body, the caller's context and its callback to the client, and a StrictReader turns JSON replies
 * into small structs. The address change works on the session and the client together, so its
 * order of steps matters.
 */
#include "profile/profile_operations.h"

#include "api/api_client.h"
#include "api/auth_store.h"
#include "models/shared_workouts.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace ztl::profile {

Decoded<ReceivedInvites> ReceivedInvites::fromJson(const QJsonValue& v)
{
    // Each invitation is read as the partners' screen reads it: one without its id fails the
    // reply, so the badge never counts what the partners' list would refuse.
    StrictReader r(v);
    std::optional<QList<partners::ReceivedInvite>> received;
    r.optionalList("received"_L1, received);
    // An absent list counts as 0, three invitations as 3.
    const qint64 count = received ? received->size() : 0;
    return std::move(r).finish(ReceivedInvites{count});
}

void userDataExport(APIClient& api, QObject* context, Done<QByteArray> done)
{
    api.request(Method::Get, u"user_data_export"_s, {}, std::nullopt, context, std::move(done));
}

Decoded<ProfileUpdateResponse> ProfileUpdateResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ProfileUpdateResponse out;
    r.optional("success"_L1, out.success);
    r.optionalWith("profile"_L1, out.profile, decodeFlexMap);
    return std::move(r).finish(std::move(out));
}

void profileUpdate(APIClient& api, const QJsonObject& body, QObject* context, Done<ProfileUpdateResponse> done)
{
    api.post<ProfileUpdateResponse>(u"profile_update"_s, body, context, std::move(done));
}

void userAccountDelete(APIClient& api, const QString& password, QObject* context, Done<Sent> done)
{
    // The password goes out exactly as given: trimming it would turn one that begins or ends with
    // a space into another.
    postUnread(api, u"user_account_delete"_s, QJsonObject{{u"password"_s, password}}, context, std::move(done));
}

Decoded<FeedbackResponse> FeedbackResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    FeedbackResponse out;
    r.optional("success"_L1, out.success);
    r.optional("id"_L1, out.id);
    return std::move(r).finish(std::move(out));
}

void feedbackCreate(APIClient& api, const QString& category, const QString& message, QObject* context,
                    Done<FeedbackResponse> done)
{
    api.post<FeedbackResponse>(u"feedback_create"_s, QJsonObject{{u"category"_s, category}, {u"message"_s, message}}, context,
                               std::move(done));
}

ServerURLCheck useServerURL(AuthStore& auth, const QString& typed, bool confirmed)
{
    APIClient& api = auth.api();
    const QString url = normalizedServerURL(typed);
    const ServerURLCheck check = checkServerURL(url);
    // A refusal returns before anything is changed, and `confirmed` cannot override it.
    if (check != ServerURLCheck::NeedsConfirmation && check != ServerURLCheck::Accepted)
        return check;
    // Nothing is changed here either: the caller asks the user, then calls again with `confirmed`
    // true, and that call returns Accepted.
    if (check == ServerURLCheck::NeedsConfirmation && !confirmed)
        return check;
    // The old server's session and stored password never go to another one.
    auth.leaveServerFor(url);
    // Set before saving, because saveBaseURL() is given no address of its own.
    api.setBaseURL(url);
    api.saveBaseURL();
    return ServerURLCheck::Accepted;
}

} // namespace ztl::profile
