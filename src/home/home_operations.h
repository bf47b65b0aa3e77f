#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/dashboard.h"

// The web operations of the home (the progress record, the workouts list, the notifications
// list and the copy for today are their own subsystems' functions).
namespace ztl::home {

using ztl::Done;

// GET dashboard.
void dashboard(APIClient& api, QObject* context, Done<DashboardResponse> done);

} // namespace ztl::home
