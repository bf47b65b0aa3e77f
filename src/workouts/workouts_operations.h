#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/shared_workouts.h"

// The web operations of the workouts tab that no other subsystem sends already (the list's
// and the delete's are planning's, the joint workouts' overview is execution's).
namespace ztl::workouts {

using ztl::Done;
using ztl::PartnersOverview;

void partnersOverview(APIClient& api, QObject* context, Done<PartnersOverview> done);

} // namespace ztl::workouts
