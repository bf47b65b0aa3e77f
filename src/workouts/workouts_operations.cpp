#include "workouts/workouts_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::workouts {

Decoded<PartnersOverview> PartnersOverview::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(DecodeError{{}, u"not an object"_s});
    PartnersOverview out;
    const QJsonValue received = v.toObject().value("received"_L1);
    if (received.isUndefined() || received.isNull())
        return out;
    if (!received.isArray())
        return std::unexpected(DecodeError{u"received"_s, u"not a list"_s});
    const QJsonArray list = received.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            return std::unexpected(DecodeError{u"received[%1]"_s.arg(i), u"not an object"_s});
    }
    out.receivedCount = list.size();
    return out;
}

void partnersOverview(APIClient& api, QObject* context, Done<PartnersOverview> done)
{
    api.get<PartnersOverview>(u"partners_overview"_s, {}, context, std::move(done));
}

} // namespace ztl::workouts
