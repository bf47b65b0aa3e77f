/*
 * Decodes the JSON replies about a trainer's clients, their measurements, notes and sessions,
 * pending approvals and the client's own trainer into plain records. The usual decoder fills a
 * fresh record through a StrictReader and passes it to finish, which yields the record or an
 * error. TrainerClient walks its object by hand instead, while Pending and ActionReply are lenient
 * and fail only on a value that is no object. Replies are built from the smaller records, whose
 * own fromJson rules apply to the nested entries.
 */
#include "models/trainer_client.h"

#include "core/text.h"

#include <cmath>

namespace ztl {

using namespace Qt::StringLiterals;

// A value of the wrong type fails the client, but null counts as absent and unknown keys are
// skipped. The id is the one key that must be there.
Decoded<TrainerClient> TrainerClient::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(DecodeError{QString(), u"expected an object"_s});
    // One pass over the object with the same strict rules as StrictReader: a list of thousands
    // of clients decodes in half the time of a lookup per key.
    enum Key { Id, FirstName, LastName, Phone, Gender, Objective, Active, TrainerID, Photo, Email, CreatedAt,
               LatestWeight, ScheduledCount, LastActivity };
    // The order here, in Key and in texts below must be the same, because the position of a key is
    // used as its Key value and as the index into texts: "latest_weight" stands at 11 in all
    // three.
    static const json::KeyTable keys{"id"_L1,         "first_name"_L1,   "last_name"_L1,     "phone"_L1,
                                     "gender"_L1,     "objective"_L1,    "active"_L1,        "trainer_id"_L1,
                                     "photo"_L1,      "email"_L1,        "created_at"_L1,    "latest_weight"_L1,
                                     "scheduled_count"_L1, "last_activity"_L1};
    TrainerClient c;
    // A null slot marks a key that holds an integer: id, active, trainer_id and scheduled_count.
    // The pointers aim into c, so this table is built on each call and cannot be static as keys
    // is.
    std::optional<QString>* const texts[] = {nullptr, &c.firstName, &c.lastName, &c.phone, &c.gender, &c.objective,
                                             nullptr, nullptr, &c.photo, &c.email, &c.createdAt, &c.latestWeight,
                                             nullptr, &c.lastActivity};
    bool hasId = false;
    const QJsonObject o = v.toObject();
    // QJsonObject iterates sorted by key, so with several defects the one reported is the first by
    // key, not the first in the reply.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const auto value = it.value();
        const int key = keys.indexOf(it.key());
        // A key the table lacks gives a negative index, which has to be sorted out before
        // texts[key] is read.
        if (key < 0 || value.isNull())
            continue;
        const char* expected = nullptr;
        if (std::optional<QString>* text = texts[key]) {
            if (value.isString())
                *text = value.toString();
            else
                expected = "a text";
        } else {
            // An id of 0 is an integer and is still refused, with a message of its own. The other
            // three keys take 0 and negative numbers, and an active of 0 has a meaning for
            // isActive().
            const auto n = json::integerOf(value);
            if (!n)
                expected = "an integer";
            else if (key == Id && *n <= 0)
                expected = "an id above 0";
            else if (key == Id)
                c.id = *n, hasId = true;
            else
                (key == Active ? c.active : key == TrainerID ? c.trainerID : c.scheduledCount) = *n;
        }
        // A number under "email" ends here as "expected a text" with email as the place of the
        // error.
        if (expected)
            return std::unexpected(DecodeError{it.key(), u"expected "_s + QLatin1StringView(expected)});
    }
    // A null id was skipped by the loop, so it is reported as missing just like an absent one.
    if (!hasId)
        return std::unexpected(DecodeError{u"id"_s, u"missing"_s});
    return c;
}

QString TrainerClient::displayName() const
{
    // An unset name counts as empty: a last name "Roe" alone gives " Roe" before the trim and
    // "Roe" after it.
    const QString name = trimmedBlanks(QString(firstName.value_or(QString()) + u' ' + lastName.value_or(QString()))).toString();
    return name.isEmpty() ? u"Client"_s : name;
}

Decoded<ClientsResponse> ClientsResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ClientsResponse c;
    r.optionalList("clients"_L1, c.clients);
    r.optional("total"_L1, c.total);
    r.optional("page"_L1, c.page);
    r.optional("per"_L1, c.per);
    r.optional("total_pages"_L1, c.totalPages);
    // The reads above return nothing that is checked here, so a defect in them surfaces only
    // through finish. It takes over both reader and record and has to stay the last step.
    return std::move(r).finish(std::move(c));
}

Decoded<WeightMeasurement> WeightMeasurement::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    WeightMeasurement m;
    r.requiredId("id"_L1, m.id);
    r.optional("client_id"_L1, m.clientID);
    r.optional("measured_at"_L1, m.measuredAt);
    // Weight and body fat are text fields, so a bare JSON number here fails the record.
    r.optional("weight"_L1, m.weight);
    r.optional("body_fat"_L1, m.bodyFat);
    r.optional("notes"_L1, m.notes);
    return std::move(r).finish(std::move(m));
}

Decoded<BodyMeasurement> BodyMeasurement::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    BodyMeasurement m;
    r.requiredId("id"_L1, m.id);
    r.optional("measured_at"_L1, m.measuredAt);
    // The text "92.5" is accepted for a girth, the number 92.5 is not. A measurement may carry any
    // subset of these fields.
    r.optional("chest"_L1, m.chest);
    r.optional("waist"_L1, m.waist);
    r.optional("hips"_L1, m.hips);
    r.optional("left_arm"_L1, m.leftArm);
    r.optional("right_arm"_L1, m.rightArm);
    r.optional("left_thigh"_L1, m.leftThigh);
    r.optional("right_thigh"_L1, m.rightThigh);
    r.optional("neck"_L1, m.neck);
    r.optional("body_fat"_L1, m.bodyFat);
    return std::move(r).finish(std::move(m));
}

Decoded<ClientNote> ClientNote::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ClientNote n;
    // Beyond the id nothing has to be present: a note without content or read_at decodes with
    // those fields unset.
    r.requiredId("id"_L1, n.id);
    r.optional("client_id"_L1, n.clientID);
    r.optional("author_id"_L1, n.authorID);
    r.optional("content"_L1, n.content);
    r.optional("read_at"_L1, n.readAt);
    r.optional("created_at"_L1, n.createdAt);
    r.optional("author_email"_L1, n.authorEmail);
    return std::move(r).finish(std::move(n));
}

Decoded<ClientSession> ClientSession::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ClientSession s;
    r.requiredId("id"_L1, s.id);
    r.optional("workout_id"_L1, s.workoutID);
    r.optional("client_id"_L1, s.clientID);
    r.optional("started_at"_L1, s.startedAt);
    r.optional("completed_at"_L1, s.completedAt);
    r.optional("duration_seconds"_L1, s.durationSeconds);
    r.optional("day_name"_L1, s.dayName);
    return std::move(r).finish(std::move(s));
}

Decoded<ClientDetailResponse> ClientDetailResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ClientDetailResponse d;
    // The profile is the only required key of the reply, and decodeFlexMap reads it in place of a
    // record's fromJson.
    r.requiredWith("client"_L1, d.client, decodeFlexMap);
    // Workout::fromJson forgives wrongly typed fields, but an entry that is no object or has too
    // many exercise lines is still an error.
    r.optionalList("workouts"_L1, d.workouts);
    r.optionalList("weights"_L1, d.weights);
    r.optionalList("body_measurements"_L1, d.bodyMeasurements);
    r.optionalList("notes"_L1, d.notes);
    r.optionalList("sessions"_L1, d.sessions);
    return std::move(r).finish(std::move(d));
}

Decoded<ApprovalRow> ApprovalRow::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ApprovalRow a;
    // No key is required, not even an id, so an empty object gives a row with nothing set.
    r.optional("request_id"_L1, a.requestID);
    r.optional("client_profile_id"_L1, a.clientProfileID);
    r.optional("id"_L1, a.id);
    r.optional("email"_L1, a.email);
    r.optional("name"_L1, a.name);
    r.optional("role"_L1, a.role);
    r.optional("kind"_L1, a.kind);
    return std::move(r).finish(std::move(a));
}

QJsonObject ApprovalRow::toJson() const
{
    // Writes the same seven keys that fromJson reads, so a row survives being written and read
    // again. A new field belongs in both.
    QJsonObject o;
    json::putOptional(o, "request_id"_L1, requestID);
    json::putOptional(o, "client_profile_id"_L1, clientProfileID);
    json::putOptional(o, "id"_L1, id);
    json::putOptional(o, "email"_L1, email);
    json::putOptional(o, "name"_L1, name);
    json::putOptional(o, "role"_L1, role);
    json::putOptional(o, "kind"_L1, kind);
    return o;
}

Decoded<ApprovalsResponse> ApprovalsResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ApprovalsResponse a;
    // Without the key the list stays unset, which differs from an empty list.
    r.optionalList("pending"_L1, a.pending);
    return std::move(r).finish(std::move(a));
}

Decoded<MyTrainerResponse::Trainer> MyTrainerResponse::Trainer::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Trainer t;
    r.required("id"_L1, t.id);
    r.optional("firstName"_L1, t.firstName);
    r.optional("lastName"_L1, t.lastName);
    return std::move(r).finish(std::move(t));
}

QString MyTrainerResponse::Trainer::displayName() const
{
    // An empty first name with "Roe" gives " Roe", an unset one gives "Roe". Unlike
    // TrainerClient::displayName, nothing is trimmed and there is no fallback, so with both unset
    // the result is empty.
    QStringList parts;
    if (firstName)
        parts.append(*firstName);
    if (lastName)
        parts.append(*lastName);
    return parts.join(u' ');
}

Decoded<MyTrainerResponse::Pending> MyTrainerResponse::Pending::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(DecodeError{QString(), u"expected an object"_s});
    const QJsonObject o = v.toObject();
    Pending p;
    if (const QJsonValue id = o.value("request_id"_L1); id.isDouble()) {
        const double d = id.toDouble();
        // Takes whole numbers only: 12.0 gives 12 and 12.5 leaves requestID unset. The bound lies
        // just under 2^53, up to which a double holds every integer exactly.
        if (d == std::floor(d) && std::abs(d) < 9.0e15)
            p.requestID = id.toInteger();
    }
    const QJsonValue trainer = o.value("trainer"_L1);
    // A text fills only trainerName, a valid trainer object fills both fields, and for anything
    // else the error of Trainer::fromJson is dropped and both stay unset.
    if (trainer.isString()) {
        p.trainerName = trainer.toString();
    } else if (auto t = Trainer::fromJson(trainer)) {
        // The name has to be built before the next line moves the trainer away.
        p.trainerName = t->displayName();
        p.trainer = std::move(*t);
    }
    return p;
}

Decoded<MyTrainerResponse> MyTrainerResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    MyTrainerResponse m;
    r.optionalRecord("trainer"_L1, m.trainer);
    r.optionalRecord("pending"_L1, m.pending);
    return std::move(r).finish(std::move(m));
}

Decoded<ActionReply> ActionReply::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(DecodeError{QString(), u"expected an object"_s});
    // Lenient: only an object is asked for; a `success` or `error` of another type is ignored.
    const QJsonObject o = v.toObject();
    // Both fields start unset, so an empty object decodes. A success of 1 is not a Bool and stays
    // unset, and refused() then answers false.
    ActionReply a;
    if (o.value("success"_L1).isBool())
        a.success = o.value("success"_L1).toBool();
    if (o.value("error"_L1).isString())
        a.error = o.value("error"_L1).toString();
    return a;
}

} // namespace ztl
