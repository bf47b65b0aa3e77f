#include "models/progress.h"

namespace ztl {

using namespace Qt::StringLiterals;

namespace {

// The points made of a day and one value text differ only in the value's key.
template <typename Point>
Decoded<Point> datedValue(const QJsonValue& v, QLatin1StringView valueKey, std::optional<QString> Point::*value)
{
    StrictReader r(v);
    Point p;
    r.required("d"_L1, p.d);
    r.optional(valueKey, p.*value);
    return std::move(r).finish(std::move(p));
}

} // namespace

Decoded<WeightPoint> WeightPoint::fromJson(const QJsonValue& v)
{
    return datedValue(v, "w"_L1, &WeightPoint::w);
}

Decoded<FatPoint> FatPoint::fromJson(const QJsonValue& v)
{
    return datedValue(v, "f"_L1, &FatPoint::f);
}

Decoded<KcalPoint> KcalPoint::fromJson(const QJsonValue& v)
{
    return datedValue(v, "kcal"_L1, &KcalPoint::kcal);
}

Decoded<VolumePoint> VolumePoint::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    VolumePoint p;
    r.required("d"_L1, p.d);
    r.optional("vol"_L1, p.vol);
    r.optional("sessions"_L1, p.sessions);
    r.optional("maxw"_L1, p.maxw);
    return std::move(r).finish(std::move(p));
}

Decoded<PersonalRecord> PersonalRecord::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    PersonalRecord p;
    r.requiredId("id"_L1, p.id);
    r.optional("name"_L1, p.name);
    r.optional("max_w"_L1, p.maxW);
    r.optional("min_value"_L1, p.minValue);
    r.optional("max_value"_L1, p.maxValue);
    return std::move(r).finish(std::move(p));
}

Decoded<ExerciseHistoryPoint> ExerciseHistoryPoint::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ExerciseHistoryPoint p;
    r.required("date"_L1, p.date);
    r.required("exercise_id"_L1, p.exerciseID);
    r.optional("max_weight"_L1, p.maxWeight);
    return std::move(r).finish(std::move(p));
}

Decoded<ProgressData> ProgressData::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    ProgressData p;
    r.optionalList("prs"_L1, p.prs);
    r.optionalList("weights"_L1, p.weights);
    r.optionalList("chart_weights"_L1, p.chartWeights);
    r.optionalList("chart_volume"_L1, p.chartVolume);
    r.optionalList("chart_fat"_L1, p.chartFat);
    r.optionalList("body_measurements"_L1, p.bodyMeasurements);
    r.optionalList("exercise_history"_L1, p.exerciseHistory);
    r.optionalList("chart_kcal"_L1, p.chartKcal);
    return std::move(r).finish(std::move(p));
}

} // namespace ztl
