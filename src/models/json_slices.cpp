#include "models/json_slices.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

namespace ztl::json {

namespace {

// Qt's parser refuses a text nested deeper than 1024; well below that, a slice and the whole
// text agree.
constexpr int kMostDepth = 1000;
constexpr qsizetype kMostThreads = 8;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

std::optional<ListSpan> findList(QByteArrayView text, QByteArrayView key)
{
    ListSpan span;
    const char* const data = text.data();
    const qsizetype size = text.size();
    int depth = 0;
    bool inside = false; // within the list
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            const qsizetype start = i + 1;
            bool escaped = false;
            for (++i; i < size && data[i] != '"'; ++i) {
                if (data[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            }
            if (i >= size)
                return std::nullopt;
            if (depth != 1)
                continue;
            qsizetype j = i + 1;
            while (j < size && isSpace(data[j]))
                ++j;
            if (j >= size || data[j] != ':')
                continue; // a value, not a key
            if (escaped)
                return std::nullopt;
            if (QByteArrayView(data + start, i - start) != key)
                continue;
            if (span.open >= 0)
                return std::nullopt;
            for (++j; j < size && isSpace(data[j]);)
                ++j;
            if (j >= size || data[j] != '[')
                return std::nullopt;
            span.open = j;
            inside = true;
            depth = 2;
            i = j;
        } else if (c == '{' || c == '[') {
            if (++depth > kMostDepth)
                return std::nullopt;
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

std::vector<Slice> cutList(const ListSpan& span, qsizetype sliceBytes)
{
    std::vector<Slice> slices;
    const qsizetype count = span.entryCount();
    Slice run{span.open + 1, span.open + 1, 0, 0};
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype from = i == 0 ? span.open + 1 : span.commas[std::size_t(i - 1)] + 1;
        const qsizetype to = i + 1 < count ? span.commas[std::size_t(i)] : span.close;
        if (to - from >= sliceBytes && run.count > 0) {
            slices.push_back(run);
            run = Slice{from, from, i, 0};
        }
        run.to = to;
        ++run.count;
        if (run.to - run.from >= sliceBytes || i + 1 == count) {
            slices.push_back(run);
            run = Slice{to + 1, to + 1, i + 1, 0};
        }
    }
    return slices;
}

QByteArray withListEmptied(QByteArrayView text, const ListSpan& span)
{
    QByteArray rest;
    rest.reserve(text.size() - span.bytes() + 1);
    rest.append(text.first(span.open + 1)).append(text.sliced(span.close));
    return rest;
}

std::optional<QJsonArray> parseSlice(QByteArrayView text, const Slice& slice)
{
    QByteArray wrapped;
    wrapped.reserve(slice.to - slice.from + 2);
    wrapped.append('[').append(text.sliced(slice.from, slice.to - slice.from)).append(']');
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    QJsonArray array = doc.array();
    // Nothing between two commas parses as an empty list here, and is no JSON in the whole.
    if (array.size() != slice.count)
        return std::nullopt;
    return array;
}

SliceOutcome joinOutcomes(const std::vector<SliceOutcome>& outcomes)
{
    if (std::any_of(outcomes.cbegin(), outcomes.cend(), [](const SliceOutcome& o) { return !o.json; }))
        return {false, std::nullopt};
    for (const SliceOutcome& o : outcomes) {
        if (o.error)
            return o;
    }
    return {};
}

void runTasks(qsizetype count, const std::function<void(qsizetype)>& task)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype k = next++; k < count; k = next++)
            task(k);
    };
    const qsizetype threads = std::min({count, kMostThreads, qsizetype(std::max(1u, std::thread::hardware_concurrency()))});
    std::vector<std::future<void>> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.push_back(std::async(std::launch::async, work));
    work();
    for (auto& helper : helpers)
        helper.get();
}

} // namespace ztl::json
