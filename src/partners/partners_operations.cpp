/*
 * Maps each partner and joint-workout operation to its endpoint name, its parameters and the type
 * its reply is decoded into. The functions keep no state: they pass the caller's context and
 * completion on to the client, with changes sent by post and the two readings by get. Two bodies
 * are built by separate functions, so they can be made without sending anything.
 */
#include "partners/partners_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::partners {

QJsonObject inviteBody(const QString& email, std::optional<qint64> workoutId)
{
    QJsonObject body{{u"email"_s, email}};
    // The key is left out entirely, not sent as null, when the invitation carries no workout, as
    // for one sent from the partners screen.
    if (workoutId)
        body.insert(u"workout_id"_s, *workoutId);
    return body;
}

void partnerInvite(APIClient& api, const QString& email, std::optional<qint64> workoutId, QObject* context,
                   Done<ActionReply> done)
{
    api.post<ActionReply>(u"partner_invite"_s, inviteBody(email, workoutId), context, std::move(done));
}

void partnerAction(APIClient& api, PartnerAction action, qint64 id, QObject* context, Done<ActionReply> done)
{
    // The lambda picks the name once, so it can be const. Unblock leaves the switch for the last
    // return, which gives every path a value.
    const QString name = [action] {
        switch (action) {
        case PartnerAction::Cancel:
            return u"partner_invite_cancel"_s;
        case PartnerAction::Block:
            return u"partner_block"_s;
        case PartnerAction::Remove:
            return u"partner_remove"_s;
        case PartnerAction::Unblock:
            break;
        }
        return u"partner_unblock"_s;
    }();
    api.post<ActionReply>(name, {{u"id"_s, id}}, context, std::move(done));
}

// The action is sent as given, with no check here; the same string picks the success text in
// respondSuccessText, so the two have to agree on its spelling.
void partnerInviteRespond(APIClient& api, qint64 id, const QString& action, QObject* context, Done<AnswerReply> done)
{
    api.post<AnswerReply>(u"partner_invite_respond"_s, {{u"id"_s, id}, {u"action"_s, action}}, context, std::move(done));
}

QJsonObject reportBody(const QString& kind, qint64 id, const QString& reason, const QString& details)
{
    return {{u"kind"_s, kind}, {u"id"_s, id}, {u"reason"_s, reason}, {u"details"_s, details}};
}

// Expects the object made by reportBody, whose kind says which sort of record the id names.
void partnerReport(APIClient& api, const QJsonObject& body, QObject* context, Done<ActionReply> done)
{
    api.post<ActionReply>(u"partner_report"_s, body, context, std::move(done));
}

void sharedInvite(APIClient& api, qint64 workoutId, qint64 partnerId, QObject* context, Done<ActionReply> done)
{
    api.post<ActionReply>(u"shared_invite"_s, {{u"workout_id"_s, workoutId}, {u"partner_id"_s, partnerId}}, context,
                          std::move(done));
}

void sharedRespond(APIClient& api, qint64 id, const QString& action, QObject* context, Done<AnswerReply> done)
{
    api.post<AnswerReply>(u"shared_respond"_s, {{u"id"_s, id}, {u"action"_s, action}}, context, std::move(done));
}

void sharedStatus(APIClient& api, qint64 id, QObject* context, Done<SharedStatus> done)
{
    // The id goes as text in a get, whereas the posts above carry it as a JSON number.
    api.get<SharedStatus>(u"shared_status"_s, {{u"id"_s, QString::number(id)}}, context, std::move(done));
}

void sharedCompare(APIClient& api, qint64 id, QObject* context, Done<SharedCompare> done)
{
    api.get<SharedCompare>(u"shared_compare"_s, {{u"id"_s, QString::number(id)}}, context, std::move(done));
}

} // namespace ztl::partners
