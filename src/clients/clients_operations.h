#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/registration.h"
#include "models/trainer_client.h"

#include <QJsonObject>

// The web operations of the trainer's clients and of the client's trainer requests.
namespace ztl::clients {

using ztl::Done;
using ztl::Sent;

// At most this many clients per request; the service does the searching.
inline constexpr int kClientsPerRequest = 50;

// GET trainer_clients: `per` always, `q` exactly as typed and only when it is not empty. The
// one request of the action: the client list searches with it, the workout builder lists its
// client choice.
QueryItems trainerClientsQuery(const QString& searchText, int per = kClientsPerRequest);
void trainerClients(APIClient& api, const QString& searchText, int per, QObject* context, Done<ClientsResponse> done);

// GET approvals_list: the pending approvals, none when the reply has no list.
void approvalsList(APIClient& api, QObject* context, Done<QList<ApprovalRow>> done);

// GET client_detail with `client_id`.
void clientDetail(APIClient& api, qint64 clientID, QObject* context, Done<ClientDetailResponse> done);

// POST client_add_note {"client_id", "content"}; the reply is not read.
QJsonObject addNoteBody(qint64 clientID, const QString& content);
void clientAddNote(APIClient& api, qint64 clientID, const QString& content, QObject* context, Done<Sent> done);

// What the new-client form sends; trimmed by the caller's rule.
struct NewClient {
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
};
QJsonObject newClientBody(const NewClient& client);

// The acknowledgements: an explicit `success` false is a refusal, reported as a server error
// with the reply's `error` (or the generic failure text); an absent `success` is a success.
void trainerClientCreate(APIClient& api, const NewClient& client, QObject* context, Done<Sent> done);
// After a create whose answer never came: whether the trainer's clients have one with this
// e-mail (letter case aside).
void findClientByEmail(APIClient& api, const QString& email, QObject* context, Done<bool> done);
void myTrainer(APIClient& api, QObject* context, Done<MyTrainerResponse> done);
void trainersPublic(APIClient& api, QObject* context, Done<QList<PublicTrainer>> done);
void trainerRequestCreate(APIClient& api, qint64 trainerID, QObject* context, Done<Sent> done);
void trainerRequestCancel(APIClient& api, QObject* context, Done<Sent> done);

} // namespace ztl::clients
