/*
 * Posts the rows of either import wrapped in an "items" object and hands the decoded reply to the
 * caller's `done`.
 */
#include "health/health_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::health {

// An absent key leaves its field unset, so callers can choose what absence means; the importers
// take it as failure and zero.
Decoded<ImportResponse> ImportResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ImportResponse out;
    r.optional("success"_L1, out.success);
    r.optional("imported"_L1, out.imported);
    return std::move(r).finish(std::move(out));
}

void measurementsImport(APIClient& api, const QJsonArray& items, QObject* context, Done<ImportResponse> done)
{
    api.post<ImportResponse>(u"my_measurements_import"_s, QJsonObject{{u"items"_s, items}}, context, std::move(done));
}

void workoutsImport(APIClient& api, const QJsonArray& items, QObject* context, Done<ImportResponse> done)
{
    api.post<ImportResponse>(u"health_workouts_import"_s, QJsonObject{{u"items"_s, items}}, context, std::move(done));
}

} // namespace ztl::health
