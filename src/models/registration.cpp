/*
 * Decodes the replies used while signing up, and encodes them again. A defect in one trainer fails
 * the whole list of trainers. Apart from a trainer's id the fields are optional, and absence is
 * kept distinct from an empty value.
 */
#include "models/registration.h"

using namespace Qt::StringLiterals;

namespace ztl {

Decoded<PublicTrainer> PublicTrainer::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    PublicTrainer t;
    r.requiredId("id"_L1, t.id);
    r.optional("first_name"_L1, t.firstName);
    r.optional("last_name"_L1, t.lastName);
    return std::move(r).finish(std::move(t));
}

QJsonObject PublicTrainer::toJson() const
{
    QJsonObject o{{u"id"_s, id}};
    json::putOptional(o, "first_name"_L1, firstName);
    json::putOptional(o, "last_name"_L1, lastName);
    return o;
}

// Whether a name is present is hashed beside its text, so an absent name and an empty one, which
// equality tells apart, also feed the hash differently.
size_t qHash(const PublicTrainer& trainer, size_t seed)
{
    return qHashMulti(seed, trainer.id, trainer.firstName.value_or(QString()), trainer.firstName.has_value(),
                      trainer.lastName.value_or(QString()), trainer.lastName.has_value());
}

Decoded<TrainersPublicResponse> TrainersPublicResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    TrainersPublicResponse t;
    r.optionalList("trainers"_L1, t.trainers);
    return std::move(r).finish(std::move(t));
}

QJsonObject TrainersPublicResponse::toJson() const
{
    QJsonObject o;
    // An absent list leaves the key out, while an empty one is written as [], so the difference
    // survives a round trip.
    if (trainers) {
        QJsonArray list;
        for (const PublicTrainer& t : *trainers)
            list.append(t.toJson());
        o.insert(u"trainers"_s, list);
    }
    return o;
}

Decoded<RegisterResponse> RegisterResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    RegisterResponse reply;
    r.optional("success"_L1, reply.success);
    r.optional("message"_L1, reply.message);
    return std::move(r).finish(std::move(reply));
}

QJsonObject RegisterResponse::toJson() const
{
    QJsonObject o;
    json::putOptional(o, "success"_L1, success);
    json::putOptional(o, "message"_L1, message);
    return o;
}

} // namespace ztl
