#pragma once

// Long lists of a reply's text parsed in slices on several threads. The text is cut at the
// commas between a list's entries: each slice, wrapped in brackets, and the rest of the text
// (the list emptied) are whole JSON texts, all valid exactly when the text is. Whatever cannot
// be cut safely is left to the parse of the whole text.

#include "models/decode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>

#include <functional>
#include <optional>
#include <vector>

namespace ztl::json {

// A list in a JSON text: the offsets of its "[" and "]" and of the commas between its entries.
struct ListSpan {
    qsizetype open = -1;
    qsizetype close = -1;
    std::vector<qsizetype> commas;

    qsizetype bytes() const { return close - open; }
    // An empty list counts one entry too: only long lists are cut.
    qsizetype entryCount() const { return qsizetype(commas.size()) + 1; }
};

// The list held by `key` in the text of one JSON object. None when there is no such list, when
// the object names the key twice or writes any of its keys with escapes, or when the text nests
// near the parser's limit (a slice nests less deeply than its place in the whole text).
std::optional<ListSpan> findList(QByteArrayView text, QByteArrayView key);

// A run of a list's entries: the text between two cuts and the index of its first entry.
struct Slice {
    qsizetype from = 0; // just after the cut before it
    qsizetype to = 0;   // at the cut after it
    qsizetype first = 0;
    qsizetype count = 0;
};

// The entries in runs of at least `sliceBytes` (the last one may be shorter); an entry of that
// size is a run of its own, so that a caller can cut it further.
std::vector<Slice> cutList(const ListSpan& span, qsizetype sliceBytes);

// The text with the list's entries taken out.
QByteArray withListEmptied(QByteArrayView text, const ListSpan& span);

// How one slice decoded: not JSON (the whole text is not), or the first entry that failed.
struct SliceOutcome {
    bool json = true;
    std::optional<DecodeError> error;
};

// One slice's entries parsed; none when they are not JSON (an empty entry neither).
std::optional<QJsonArray> parseSlice(QByteArrayView text, const Slice& slice);

// The entries of a slice already parsed decoded by `decode(const QJsonValue&) -> Decoded<T>`
// straight into their places (`places[i]` for the list's entry i), up to the first that fails.
template <typename T, typename F>
SliceOutcome decodeEntries(const std::optional<QJsonArray>& array, const Slice& slice, T* places, F decode)
{
    if (!array)
        return {false, std::nullopt};
    for (qsizetype j = 0; j < slice.count; ++j) {
        auto element = decode(array->at(j));
        if (!element)
            return {true, atIndex(std::move(element.error()), slice.first + j)};
        places[slice.first + j] = std::move(*element);
    }
    return {};
}

// The same for a slice of the text.
template <typename T, typename F>
SliceOutcome decodeSlice(QByteArrayView text, const Slice& slice, T* places, F decode)
{
    return decodeEntries(parseSlice(text, slice), slice, places, decode);
}

// The outcomes of a list's slices, in order, as one: not JSON when any is, else the first
// failure.
SliceOutcome joinOutcomes(const std::vector<SliceOutcome>& outcomes);

// Runs task(0) ... task(count - 1), on a few threads of their own and this one, and returns
// when all are done.
void runTasks(qsizetype count, const std::function<void(qsizetype)>& task);

} // namespace ztl::json
