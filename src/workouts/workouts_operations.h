#pragma once

#include "api/api_client.h"
#include "api/operations.h"

// The web operations of the workouts tab that no other subsystem sends already (the list's
// and the delete's are planning's, the joint workouts' overview is execution's).
namespace ztl::workouts {

using ztl::Done;

// What the hub reads of the training partners' overview: how many partner invitations wait.
struct PartnersOverview {
    std::optional<qsizetype> receivedCount;
    static Decoded<PartnersOverview> fromJson(const QJsonValue& v);
};
void partnersOverview(APIClient& api, QObject* context, Done<PartnersOverview> done);

} // namespace ztl::workouts
