#pragma once

// Long lists of a reply's text parsed in slices on several threads. The text is cut at the
// commas between a list's entries: each slice, wrapped in brackets, and the rest of the text
// (the list emptied) are whole JSON texts, all valid exactly when the text is. Whatever cannot
// be cut safely is left to the parse of the whole text.

#include "models/decode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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

// The list that is the whole text (white space around it aside), on the same terms.
std::optional<ListSpan> findTopList(QByteArrayView text);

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

// The list's entry i alone.
Slice entryOf(const ListSpan& span, qsizetype i);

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

// A list's entries read straight from their text, without a document: what the stored copy and
// the web service write (flat records of short values) is read an order of magnitude faster,
// and allocates only the record itself. Only a plain part of JSON is read: null, true, false,
// integers of up to 18 digits, texts of well-formed UTF-8 without escapes or control characters,
// objects and lists; on anything else (a fraction, an escape, a syntax error) the reader gives
// up and the caller parses the entry whole. What it reads, Qt's parser reads the same way.
class TextReader {
public:
    struct Scalar {
        enum Kind : quint8 { Null, Bool, Integer, Text };
        Kind kind = Null;
        bool truth = false;
        qint64 integer = 0;
        QByteArrayView text; // UTF-8
        bool ascii = true;   // the text is ASCII
    };

    explicit TextReader(QByteArrayView text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    // A null, true, false, an integer or a text.
    bool scalar(Scalar& out);
    // Whether the next value is a list.
    bool atList();
    // An object: `member(key)` for each key, which reads the key's value.
    template <typename F>
    bool object(F member)
    {
        return sequence('{', '}', [&] {
            QByteArrayView key;
            skipSpace();
            bool ascii = true;
            return text(key, ascii) && take(':') && member(key);
        });
    }
    // A list: `entry()` for each entry, which reads it.
    template <typename F>
    bool list(F entry)
    {
        return sequence('[', ']', entry);
    }
    // Nothing but white space is left.
    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }

private:
    // Entries between `open` and `close`, each read by `each`, with commas between.
    template <typename F>
    bool sequence(char open, char close, F each)
    {
        if (!take(open))
            return false;
        if (take(close))
            return true;
        for (;;) {
            if (!each())
                return false;
            if (take(close))
                return true;
            if (!take(','))
                return false;
        }
    }
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool text(QByteArrayView& out, bool& ascii);
    bool integer(qint64& out);
    bool word(QByteArrayView w);

    const char* m_at;
    const char* m_end;
};

// What the readers of records built on TextReader share.

template <std::size_t N>
int keyIndex(const std::array<QByteArrayView, N>& keys, QByteArrayView key)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (keys[k] == key)
            return int(k);
    }
    return -1;
}

// Texts that repeat from one record to the next ("PENDING", "60.00") share one string.
class SharedTexts {
public:
    QString text(std::size_t field, const TextReader::Scalar& v)
    {
        QString& last = m_last[field];
        if (v.ascii) {
            if (last.isNull() || QLatin1StringView(v.text) != last)
                last = QString::fromLatin1(v.text);
        } else if (QAnyStringView(QUtf8StringView(v.text)) != QAnyStringView(last)) {
            last = QString::fromUtf8(v.text);
        }
        return last;
    }

private:
    std::array<QString, 48> m_last;
};

// The fields of one object, each key once; `field(k)` reads key k's value. An unknown key fails
// the object, or with `ignoreUnknown` is passed over when its value is a scalar (what a tolerant
// record's fromJson does with any value).
template <std::size_t N, typename F>
bool readFields(TextReader& r, const std::array<QByteArrayView, N>& keys, F field, bool ignoreUnknown = false)
{
    static_assert(N <= 64);
    std::uint64_t seen = 0;
    return r.object([&](QByteArrayView key) {
        const int k = keyIndex(keys, key);
        if (k < 0 && ignoreUnknown) {
            TextReader::Scalar skipped;
            return r.scalar(skipped);
        }
        if (k < 0 || (seen >> k & 1))
            return false;
        seen |= std::uint64_t(1) << k;
        return field(k);
    });
}

// The entries of a slice as decodeSlice decodes them (the same records, the same outcome): each
// read from its own text by `read(TextReader&, T&) -> bool` where that can, any other parsed
// alone and decoded by `decode`.
template <typename T, typename R, typename F>
SliceOutcome readSlice(QByteArrayView text, const ListSpan& span, const Slice& slice, T* places, R read, F decode)
{
    const qsizetype end = slice.first + slice.count;
    for (qsizetype i = slice.first; i < end; ++i) {
        const Slice entry = entryOf(span, i);
        TextReader reader(text.sliced(entry.from, entry.to - entry.from));
        if (read(reader, places[i]) && reader.atEnd())
            continue;
        places[i] = T();
        const SliceOutcome outcome = decodeSlice(text, entry, places, decode);
        if (outcome.json && !outcome.error)
            continue;
        if (!outcome.json || i + 1 == end)
            return outcome;
        // A later entry that is no JSON still makes the whole text none.
        const Slice rest{entry.to + 1, slice.to, i + 1, end - i - 1};
        return parseSlice(text, rest) ? outcome : SliceOutcome{false, std::nullopt};
    }
    return {};
}

// The storage of a list of `count` records, made at once, whose records are made by the
// slices that fill them, each on its thread: one thread making 100,000 records in a row (and
// touching their megabytes first) took longer than all the slices' reading.
template <typename T>
class PlacedList {
public:
    explicit PlacedList(qsizetype count) : m_storage(QTypedArrayData<T>::allocate(count)), m_count(count) {}
    PlacedList(PlacedList&& other) noexcept
        : m_storage(std::exchange(other.m_storage, {})), m_count(std::exchange(other.m_count, 0))
    {
    }
    PlacedList& operator=(PlacedList&&) = delete;
    // Taken before, always: which records were made is the slices' to know.
    ~PlacedList() { Q_ASSERT(!m_storage.first); }

    T* places() const { return m_storage.second; }
    // The records of a slice, empty, before it fills them.
    void make(const Slice& slice) const
    {
        std::uninitialized_value_construct_n(m_storage.second + slice.first, slice.count);
    }
    // Once every slice has made its records.
    QList<T> take()
    {
        return QList<T>(QArrayDataPointer<T>(std::exchange(m_storage, {}), std::exchange(m_count, 0)));
    }

private:
    QPair<QTypedArrayData<T>*, T*> m_storage;
    qsizetype m_count;
};

// The outcomes of a list's slices, in order, as one: not JSON when any is, else the first
// failure.
SliceOutcome joinOutcomes(const std::vector<SliceOutcome>& outcomes);

// Runs task(0) ... task(count - 1), on a few threads of their own and this one, and returns
// when all are done. `heapBytes`: about what the tasks allocate in all, in small blocks; each
// thread's heap is grown for its share before its first task.
void runTasks(qsizetype count, const std::function<void(qsizetype)>& task, qsizetype heapBytes = 0);

} // namespace ztl::json
