#include "models/progress.h"

#include "models/json_slices.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace ztl {

using namespace Qt::StringLiterals;

namespace {

// Two years of history are tens of thousands of these small records: each decodes in one pass
// over its object (about half the time of a lookup per key), with the rules of StrictReader:
// null is absent, a present value of another type fails the record, unknown keys are ignored.
struct OnePass {
    enum Kind { RequiredText, OptionalText, RequiredInteger };
    struct Field {
        Kind kind;
        QString* text = nullptr;
        std::optional<QString>* optionalText = nullptr;
        qint64* integer = nullptr;
    };

    template <std::size_t N>
    static std::optional<DecodeError> read(const QJsonValue& v, const json::KeyTable& keys,
                                           const std::array<QLatin1StringView, N>& names, const std::array<Field, N>& fields)
    {
        if (!v.isObject())
            return notAnObject();
        std::array<bool, N> seen{};
        const QJsonObject o = v.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            const int key = keys.indexOf(it.key());
            if (key < 0)
                continue;
            const auto value = it.value();
            if (value.isNull())
                continue;
            const Field& f = fields[std::size_t(key)];
            if (f.kind == RequiredInteger) {
                const auto n = json::integerOf(value);
                if (!n)
                    return DecodeError{QString(names[std::size_t(key)]), u"expected an integer"_s};
                *f.integer = *n;
            } else if (!value.isString()) {
                return DecodeError{QString(names[std::size_t(key)]), u"expected a text"_s};
            } else if (f.kind == RequiredText) {
                *f.text = value.toString();
            } else {
                *f.optionalText = value.toString();
            }
            seen[std::size_t(key)] = true;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!seen[i] && fields[i].kind != OptionalText)
                return DecodeError{QString(names[i]), u"missing"_s};
        }
        return std::nullopt;
    }
};

// The points made of a day and one value text differ only in the value's key.
template <typename Point>
Decoded<Point> datedValue(const QJsonValue& v, QLatin1StringView valueKey, std::optional<QString> Point::*value)
{
    static const json::KeyTable keys{"d"_L1, valueKey};
    Point p;
    if (auto error = OnePass::read<2>(v, keys, {"d"_L1, valueKey},
                                      {{{OnePass::RequiredText, &p.d}, {OnePass::OptionalText, nullptr, &(p.*value)}}}))
        return std::unexpected(std::move(*error));
    return p;
}

// Years of history are tens of thousands of entries: past two slices' worth, they decode in
// slices on threads of their own, joined in order; the first entry that fails fails the list,
// as one pass would.
Decoded<QList<ExerciseHistoryPoint>> historyList(const QJsonValue& v)
{
    if (!v.isArray())
        return std::unexpected(DecodeError{QString(), u"expected a list"_s});
    const QJsonArray array = v.toArray();
    constexpr qsizetype kSlice = 4096;
    constexpr qsizetype kMostSlices = 8;
    const qsizetype size = array.size();
    if (size < 2 * kSlice || size > kMaxListEntries)
        return StrictReader::decodeList<ExerciseHistoryPoint>(array);
    const qsizetype slices = std::min(kMostSlices, (size + kSlice - 1) / kSlice);
    std::vector<Decoded<QList<ExerciseHistoryPoint>>> parts(size_t(slices), QList<ExerciseHistoryPoint>{});
    json::runTasks(slices, [&](qsizetype k) {
        parts[size_t(k)] = StrictReader::decodeList<ExerciseHistoryPoint>(array, size * k / slices, size * (k + 1) / slices);
    });
    // Joined in order: the first failure fails the list.
    QList<ExerciseHistoryPoint> all;
    all.reserve(size);
    for (auto& part : parts) {
        if (!part)
            return std::unexpected(std::move(part.error()));
        all.append(std::move(*part));
    }
    return all;
}

using HistoryList = Decoded<QList<ExerciseHistoryPoint>>;

// The reply's record, its history read by `history` (the lists in the order of fromJson, so
// that the first defect in that order fails the reply).
Decoded<ProgressData> progressData(const QJsonValue& v, const std::function<HistoryList(const QJsonValue&)>& history)
{
    StrictReader r(v);
    ProgressData p;
    r.optionalList("prs"_L1, p.prs);
    r.optionalList("weights"_L1, p.weights);
    r.optionalList("chart_weights"_L1, p.chartWeights);
    r.optionalList("chart_volume"_L1, p.chartVolume);
    r.optionalList("chart_fat"_L1, p.chartFat);
    r.optionalList("body_measurements"_L1, p.bodyMeasurements);
    r.optionalWith("exercise_history"_L1, p.exerciseHistory, history);
    r.optionalList("chart_kcal"_L1, p.chartKcal);
    return std::move(r).finish(std::move(p));
}

} // namespace

Decoded<ProgressData> ProgressData::fromBytes(const QByteArray& bytes)
{
    constexpr qsizetype kSliceBytes = 128 * 1024;
    constexpr qsizetype kMostSlices = 8;
    if (bytes.size() < 2 * kSliceBytes)
        return decodeParsed(bytes, &ProgressData::fromJson);
    const auto span = json::findList(bytes, "exercise_history");
    if (!span || span->bytes() < 2 * kSliceBytes || span->entryCount() > kMaxListEntries)
        return decodeParsed(bytes, &ProgressData::fromJson);

    const auto slices = json::cutList(*span, std::max(kSliceBytes, span->bytes() / kMostSlices));
    QList<ExerciseHistoryPoint> history(span->entryCount());
    ExerciseHistoryPoint* const places = history.data();
    std::vector<json::SliceOutcome> outcomes(slices.size());
    Decoded<QJsonValue> root = std::unexpected(DecodeError{});
    // The last task is the rest of the reply, the list emptied.
    json::runTasks(qsizetype(slices.size()) + 1, [&](qsizetype k) {
        if (std::size_t(k) < slices.size())
            outcomes[std::size_t(k)] = json::decodeSlice(bytes, slices[std::size_t(k)], places, &ExerciseHistoryPoint::fromJson);
        else
            root = parseReply(json::withListEmptied(bytes, *span));
    });
    const json::SliceOutcome all = json::joinOutcomes(outcomes);
    if (!all.json || !root)
        return decodeParsed(bytes, &ProgressData::fromJson); // not JSON: the parser's own account of why
    return progressData(*root, [&](const QJsonValue&) -> HistoryList {
        if (all.error)
            return std::unexpected(*all.error);
        return std::move(history);
    });
}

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
    static constexpr std::array names{"date"_L1, "exercise_id"_L1, "max_weight"_L1};
    static const json::KeyTable keys{names[0], names[1], names[2]};
    ExerciseHistoryPoint p;
    if (auto error = OnePass::read(v, keys, names,
                                   std::array<OnePass::Field, 3>{{{OnePass::RequiredText, &p.date},
                                                                  {OnePass::RequiredInteger, nullptr, nullptr, &p.exerciseID},
                                                                  {OnePass::OptionalText, nullptr, &p.maxWeight}}}))
        return std::unexpected(std::move(*error));
    return p;
}

Decoded<ProgressData> ProgressData::fromJson(const QJsonValue& v)
{
    return progressData(v, historyList);
}

} // namespace ztl
