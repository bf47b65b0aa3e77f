#pragma once

#include "models/decode.h"

namespace ztl {

// The joint workouts the execution screen and the workouts hub look into: the ids, the
// workout and where the user stands in it.
struct SharedItem {
    qint64 id = 0;
    std::optional<qint64> workoutId;
    std::optional<QString> myState;
};

// The reply of shared_overview. Each list is optional; an entry without an integer id fails
// the whole reply.
struct SharedOverview {
    std::optional<QList<SharedItem>> received;
    std::optional<QList<SharedItem>> active;
    static Decoded<SharedOverview> fromJson(const QJsonValue& v);
    // The first active joint workout of this workout.
    std::optional<qint64> sharedIDFor(qint64 workoutID) const;
};

// What the hub reads of the training partners' overview: how many partner invitations wait.
struct PartnersOverview {
    std::optional<qsizetype> receivedCount;
    static Decoded<PartnersOverview> fromJson(const QJsonValue& v);
};

} // namespace ztl
