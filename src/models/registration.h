#pragma once

#include "models/decode.h"

#include <QHashFunctions>

namespace ztl {

// A trainer that new clients can choose (trainers_public).
struct PublicTrainer {
    qint64 id = 0;
    std::optional<QString> firstName;
    std::optional<QString> lastName;

    static Decoded<PublicTrainer> fromJson(const QJsonValue& v);
    QJsonObject toJson() const;
    bool operator==(const PublicTrainer&) const = default;
};
size_t qHash(const PublicTrainer& trainer, size_t seed = 0);

// The reply of trainers_public.
struct TrainersPublicResponse {
    std::optional<QList<PublicTrainer>> trainers;

    static Decoded<TrainersPublicResponse> fromJson(const QJsonValue& v);
    QJsonObject toJson() const;
};

// The reply of auth_register.
struct RegisterResponse {
    std::optional<bool> success;
    std::optional<QString> message;

    static Decoded<RegisterResponse> fromJson(const QJsonValue& v);
    QJsonObject toJson() const;
};

} // namespace ztl
