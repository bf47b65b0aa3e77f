/*
 * Turns JSON replies about partners and shared workouts into typed records. The decoders in ztl
 * are written by hand and keep only a few values, such as a count of invitations or the ids that
 * sharedIDFor later searches. Those in ztl::partners decode whole replies: each hands its fields
 * to a StrictReader and returns what finish gives, and larger records are built from smaller ones.
 * SharedOverview and PartnersOverview exist in both namespaces as separate types, so the namespace
 * decides which rules apply to a reply.
 */
#include "models/shared_workouts.h"

namespace ztl {

using namespace Qt::StringLiterals;

// Lenient about the lists but not about their entries: a missing or mistyped list is skipped,
// while one bad entry fails the whole overview, the other list included.
Decoded<SharedOverview> SharedOverview::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    SharedOverview out;
    // The pointers let one loop body fill both members. A skipped list stays unset, whereas an
    // empty array sets an empty list, so the two cases remain distinguishable.
    for (const auto& [key, list] : {std::pair{"received"_L1, &out.received}, std::pair{"active"_L1, &out.active}}) {
        const QJsonValue entries = v.toObject().value(key);
        if (!entries.isArray())
            continue;
        const QJsonArray array = entries.toArray();
        // Checked before any entry is read, so an oversized list costs no decoding. Exactly
        // kMaxListEntries entries still pass.
        if (array.size() > kMaxListEntries)
            return std::unexpected(nested(key, tooManyEntries()));
        QList<SharedItem> items;
        for (const QJsonValue& entry : array) {
            // An entry that is not an object becomes an empty object here, so it fails below as a
            // missing id.
            const QJsonObject o = entry.toObject();
            const auto id = json::tryInt(o, "id"_L1);
            // An id of 0 under "active" fails as "active.id" with "not above 0". The path carries
            // no index.
            if (!id || *id <= 0)
                return std::unexpected(DecodeError{key + u".id"_s, id ? u"not above 0"_s : u"missing"_s});
            // The other two values may be absent without dropping the entry.
            items.append({*id, json::tryInt(o, "workout_id"_L1), json::tryString(o, "my_state"_L1)});
        }
        *list = items;
    }
    return out;
}

// Looks through the active list only and returns the first match. With active items 7 and 9 both
// on workout 40, asking for 40 gives 7. An unset list gives no id, and items without a workout id
// are passed over.
std::optional<qint64> SharedOverview::sharedIDFor(qint64 workoutID) const
{
    for (const SharedItem& item : active.value_or(QList<SharedItem>{})) {
        if (item.workoutId && *item.workoutId == workoutID)
            return item.id;
    }
    return std::nullopt;
}

Decoded<PartnersOverview> PartnersOverview::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    PartnersOverview out;
    const QJsonValue received = v.toObject().value("received"_L1);
    // Absent or null means nothing to count, so receivedCount keeps its default. Any other value
    // that is not an array is an error, unlike in SharedOverview.
    if (received.isUndefined() || received.isNull())
        return out;
    if (!received.isArray())
        return std::unexpected(DecodeError{u"received"_s, u"not a list"_s});
    const QJsonArray list = received.toArray();
    if (list.size() > kMaxListEntries)
        return std::unexpected(nested("received"_L1, tooManyEntries()));
    // Only the kind of each entry is checked, not its contents. A number in third place fails as
    // "received[2]".
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            return std::unexpected(DecodeError{u"received[%1]"_s.arg(i), u"not an object"_s});
    }
    out.receivedCount = list.size();
    return out;
}

} // namespace ztl

namespace ztl::partners {

using namespace Qt::StringLiterals;

namespace {

// Whole numbers pass too, since Qt reports every JSON number as a double, but text such as "80" is
// refused. The error path is empty because only the value is known here, not its field.
Decoded<double> number(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::unexpected(DecodeError{QString(), u"expected a number"_s});
    return v.toDouble();
}

// Accepts only JSON true or false; 0, 1 and "true" are refused.
Decoded<bool> flag(const QJsonValue& v)
{
    if (!v.isBool())
        return std::unexpected(DecodeError{QString(), u"expected a flag"_s});
    return v.toBool();
}

} // namespace

// No read is checked where it is made. The outcome comes from finish, which must stay last because
// it consumes both the reader and the record.
Decoded<Partner> Partner::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Partner out;
    r.requiredId("id"_L1, out.id);
    r.optional("name"_L1, out.name);
    r.optional("since"_L1, out.since);
    return std::move(r).finish(std::move(out));
}

Decoded<ReceivedInvite> ReceivedInvite::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ReceivedInvite out;
    r.requiredId("id"_L1, out.id);
    r.optional("from"_L1, out.from);
    r.optional("created_at"_L1, out.createdAt);
    r.optional("expires_at"_L1, out.expiresAt);
    r.optional("workout_title"_L1, out.workoutTitle);
    return std::move(r).finish(std::move(out));
}

Decoded<SentInvite> SentInvite::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SentInvite out;
    r.requiredId("id"_L1, out.id);
    r.optional("email"_L1, out.email);
    r.optional("status"_L1, out.status);
    r.optional("created_at"_L1, out.createdAt);
    r.optional("expires_at"_L1, out.expiresAt);
    return std::move(r).finish(std::move(out));
}

// A success of false is stored like any other value, so callers must look at it themselves even
// after a decode that worked.
Decoded<PartnersOverview> PartnersOverview::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    PartnersOverview out;
    r.optional("success"_L1, out.success);
    r.optional("eligible"_L1, out.eligible);
    r.optional("reason"_L1, out.reason);
    r.optional("suspended"_L1, out.suspended);
    r.optional("remaining_today"_L1, out.remainingToday);
    r.optionalList("partners"_L1, out.partners);
    r.optionalList("received"_L1, out.received);
    r.optionalList("sent"_L1, out.sent);
    r.optionalList("blocked"_L1, out.blocked);
    return std::move(r).finish(std::move(out));
}

Decoded<SharedItem> SharedItem::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SharedItem out;
    r.requiredId("id"_L1, out.id);
    r.optional("name"_L1, out.name);
    r.optional("workout_title"_L1, out.workoutTitle);
    r.optional("status"_L1, out.status);
    r.optional("created_at"_L1, out.createdAt);
    r.optionalId("workout_id"_L1, out.workoutId);
    r.optional("my_state"_L1, out.myState);
    return std::move(r).finish(std::move(out));
}

// Unlike its namesake in ztl, this also keeps the sent list, and its items carry names, titles and
// dates.
Decoded<SharedOverview> SharedOverview::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SharedOverview out;
    r.optional("success"_L1, out.success);
    r.optional("remaining_today"_L1, out.remainingToday);
    r.optionalList("received"_L1, out.received);
    r.optionalList("sent"_L1, out.sent);
    r.optionalList("active"_L1, out.active);
    return std::move(r).finish(std::move(out));
}

Decoded<SharedPart> SharedPart::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SharedPart out;
    r.required("state"_L1, out.state);
    r.required("done"_L1, out.done);
    r.required("total"_L1, out.total);
    return std::move(r).finish(std::move(out));
}

// Both sides are required here, whereas SharedCompare accepts a reply without the partner's side.
Decoded<SharedStatus> SharedStatus::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SharedStatus out;
    r.requiredRecord("me"_L1, out.me);
    r.requiredRecord("partner"_L1, out.partner);
    r.optional("partner_name"_L1, out.partnerName);
    r.optional("plan_rev"_L1, out.planRev);
    return std::move(r).finish(std::move(out));
}

Decoded<SharedCompare::Side> SharedCompare::Side::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Side out;
    r.required("sets"_L1, out.sets);
    // Volume can have a fraction, so it goes through number, while the set count and duration use
    // the plain read.
    r.requiredWith("volume"_L1, out.volume, number);
    r.required("duration_seconds"_L1, out.durationSeconds);
    return std::move(r).finish(std::move(out));
}

Decoded<SharedCompare::ExSide> SharedCompare::ExSide::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ExSide out;
    r.requiredWith("best_weight"_L1, out.bestWeight, number);
    r.required("best_reps"_L1, out.bestReps);
    r.requiredWith("volume"_L1, out.volume, number);
    r.required("sets"_L1, out.sets);
    return std::move(r).finish(std::move(out));
}

// Either side may be absent, so an exercise can carry figures for one person only. Check a side
// before using it.
Decoded<SharedCompare::Ex> SharedCompare::Ex::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    Ex out;
    r.required("exercise_id"_L1, out.exerciseId);
    r.required("name"_L1, out.name);
    r.optionalRecord("me"_L1, out.me);
    r.optionalRecord("partner"_L1, out.partner);
    return std::move(r).finish(std::move(out));
}

Decoded<SharedCompare> SharedCompare::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    SharedCompare out;
    r.requiredWith("partner_finished"_L1, out.partnerFinished, flag);
    r.optional("partner_name"_L1, out.partnerName);
    r.requiredRecord("me"_L1, out.me);
    r.optionalRecord("partner"_L1, out.partner);
    // The list itself is required, so it is decoded through requiredWith and a kind check of its
    // own rather than optionalList. Null or an object in its place fails with "expected a list".
    r.requiredWith("exercises"_L1, out.exercises, [](const QJsonValue& list) -> Decoded<QList<Ex>> {
        if (!list.isArray())
            return std::unexpected(DecodeError{QString(), u"expected a list"_s});
        return StrictReader::decodeList<Ex>(list.toArray());
    });
    return std::move(r).finish(std::move(out));
}

Decoded<ActionReply> ActionReply::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ActionReply out;
    r.optional("success"_L1, out.success);
    return std::move(r).finish(std::move(out));
}

// The workout id is optional even when success is true, so a caller must test for it before
// opening the workout.
Decoded<AnswerReply> AnswerReply::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    AnswerReply out;
    r.optional("success"_L1, out.success);
    r.optional("workout_id"_L1, out.workoutId);
    return std::move(r).finish(std::move(out));
}

} // namespace ztl::partners
