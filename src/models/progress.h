#pragma once

#include "models/trainer_client.h"

namespace ztl {

// Chart points: a "yyyy-MM-dd" day and values as decimal text, unvalidated (the charts
// decide what they can draw). They carry no identity; lists keep the order sent.
struct WeightPoint {
    QString d;
    std::optional<QString> w;

    static Decoded<WeightPoint> fromJson(const QJsonValue& v);
    bool operator==(const WeightPoint&) const = default;
};

struct VolumePoint {
    QString d;
    std::optional<QString> vol;
    std::optional<qint64> sessions;
    std::optional<QString> maxw;

    static Decoded<VolumePoint> fromJson(const QJsonValue& v);
    bool operator==(const VolumePoint&) const = default;
};

struct FatPoint {
    QString d;
    std::optional<QString> f;

    static Decoded<FatPoint> fromJson(const QJsonValue& v);
    bool operator==(const FatPoint&) const = default;
};

struct KcalPoint {
    QString d;
    std::optional<QString> kcal;

    static Decoded<KcalPoint> fromJson(const QJsonValue& v);
    bool operator==(const KcalPoint&) const = default;
};

// The best lift of one exercise; id is the exercise's and the row identity.
struct PersonalRecord {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> maxW;
    std::optional<QString> minValue;
    std::optional<QString> maxValue;

    static Decoded<PersonalRecord> fromJson(const QJsonValue& v);
    bool operator==(const PersonalRecord&) const = default;
};

// The heaviest weight of one exercise in one workout.
struct ExerciseHistoryPoint {
    qint64 exerciseID = 0;
    QString date;
    std::optional<QString> maxWeight;

    static Decoded<ExerciseHistoryPoint> fromJson(const QJsonValue& v);
    bool operator==(const ExerciseHistoryPoint&) const = default;
};

// The reply of progress_data. Strict throughout: one bad element fails the whole reply.
struct ProgressData {
    std::optional<QList<WeightPoint>> chartWeights;
    std::optional<QList<VolumePoint>> chartVolume;
    std::optional<QList<FatPoint>> chartFat;
    std::optional<QList<PersonalRecord>> prs;
    std::optional<QList<WeightMeasurement>> weights;
    std::optional<QList<BodyMeasurement>> bodyMeasurements;
    std::optional<QList<ExerciseHistoryPoint>> exerciseHistory;
    std::optional<QList<KcalPoint>> chartKcal;

    static Decoded<ProgressData> fromJson(const QJsonValue& v);
    // A whole reply: a long exercise history is parsed in slices on threads of their own (the
    // parse of two years' history took the longest part of the decode), with the same result
    // and the same failures as the parse of the whole text.
    static Decoded<ProgressData> fromBytes(const QByteArray& bytes);
    bool operator==(const ProgressData&) const = default;
};

} // namespace ztl
