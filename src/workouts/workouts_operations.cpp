/*
 * Sends the read for the partners' overview and passes its outcome on to `done`.
 */
#include "workouts/workouts_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::workouts {

void partnersOverview(APIClient& api, QObject* context, Done<PartnersOverview> done)
{
    api.get<PartnersOverview>(u"partners_overview"_s, {}, context, std::move(done));
}

} // namespace ztl::workouts
