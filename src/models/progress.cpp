#include "models/progress.h"

#include <algorithm>
#include <array>
#include <future>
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

using HistorySlice = std::future<Decoded<QList<ExerciseHistoryPoint>>>;

// The first slice and the rest in order; the first failure fails the list.
void joinSlices(Decoded<QList<ExerciseHistoryPoint>>& all, std::vector<HistorySlice>& rest, qsizetype size)
{
    if (all)
        all->reserve(size);
    for (auto& slice : rest) {
        auto part = slice.get();
        if (all && !part)
            all = std::unexpected(std::move(part.error()));
        else if (all)
            all->append(std::move(*part));
    }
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
    const auto decodeSlice = [&array](qsizetype from, qsizetype to) {
        return StrictReader::decodeList<ExerciseHistoryPoint>(array, from, to);
    };
    std::vector<HistorySlice> rest;
    for (qsizetype k = 1; k < slices; ++k)
        rest.push_back(std::async(std::launch::async, decodeSlice, size * k / slices, size * (k + 1) / slices));
    Decoded<QList<ExerciseHistoryPoint>> all = decodeSlice(0, size / slices);
    joinSlices(all, rest, size);
    return all;
}

// Where the top-level key "exercise_history" holds a list in a reply's text: the offsets of
// its "[" and "]" and of the commas between its entries. None when the text is not an object
// or names the key twice or in escapes (the whole text is parsed then).
struct HistorySpan {
    qsizetype open = -1, close = -1;
    std::vector<qsizetype> commas;
};

std::optional<HistorySpan> historySpan(const QByteArray& bytes)
{
    static constexpr QByteArrayView kKey = "exercise_history";
    HistorySpan span;
    const char* const text = bytes.constData();
    const qsizetype size = bytes.size();
    int depth = 0;
    bool inside = false; // within the history list
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype start = i + 1;
            for (++i; i < size && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            if (i >= size)
                return std::nullopt;
            if (depth != 1 || QByteArrayView(text + start, i - start) != kKey)
                continue;
            qsizetype j = i + 1;
            while (j < size && (text[j] == ' ' || text[j] == '\n' || text[j] == '\r' || text[j] == '\t'))
                ++j;
            if (j >= size || text[j] != ':')
                continue; // a value, not a key
            if (span.open >= 0)
                return std::nullopt;
            for (++j; j < size && (text[j] == ' ' || text[j] == '\n' || text[j] == '\r' || text[j] == '\t');)
                ++j;
            if (j >= size || text[j] != '[')
                return std::nullopt;
            span.open = j;
            inside = true;
            depth = 2;
            i = j;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 1 && inside) {
                span.close = i;
                inside = false;
            }
        } else if (c == ',' && inside && depth == 2) {
            span.commas.push_back(i);
        }
    }
    if (span.open < 0 || span.close < 0 || depth != 0)
        return std::nullopt;
    return span;
}

} // namespace

Decoded<ProgressData> ProgressData::fromBytes(const QByteArray& bytes)
{
    constexpr qsizetype kSliceBytes = 128 * 1024;
    constexpr qsizetype kMostSlices = 8;
    const auto whole = [&bytes]() -> Decoded<ProgressData> {
        auto root = parseReply(bytes);
        if (!root)
            return std::unexpected(std::move(root.error()));
        return fromJson(*root);
    };
    if (bytes.size() < 2 * kSliceBytes)
        return whole();
    const auto span = historySpan(bytes);
    if (!span || span->close - span->open < 2 * kSliceBytes || qsizetype(span->commas.size()) >= kMaxListEntries)
        return whole();

    // The list's entries cut at commas between entries: each slice and the rest of the reply
    // (the list emptied) are whole JSON texts, valid exactly when the reply is.
    const qsizetype slices = std::min(kMostSlices, (span->close - span->open) / kSliceBytes);
    std::vector<qsizetype> cuts{span->open}; // each slice runs from after a cut to the next cut
    std::vector<qsizetype> firstIndex{0};
    for (qsizetype k = 1; k < slices; ++k) {
        const qsizetype target = span->open + (span->close - span->open) * k / slices;
        const auto at = std::lower_bound(span->commas.cbegin(), span->commas.cend(), target);
        if (at == span->commas.cend() || *at <= cuts.back())
            continue;
        cuts.push_back(*at);
        firstIndex.push_back(qsizetype(at - span->commas.cbegin()) + 1);
    }
    cuts.push_back(span->close);
    const auto decodeSlice = [&bytes, &cuts, &firstIndex](std::size_t k) -> Decoded<QList<ExerciseHistoryPoint>> {
        QByteArray text;
        text.reserve(cuts[k + 1] - cuts[k] + 1);
        text.append('[').append(bytes.constData() + cuts[k] + 1, cuts[k + 1] - cuts[k] - 1).append(']');
        auto root = parseReply(text);
        if (!root)
            return std::unexpected(std::move(root.error()));
        if (root->toArray().isEmpty()) // nothing between two commas: no JSON
            return std::unexpected(DecodeError{QString(), u"not JSON: an empty entry"_s});
        auto list = StrictReader::decodeList<ExerciseHistoryPoint>(root->toArray());
        if (!list && list.error().path.startsWith(u'[')) {
            // The index within the whole list.
            DecodeError& e = list.error();
            const qsizetype close = e.path.indexOf(u']');
            e.path = u'[' + QString::number(e.path.mid(1, close - 1).toLongLong() + firstIndex[k]) + e.path.mid(close);
        }
        return list;
    };
    std::vector<HistorySlice> rest;
    for (std::size_t k = 1; k + 1 < cuts.size(); ++k)
        rest.push_back(std::async(std::launch::async, decodeSlice, k));
    Decoded<QList<ExerciseHistoryPoint>> history = decodeSlice(0);

    QByteArray others;
    others.reserve(bytes.size() - (span->close - span->open) + 2);
    others.append(bytes.constData(), span->open).append("[]").append(bytes.constData() + span->close + 1,
                                                                        bytes.size() - span->close - 1);
    auto reply = [&others]() -> Decoded<ProgressData> {
        auto root = parseReply(others);
        if (!root)
            return std::unexpected(std::move(root.error()));
        return fromJson(*root);
    }();

    joinSlices(history, rest, qsizetype(span->commas.size()) + 1);
    if (!reply)
        return reply;
    if (!history)
        return std::unexpected(nested("exercise_history"_L1, std::move(history.error())));
    reply->exerciseHistory = std::move(*history);
    return reply;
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
    StrictReader r(v);
    ProgressData p;
    r.optionalList("prs"_L1, p.prs);
    r.optionalList("weights"_L1, p.weights);
    r.optionalList("chart_weights"_L1, p.chartWeights);
    r.optionalList("chart_volume"_L1, p.chartVolume);
    r.optionalList("chart_fat"_L1, p.chartFat);
    r.optionalList("body_measurements"_L1, p.bodyMeasurements);
    r.optionalWith("exercise_history"_L1, p.exerciseHistory, historyList);
    r.optionalList("chart_kcal"_L1, p.chartKcal);
    return std::move(r).finish(std::move(p));
}

} // namespace ztl
