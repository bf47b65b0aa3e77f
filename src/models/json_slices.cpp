#include "models/json_slices.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ztl::json {

namespace {

// Qt's parser refuses a text nested deeper than 1024; well below that, a slice and the whole
// text agree.
constexpr int kMostDepth = 1000;
constexpr qsizetype kMostThreads = 12;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The marks of 64 bytes of text, one bit a byte.
struct Block {
    std::uint64_t quotes = 0, backslashes = 0, opens = 0, closes = 0, commas = 0;
};

Block blockAt(const char* data, qsizetype size)
{
    char padded[64] = {};
    if (size < 64) {
        std::memcpy(padded, data, std::size_t(size));
        data = padded;
    }
    Block b;
#ifdef __SSE2__
    const auto bits = [](__m128i bytes, char c) {
        return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
    };
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
        // '[' and ']' differ from '{' and '}' in one bit.
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        b.quotes |= bits(v, '"') << (16 * k);
        b.backslashes |= bits(v, '\\') << (16 * k);
        b.opens |= bits(folded, '{') << (16 * k);
        b.closes |= bits(folded, '}') << (16 * k);
        b.commas |= bits(v, ',') << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        const char c = data[k];
        const std::uint64_t bit = std::uint64_t(1) << k;
        b.quotes |= c == '"' ? bit : 0;
        b.backslashes |= c == '\\' ? bit : 0;
        b.opens |= c == '{' || c == '[' ? bit : 0;
        b.closes |= c == '}' || c == ']' ? bit : 0;
        b.commas |= c == ',' ? bit : 0;
    }
#endif
    return b;
}

// Each bit the parity of the bits up to it: within a block without escapes, the bytes inside
// strings (from an opening quote up to its closing one).
std::uint64_t prefixParity(std::uint64_t x)
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// From `from`, just after the bracket that opened depth 2, to the bracket that closes back to
// depth 1 (the size when none; -1 when nested too deep): values below the object's keys, where
// only brackets count and, when `commas` is given, the commas at depth 2. Blocks of 64 bytes
// at a time, strings told by the parity of their quotes; a block with a backslash is read byte
// by byte.
qsizetype skipNested(const char* data, qsizetype size, qsizetype from, int& depth, std::vector<qsizetype>* commas)
{
    bool inString = false;
    bool escaped = false; // the next byte is escaped
    const auto mark = [&](qsizetype at, char c) -> bool {
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (commas && depth == 2) {
            commas->push_back(at);
        }
        return depth == 1 || depth > kMostDepth;
    };
    for (qsizetype b = from; b < size; b += 64) {
        const qsizetype n = std::min<qsizetype>(64, size - b);
        const Block block = blockAt(data + b, n);
        if (block.backslashes || escaped) {
            for (qsizetype k = 0; k < n; ++k) {
                const char c = data[b + k];
                if (escaped) {
                    escaped = false;
                } else if (inString) {
                    escaped = c == '\\';
                    inString = c != '"';
                } else if (c == '"') {
                    inString = true;
                } else if ((c == '{' || c == '[' || c == '}' || c == ']' || c == ',') && mark(b + k, c)) {
                    return depth > kMostDepth ? -1 : b + k;
                }
            }
            continue;
        }
        const std::uint64_t strings = prefixParity(block.quotes) ^ (inString ? ~std::uint64_t(0) : 0);
        inString = strings >> 63;
        // Bracket by bracket; the commas before each one count only at depth 2 (most of a long
        // list's commas are inside its entries).
        std::uint64_t pending = commas ? block.commas & ~strings : 0;
        for (std::uint64_t brackets = (block.opens | block.closes) & ~strings;; brackets &= brackets - 1) {
            const int k = brackets ? std::countr_zero(brackets) : 64;
            const std::uint64_t before = k == 64 ? pending : pending & ((std::uint64_t(1) << k) - 1);
            pending &= ~before;
            if (depth == 2) {
                for (std::uint64_t c = before; c; c &= c - 1)
                    commas->push_back(b + std::countr_zero(c));
            }
            if (!brackets)
                break;
            if (mark(b + k, data[b + k]))
                return depth > kMostDepth ? -1 : b + k;
        }
    }
    return size;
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
        if (depth >= 2) {
            i = skipNested(data, size, i, depth, inside ? &span.commas : nullptr);
            if (i < 0)
                return std::nullopt;
            if (i >= size)
                break;
            if (inside) {
                span.close = i;
                inside = false;
            }
            continue;
        }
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
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    if (span.open < 0 || span.close < 0 || depth != 0)
        return std::nullopt;
    return span;
}

std::optional<ListSpan> findTopList(QByteArrayView text)
{
    const char* const data = text.data();
    const qsizetype size = text.size();
    qsizetype open = 0;
    while (open < size && isSpace(data[open]))
        ++open;
    if (open >= size || data[open] != '[')
        return std::nullopt;
    ListSpan span;
    span.open = open;
    // As if the list were held by an object: one level deeper than it is, on the safe side.
    int depth = 2;
    span.close = skipNested(data, size, open + 1, depth, &span.commas);
    if (span.close < 0 || span.close >= size)
        return std::nullopt;
    for (qsizetype i = span.close + 1; i < size; ++i) {
        if (!isSpace(data[i]))
            return std::nullopt;
    }
    return span;
}

std::vector<Slice> cutList(const ListSpan& span, qsizetype sliceBytes)
{
    std::vector<Slice> slices;
    const qsizetype count = span.entryCount();
    Slice run{span.open + 1, span.open + 1, 0, 0};
    for (qsizetype i = 0; i < count; ++i) {
        const Slice entry = entryOf(span, i);
        const qsizetype from = entry.from, to = entry.to;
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

Slice entryOf(const ListSpan& span, qsizetype i)
{
    const qsizetype from = i == 0 ? span.open + 1 : span.commas[std::size_t(i - 1)] + 1;
    const qsizetype to = i + 1 < span.entryCount() ? span.commas[std::size_t(i)] : span.close;
    return {from, to, i, 1};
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

bool TextReader::scalar(Scalar& out)
{
    skipSpace();
    if (m_at == m_end)
        return false;
    switch (*m_at) {
    case '"':
        out.kind = Scalar::Text;
        return text(out.text, out.ascii);
    case 'n':
        out.kind = Scalar::Null;
        return word("null");
    case 't':
        out.kind = Scalar::Bool;
        out.truth = true;
        return word("true");
    case 'f':
        out.kind = Scalar::Bool;
        out.truth = false;
        return word("false");
    default:
        out.kind = Scalar::Integer;
        return integer(out.integer);
    }
}

bool TextReader::atList()
{
    skipSpace();
    return m_at != m_end && *m_at == '[';
}

namespace {

// The length of the well-formed UTF-8 sequence at `p` (a byte above ASCII), 0 when it is none
// or a noncharacter: what the parser refuses, or might, is its own to read.
qsizetype utf8Length(const char* at, const char* end)
{
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    const unsigned lead = p[0];
    qsizetype n = 0;
    char32_t c = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2;
        c = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3;
        c = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (end - at < n)
        return 0;
    for (qsizetype k = 1; k < n; ++k) {
        if ((p[k] & 0xc0) != 0x80)
            return 0;
        c = c << 6 | (p[k] & 0x3f);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || (c >= 0xfdd0 && c <= 0xfdef)
        || (c & 0xfffe) == 0xfffe)
        return 0;
    return n;
}

} // namespace

bool TextReader::text(QByteArrayView& out, bool& ascii)
{
    if (m_at == m_end || *m_at != '"')
        return false;
    const char* const start = ++m_at;
    ascii = true;
    while (m_at != m_end) {
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"') {
            out = QByteArrayView(start, m_at - start);
            ++m_at;
            return true;
        }
        // Escapes and control characters are the parser's to read.
        if (c < 0x20 || c == '\\' || c == 0x7f)
            return false;
        if (c < 0x80) {
            ++m_at;
            continue;
        }
        const qsizetype n = utf8Length(m_at, m_end);
        if (n == 0)
            return false;
        ascii = false;
        m_at += n;
    }
    return false;
}

bool TextReader::integer(qint64& out)
{
    const bool negative = m_at != m_end && *m_at == '-';
    const char* const digits = m_at + (negative ? 1 : 0);
    const char* p = digits;
    qint64 value = 0;
    // Digits past the 18th are only counted: the number goes to the parser, and adding them
    // would overflow.
    for (; p != m_end && *p >= '0' && *p <= '9'; ++p) {
        if (p - digits < 18)
            value = value * 10 + (*p - '0');
    }
    const qsizetype count = p - digits;
    // 18 digits always fit; a leading zero, -0, a fraction or an exponent are the parser's.
    if (count == 0 || count > 18 || (*digits == '0' && (count > 1 || negative)))
        return false;
    if (p != m_end && (*p == '.' || *p == 'e' || *p == 'E'))
        return false;
    m_at = p;
    out = negative ? -value : value;
    return true;
}

bool TextReader::word(QByteArrayView w)
{
    if (m_end - m_at < w.size() || QByteArrayView(m_at, w.size()) != w)
        return false;
    m_at += w.size();
    return true;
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

namespace {

// glibc grows a thread's own heap a page at a time, each step a call that takes the process's
// memory map lock: a dozen threads decoding thousands of small records at once in a fresh
// process waited on it most of the time (8,700 calls for 10,000 exercises). Blocks taken and
// given back at once grow it in a few steps; given back, the room stays for what comes.
void growHeap(qsizetype bytes)
{
    constexpr qsizetype kBlock = 112 * 1024; // below the size glibc maps by itself
    constexpr qsizetype kMost = 16 * 1024 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(std::size_t(std::min(bytes, kMost) / kBlock + 1));
    for (qsizetype n = 0; n < std::min(bytes, kMost); n += kBlock)
        blocks.push_back(std::malloc(std::size_t(kBlock)));
    for (void* b : blocks)
        std::free(b);
}

} // namespace

void runTasks(qsizetype count, const std::function<void(qsizetype)>& task, qsizetype heapBytes)
{
    std::atomic<qsizetype> next{0};
    const qsizetype threads = std::min({count, kMostThreads, qsizetype(std::max(1u, std::thread::hardware_concurrency()))});
    const auto work = [&] {
        if (heapBytes > 0)
            growHeap(heapBytes / threads);
        for (qsizetype k = next++; k < count; k = next++)
            task(k);
    };
    std::vector<std::future<void>> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.push_back(std::async(std::launch::async, work));
    work();
    for (auto& helper : helpers)
        helper.get();
}

} // namespace ztl::json
