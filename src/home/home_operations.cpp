/*
 * Forwards the home's single web request to the API client, moving the callback along.
 */
#include "home/home_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::home {

void dashboard(APIClient& api, QObject* context, Done<DashboardResponse> done)
{
    api.get<DashboardResponse>(u"dashboard"_s, {}, context, std::move(done));
}

} // namespace ztl::home
