#include "models/shared_workouts.h"

namespace ztl {

using namespace Qt::StringLiterals;

Decoded<SharedOverview> SharedOverview::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    SharedOverview out;
    for (const auto& [key, list] : {std::pair{"received"_L1, &out.received}, std::pair{"active"_L1, &out.active}}) {
        const QJsonValue entries = v.toObject().value(key);
        if (!entries.isArray())
            continue;
        const QJsonArray array = entries.toArray();
        if (array.size() > kMaxListEntries)
            return std::unexpected(nested(key, tooManyEntries()));
        QList<SharedItem> items;
        for (const QJsonValue& entry : array) {
            const QJsonObject o = entry.toObject();
            const auto id = json::tryInt(o, "id"_L1);
            if (!id || *id <= 0)
                return std::unexpected(DecodeError{key + u".id"_s, id ? u"not above 0"_s : u"missing"_s});
            items.append({*id, json::tryInt(o, "workout_id"_L1), json::tryString(o, "my_state"_L1)});
        }
        *list = items;
    }
    return out;
}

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
    if (received.isUndefined() || received.isNull())
        return out;
    if (!received.isArray())
        return std::unexpected(DecodeError{u"received"_s, u"not a list"_s});
    const QJsonArray list = received.toArray();
    if (list.size() > kMaxListEntries)
        return std::unexpected(nested("received"_L1, tooManyEntries()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            return std::unexpected(DecodeError{u"received[%1]"_s.arg(i), u"not an object"_s});
    }
    out.receivedCount = list.size();
    return out;
}

} // namespace ztl
