/*
 * Maps the client and trainer-request actions of the web service to typed calls on the APIClient.
 * A function builds its query or body and starts the request; the outcome comes through `done`, as
 * a value or an error. Some replies are handed on whole and some unwrapped to their list, while
 * creating a client and sending or cancelling a trainer request go through acknowledged, which
 * turns a refusal inside the reply into an error.
 */
#include "clients/clients_operations.h"

#include "core/interface_language.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::clients {

namespace {

// An acknowledgement whose `success` is false fails with its own text.
void acknowledged(APIClient& api, const QString& action, const QJsonObject& body, QObject* context, Done<Sent> done)
{
    // A failed request passes its error on unchanged, and this test must come first, since a
    // failed result holds no reply to read. An answered request can still be a refusal; an absent
    // or empty `error` then falls back to the generic text.
    api.post<ActionReply>(action, body, context, [done = std::move(done)](Result<ActionReply> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        if (r->refused()) {
            const QString text = r->error && !r->error->isEmpty() ? *r->error : localized(u"A apărut o eroare. Încearcă din nou."_s);
            return done(std::unexpected(APIError::server(text)));
        }
        done(Sent{});
    });
}

} // namespace

QueryItems trainerClientsQuery(const QString& searchText, int per)
{
    QueryItems query{{u"per"_s, QString::number(per)}};
    if (!searchText.isEmpty())
        query.append({u"q"_s, searchText});
    return query;
}

void trainerClients(APIClient& api, const QString& searchText, int per, QObject* context, Done<ClientsResponse> done)
{
    api.get<ClientsResponse>(u"trainer_clients"_s, trainerClientsQuery(searchText, per), context, std::move(done));
}

void approvalsList(APIClient& api, QObject* context, Done<QList<ApprovalRow>> done)
{
    api.get<ApprovalsResponse>(u"approvals_list"_s, {}, context, [done = std::move(done)](Result<ApprovalsResponse> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        done(r->pending.value_or(QList<ApprovalRow>()));
    });
}

void clientDetail(APIClient& api, qint64 clientID, QObject* context, Done<ClientDetailResponse> done)
{
    api.get<ClientDetailResponse>(u"client_detail"_s, {{u"client_id"_s, QString::number(clientID)}}, context, std::move(done));
}

QJsonObject addNoteBody(qint64 clientID, const QString& content)
{
    return {{u"client_id"_s, clientID}, {u"content"_s, content}};
}

void clientAddNote(APIClient& api, qint64 clientID, const QString& content, QObject* context, Done<Sent> done)
{
    postUnread(api, u"client_add_note"_s, addNoteBody(clientID, content), context, std::move(done));
}

QJsonObject newClientBody(const NewClient& c)
{
    // The phone is sent even when empty; nothing is trimmed or checked here.
    return {{u"email"_s, c.email}, {u"first_name"_s, c.firstName}, {u"last_name"_s, c.lastName}, {u"phone"_s, c.phone}};
}

void trainerClientCreate(APIClient& api, const NewClient& client, QObject* context, Done<Sent> done)
{
    acknowledged(api, u"trainer_client_create"_s, newClientBody(client), context, std::move(done));
}

// Lets the service narrow the list by the e-mail, then compares the full address here, because a
// search may also return clients who match otherwise. The reply's e-mail is trimmed and the
// argument is not, so the caller must pass it without outer blanks. A client without an e-mail
// does not match, and a false answer speaks for the at most 50 clients requested.
void findClientByEmail(APIClient& api, const QString& email, QObject* context, Done<bool> done)
{
    trainerClients(api, email, kClientsPerRequest, context, [email, done = std::move(done)](Result<ClientsResponse> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        const QList<TrainerClient> found = r->clients.value_or(QList<TrainerClient>());
        done(std::any_of(found.begin(), found.end(), [&](const TrainerClient& c) {
            return c.email && c.email->trimmed().compare(email, Qt::CaseInsensitive) == 0;
        }));
    });
}

void myTrainer(APIClient& api, QObject* context, Done<MyTrainerResponse> done)
{
    api.get<MyTrainerResponse>(u"my_trainer"_s, {}, context, std::move(done));
}

void trainersPublic(APIClient& api, QObject* context, Done<QList<PublicTrainer>> done)
{
    api.get<TrainersPublicResponse>(u"trainers_public"_s, {}, context, [done = std::move(done)](Result<TrainersPublicResponse> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        // A missing list becomes an empty one, so the caller sees no trainers and not an error.
        done(r->trainers.value_or(QList<PublicTrainer>()));
    });
}

void trainerRequestCreate(APIClient& api, qint64 trainerID, QObject* context, Done<Sent> done)
{
    acknowledged(api, u"trainer_request_create"_s, {{u"trainer_id"_s, trainerID}}, context, std::move(done));
}

void trainerRequestCancel(APIClient& api, QObject* context, Done<Sent> done)
{
    // The body is empty: the cancel names neither a trainer nor a request.
    acknowledged(api, u"trainer_request_cancel"_s, QJsonObject(), context, std::move(done));
}

} // namespace ztl::clients
