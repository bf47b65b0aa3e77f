#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/shared_workouts.h"

#include <QJsonObject>

#include <optional>
#include <type_traits>

// The web operations of the training partners and their joint workouts.
namespace ztl::partners {

using ztl::Done;

// GET partners_overview: the one request of the action. The partners' screens read the whole
// overview strictly; the workouts hub (ztl::PartnersOverview) and the profile's badge read only
// what they show, each with its own record.
template <class Reply = PartnersOverview>
void partnersOverview(APIClient& api, QObject* context, std::type_identity_t<Done<Reply>> done)
{
    api.get<Reply>(QStringLiteral("partners_overview"), {}, context, std::move(done));
}

// POST partner_invite {"email"} (the address as typed, trimmed by the caller), with
// "workout_id" when the invitation carries a workout.
QJsonObject inviteBody(const QString& email, std::optional<qint64> workoutId);
void partnerInvite(APIClient& api, const QString& email, std::optional<qint64> workoutId, QObject* context,
                   Done<ActionReply> done);

// The partner actions on one record: {"id": id} (a JSON number), and for an answer "action".
enum class PartnerAction { Cancel, Block, Remove, Unblock };
void partnerAction(APIClient& api, PartnerAction action, qint64 id, QObject* context, Done<ActionReply> done);
// POST partner_invite_respond {"id", "action": "accept" | "decline" | "decline_block"}.
void partnerInviteRespond(APIClient& api, qint64 id, const QString& action, QObject* context, Done<AnswerReply> done);

// POST partner_report {"kind", "id", "reason", "details"}.
QJsonObject reportBody(const QString& kind, qint64 id, const QString& reason, const QString& details);
void partnerReport(APIClient& api, const QJsonObject& body, QObject* context, Done<ActionReply> done);

// GET shared_overview: the one request of the action. The shared hub reads it strictly; the
// execution screen, the free workout and the workouts hub read the joint workouts they look
// into (ztl::SharedOverview).
template <class Reply = SharedOverview>
void sharedOverview(APIClient& api, QObject* context, std::type_identity_t<Done<Reply>> done)
{
    api.get<Reply>(QStringLiteral("shared_overview"), {}, context, std::move(done));
}
// POST shared_invite {"workout_id", "partner_id"}.
void sharedInvite(APIClient& api, qint64 workoutId, qint64 partnerId, QObject* context, Done<ActionReply> done);
// POST shared_respond {"id", "action": "accept" | "decline"}.
void sharedRespond(APIClient& api, qint64 id, const QString& action, QObject* context, Done<AnswerReply> done);
// GET shared_status?id=: any failure, an undecodable body included, is an error.
void sharedStatus(APIClient& api, qint64 id, QObject* context, Done<SharedStatus> done);
// GET shared_compare?id=.
void sharedCompare(APIClient& api, qint64 id, QObject* context, Done<SharedCompare> done);

} // namespace ztl::partners
