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

// The records of the training partners' own screens. They decode strictly: a required key that
// is missing or null, or any value of another JSON type, fails the whole reply (the tolerant
// lookups above stay what the hub card and the start flow read).
namespace ztl::partners {

// A current partner, or a user this user blocked (`since` is then the day of the block).
struct Partner {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> since;
    static Decoded<Partner> fromJson(const QJsonValue& v);
};

struct ReceivedInvite {
    qint64 id = 0;
    std::optional<QString> from;
    std::optional<QString> createdAt;
    std::optional<QString> expiresAt;
    // Present when the invitation carries a workout.
    std::optional<QString> workoutTitle;
    static Decoded<ReceivedInvite> fromJson(const QJsonValue& v);
};

struct SentInvite {
    qint64 id = 0;
    std::optional<QString> email;
    std::optional<QString> status;
    std::optional<QString> createdAt;
    std::optional<QString> expiresAt;
    static Decoded<SentInvite> fromJson(const QJsonValue& v);
};

// The reply of partners_overview.
struct PartnersOverview {
    std::optional<bool> success;
    std::optional<bool> eligible;
    std::optional<QString> reason;
    std::optional<bool> suspended;
    std::optional<qint64> remainingToday;
    std::optional<QList<Partner>> partners;
    std::optional<QList<ReceivedInvite>> received;
    std::optional<QList<SentInvite>> sent;
    std::optional<QList<Partner>> blocked;
    static Decoded<PartnersOverview> fromJson(const QJsonValue& v);
};

// One joint workout or joint-workout invitation.
struct SharedItem {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> workoutTitle;
    std::optional<QString> status;
    std::optional<QString> createdAt;
    std::optional<qint64> workoutId;
    std::optional<QString> myState;
    static Decoded<SharedItem> fromJson(const QJsonValue& v);
};

// The reply of shared_overview.
struct SharedOverview {
    std::optional<bool> success;
    std::optional<qint64> remainingToday;
    std::optional<QList<SharedItem>> received;
    std::optional<QList<SharedItem>> sent;
    std::optional<QList<SharedItem>> active;
    static Decoded<SharedOverview> fromJson(const QJsonValue& v);
};

// One participant's progress in a joint workout.
struct SharedPart {
    QString state;
    qint64 done = 0;
    qint64 total = 0;
    static Decoded<SharedPart> fromJson(const QJsonValue& v);
};

// The reply of shared_status.
struct SharedStatus {
    SharedPart me;
    SharedPart partner;
    std::optional<QString> partnerName;
    std::optional<QString> planRev;
    static Decoded<SharedStatus> fromJson(const QJsonValue& v);
};

// The reply of shared_compare.
struct SharedCompare {
    struct Side {
        qint64 sets = 0;
        double volume = 0;
        qint64 durationSeconds = 0;
        static Decoded<Side> fromJson(const QJsonValue& v);
    };
    struct ExSide {
        double bestWeight = 0;
        qint64 bestReps = 0;
        double volume = 0;
        qint64 sets = 0;
        static Decoded<ExSide> fromJson(const QJsonValue& v);
    };
    struct Ex {
        qint64 exerciseId = 0;
        QString name;
        std::optional<ExSide> me;
        std::optional<ExSide> partner;
        static Decoded<Ex> fromJson(const QJsonValue& v);
    };
    bool partnerFinished = false;
    std::optional<QString> partnerName;
    Side me;
    std::optional<Side> partner;
    QList<Ex> exercises;
    static Decoded<SharedCompare> fromJson(const QJsonValue& v);
};

// The reply of a partner action: only its flag, which no screen consults (a reply that
// decodes counts as done).
struct ActionReply {
    std::optional<bool> success;
    static Decoded<ActionReply> fromJson(const QJsonValue& v);
};

// The reply of an answer from the hub: "accept" may name the workout to start.
struct AnswerReply {
    std::optional<bool> success;
    std::optional<qint64> workoutId;
    static Decoded<AnswerReply> fromJson(const QJsonValue& v);
};

} // namespace ztl::partners
