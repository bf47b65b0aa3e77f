#pragma once

#include "models/flex.h"
#include "models/workout.h"

#include <QHashFunctions>

namespace ztl {

// One client of the signed-in trainer. Identified by id: equality and the hash ignore the
// other fields.
struct TrainerClient {
    qint64 id = 0;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> gender;
    std::optional<QString> objective;
    std::optional<qint64> active;
    std::optional<qint64> trainerID;
    std::optional<QString> photo;
    std::optional<QString> email;
    std::optional<QString> createdAt;
    std::optional<QString> latestWeight;
    std::optional<qint64> scheduledCount;
    std::optional<QString> lastActivity;

    static Decoded<TrainerClient> fromJson(const QJsonValue& v);

    // "First Last" without surrounding blanks, or "Client" when that leaves nothing.
    QString displayName() const;
    // Only an explicit 0 marks an inactive client.
    bool isActive() const { return active.value_or(1) != 0; }

    bool operator==(const TrainerClient& other) const { return id == other.id; }
};

inline size_t qHash(const TrainerClient& c, size_t seed = 0) noexcept
{
    return ::qHash(c.id, seed);
}

// The reply of trainer_clients: one page of the client list.
struct ClientsResponse {
    std::optional<QList<TrainerClient>> clients;
    std::optional<qint64> total;
    std::optional<qint64> page;
    std::optional<qint64> per;
    std::optional<qint64> totalPages;

    static Decoded<ClientsResponse> fromJson(const QJsonValue& v);
};

struct WeightMeasurement {
    qint64 id = 0;
    std::optional<qint64> clientID;
    std::optional<QString> measuredAt;
    std::optional<QString> weight;
    std::optional<QString> bodyFat;
    std::optional<QString> notes;

    static Decoded<WeightMeasurement> fromJson(const QJsonValue& v);
    bool operator==(const WeightMeasurement&) const = default;
};

// Circumferences in centimetres and body fat in percent, all as decimal text.
struct BodyMeasurement {
    qint64 id = 0;
    std::optional<QString> measuredAt;
    std::optional<QString> chest;
    std::optional<QString> waist;
    std::optional<QString> hips;
    std::optional<QString> leftArm;
    std::optional<QString> rightArm;
    std::optional<QString> leftThigh;
    std::optional<QString> rightThigh;
    std::optional<QString> neck;
    std::optional<QString> bodyFat;

    static Decoded<BodyMeasurement> fromJson(const QJsonValue& v);
    bool operator==(const BodyMeasurement&) const = default;
};

struct ClientNote {
    qint64 id = 0;
    std::optional<qint64> clientID;
    std::optional<qint64> authorID;
    std::optional<QString> content;
    std::optional<QString> readAt;
    std::optional<QString> createdAt;
    std::optional<QString> authorEmail;

    static Decoded<ClientNote> fromJson(const QJsonValue& v);
    bool operator==(const ClientNote&) const = default;
};

struct ClientSession {
    qint64 id = 0;
    std::optional<qint64> workoutID;
    std::optional<qint64> clientID;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt; // absent while the session runs
    std::optional<qint64> durationSeconds;
    std::optional<QString> dayName;

    static Decoded<ClientSession> fromJson(const QJsonValue& v);
    bool operator==(const ClientSession&) const = default;
};

// The reply of client_detail. The profile is free-form and never fails; the workouts are
// tolerant; every other list is strict.
struct ClientDetailResponse {
    FlexMap client;
    std::optional<QList<Workout>> workouts;
    std::optional<QList<WeightMeasurement>> weights;
    std::optional<QList<BodyMeasurement>> bodyMeasurements;
    std::optional<QList<ClientNote>> notes;
    std::optional<QList<ClientSession>> sessions;

    static Decoded<ClientDetailResponse> fromJson(const QJsonValue& v);
};

// One pending approval of the trainer (approvals_list); every field is optional and typed.
struct ApprovalRow {
    std::optional<qint64> requestID;
    std::optional<qint64> clientProfileID;
    std::optional<qint64> id;
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> role;
    std::optional<QString> kind;

    static Decoded<ApprovalRow> fromJson(const QJsonValue& v);
    // The keys in reply order, each only when set.
    QJsonObject toJson() const;
    bool operator==(const ApprovalRow&) const = default;
};

// The reply of approvals_list.
struct ApprovalsResponse {
    std::optional<QList<ApprovalRow>> pending;
    static Decoded<ApprovalsResponse> fromJson(const QJsonValue& v);
};

// The reply of my_trainer: the client's trainer (strict) and the open request (lenient).
struct MyTrainerResponse {
    // Camel-case keys, unlike the public trainers' list.
    struct Trainer {
        qint64 id = 0;
        std::optional<QString> firstName;
        std::optional<QString> lastName;

        static Decoded<Trainer> fromJson(const QJsonValue& v);
        // The parts that are set, joined by one blank; an empty part keeps its blank.
        QString displayName() const;
        bool operator==(const Trainer&) const = default;
    };
    // Never fails once it is an object: a defect leaves the field empty.
    struct Pending {
        std::optional<qint64> requestID;
        std::optional<Trainer> trainer;
        // The trainer as a text, or the trainer object's name.
        std::optional<QString> trainerName;

        static Decoded<Pending> fromJson(const QJsonValue& v);
        bool operator==(const Pending&) const = default;
    };

    std::optional<Trainer> trainer;
    std::optional<Pending> pending;

    static Decoded<MyTrainerResponse> fromJson(const QJsonValue& v);
};

// An acknowledgement (trainer_client_create, trainer_request_create, trainer_request_cancel):
// an object with an optional `success` and, on a refusal, an optional `error`.
struct ActionReply {
    std::optional<bool> success;
    std::optional<QString> error;

    static Decoded<ActionReply> fromJson(const QJsonValue& v);
    // Only an explicit false is a refusal.
    bool refused() const { return success == false; }
};

} // namespace ztl

template <>
struct std::hash<ztl::TrainerClient> {
    size_t operator()(const ztl::TrainerClient& c) const noexcept { return ztl::qHash(c); }
};
