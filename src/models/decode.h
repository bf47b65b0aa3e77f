#pragma once

#include "core/number_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <array>
#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

namespace ztl {

// Why a strict record did not decode: where (a key path such as "exercises[2].sets[0].id")
// and what was wrong there.
struct DecodeError {
    QString path;
    QString message;
    // A size refused (kMaxListEntries): it fails even the records that tolerate a bad value.
    bool oversized = false;
    QString toString() const { return path.isEmpty() ? message : path + QStringLiteral(": ") + message; }
};

// The most entries any list of a reply may hold. Far above what a screen must show (100,000
// workouts, sets or lines); beyond it a hostile reply would only cost memory and time.
inline constexpr qsizetype kMaxListEntries = 1'000'000;

// The failure of a list longer than kMaxListEntries.
DecodeError tooManyEntries();

// `e` as a failure below the key: "exercises[2].id", "sets: ...".
DecodeError nested(QLatin1StringView key, DecodeError e);
// `e` as a failure of a list's entry `index`: "[2].id".
DecodeError atIndex(DecodeError e, qsizetype index);

template <typename T>
using Decoded = std::expected<T, DecodeError>;

// The field rules of the wire records. "try" means: read the key as that JSON type; absent,
// null or another type gives nothing and nothing fails.
namespace json {

// A JSON number with a whole value that fits 64 bits (3, 3.0, 1e2; not 5.5, not 2^63).
std::optional<qint64> integerValue(const QJsonValue& v);

// The same rules on a value already looked up (a QJsonValue, or the QJsonValueConstRef of an
// object iterator, which spares a reference count per field).
template <typename V>
std::optional<qint64> integerOf(const V& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const qint64 a = v.toInteger(0);
    if (a != v.toInteger(1))
        return std::nullopt;
    return a;
}
template <typename V>
std::optional<double> doubleOf(const V& v)
{
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}
template <typename V>
std::optional<QString> stringOf(const V& v)
{
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
template <typename V>
std::optional<bool> boolOf(const V& v)
{
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}
template <typename V>
std::optional<qint64> intOrTextOf(const V& v)
{
    if (v.isString())
        return parseIntegerText(v.toString());
    return integerOf(v);
}
template <typename V>
std::optional<double> numberOrTextOf(const V& v)
{
    if (v.isString())
        return parseDecimalText(v.toString());
    return doubleOf(v);
}
template <typename V>
std::optional<bool> boolOrIntOf(const V& v)
{
    if (v.isBool())
        return v.toBool();
    if (const auto n = integerOf(v))
        return *n != 0;
    return std::nullopt;
}
template <typename V>
bool intFlagOf(const V& v)
{
    const auto n = integerOf(v);
    return n && *n != 0;
}

std::optional<qint64> tryInt(const QJsonObject& o, QLatin1StringView key);
std::optional<double> tryDouble(const QJsonObject& o, QLatin1StringView key);
std::optional<QString> tryString(const QJsonObject& o, QLatin1StringView key);
std::optional<bool> tryBool(const QJsonObject& o, QLatin1StringView key);

// An integer, else a string holding integer text.
std::optional<qint64> intOrText(const QJsonObject& o, QLatin1StringView key);
// Any number, else a string holding decimal text.
std::optional<double> numberOrText(const QJsonObject& o, QLatin1StringView key);
// A boolean, else an integer (non-zero is true).
std::optional<bool> boolOrInt(const QJsonObject& o, QLatin1StringView key);
// An integer flag: true when present and non-zero; anything else (a JSON true too) is false.
bool intFlag(const QJsonObject& o, QLatin1StringView key);

// Writers that leave absent optionals out.
template <typename T>
void putOptional(QJsonObject& o, QLatin1StringView key, const std::optional<T>& v)
{
    if (v)
        o.insert(key, QJsonValue(*v));
}

// The keys of a record decoded in one pass over its object. Long lists decode their
// tolerant records this way: visiting each entry once costs about half as much as a
// binary-search lookup per key. The index of a key is its position in the list.
class KeyTable {
public:
    KeyTable(std::initializer_list<QLatin1StringView> keys);
    int indexOf(QStringView key) const;

private:
    // Keys grouped by length: a lookup compares against the few keys of that length, which
    // beats hashing the text for these short ASCII keys.
    static constexpr qsizetype kMaxLength = 32;
    struct Entry {
        QLatin1StringView key;
        int index;
    };
    std::array<QList<Entry>, kMaxLength + 1> m_byLength;
};

} // namespace json

// Reads one strict record: required and optional keys with exact JSON types; the first
// defect is kept and every later read is skipped, so the record fails as a whole.
class StrictReader {
public:
    explicit StrictReader(const QJsonValue& value);
    explicit StrictReader(const QJsonObject& object) : m_object(object) {}

    bool ok() const { return !m_error.has_value(); }
    const QJsonObject& object() const { return m_object; }

    void required(QLatin1StringView key, qint64& out);
    void required(QLatin1StringView key, QString& out);
    // An identifier: an integer above 0 (the web service numbers its records from 1).
    void requiredId(QLatin1StringView key, qint64& out);
    void optionalId(QLatin1StringView key, std::optional<qint64>& out);
    void optional(QLatin1StringView key, std::optional<qint64>& out);
    void optional(QLatin1StringView key, std::optional<double>& out);
    void optional(QLatin1StringView key, std::optional<QString>& out);
    void optional(QLatin1StringView key, std::optional<bool>& out);

    // A nested value read by `decode(const QJsonValue&) -> Decoded<T>`; by default the
    // strict record's own T::fromJson.
    template <typename T, typename F>
    void requiredWith(QLatin1StringView key, T& out, F decode)
    {
        if (!ok())
            return;
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return fail(key, QStringLiteral("missing"));
        adopt(key, decode(v), out);
    }

    template <typename T, typename F>
    void optionalWith(QLatin1StringView key, std::optional<T>& out, F decode)
    {
        if (!ok())
            return;
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return;
        T value;
        if (adopt(key, decode(v), value))
            out = std::move(value);
    }

    template <typename T>
    void requiredRecord(QLatin1StringView key, T& out)
    {
        requiredWith(key, out, &T::fromJson);
    }

    template <typename T>
    void optionalRecord(QLatin1StringView key, std::optional<T>& out)
    {
        optionalWith(key, out, &T::fromJson);
    }

    // A list whose elements all decode, or the record fails.
    template <typename T>
    void optionalList(QLatin1StringView key, std::optional<QList<T>>& out)
    {
        if (!ok())
            return;
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return;
        if (!v.isArray())
            return fail(key, QStringLiteral("expected a list"));
        auto list = decodeList<T>(v.toArray());
        if (!list)
            return fail(nested(key, std::move(list.error())));
        out = std::move(*list);
    }

    template <typename T>
    Decoded<T> finish(T&& value) &&
    {
        if (m_error)
            return std::unexpected(std::move(*m_error));
        return std::forward<T>(value);
    }

    // Every element decodes with T::fromJson, or the first failure with its index.
    template <typename T>
    static Decoded<QList<T>> decodeList(const QJsonArray& array)
    {
        if (array.size() > kMaxListEntries)
            return std::unexpected(tooManyEntries());
        return decodeList<T>(array, 0, array.size());
    }

    // The elements from `from` up to `to` (a slice of a long list; the size is not checked).
    template <typename T>
    static Decoded<QList<T>> decodeList(const QJsonArray& array, qsizetype from, qsizetype to)
    {
        QList<T> list;
        list.reserve(to - from);
        for (qsizetype i = from; i < to; ++i) {
            auto element = T::fromJson(array.at(i));
            if (!element)
                return std::unexpected(atIndex(std::move(element.error()), i));
            list.append(std::move(*element));
        }
        return list;
    }

    void fail(const QString& path, const QString& message);

private:
    void fail(QLatin1StringView key, const QString& message) { fail(QString(key), message); }
    void fail(DecodeError e);
    void wrongType(QLatin1StringView key, const char* expected);

    template <typename T>
    bool adopt(QLatin1StringView key, Decoded<T>&& decoded, T& out)
    {
        if (!decoded) {
            fail(nested(key, std::move(decoded.error())));
            return false;
        }
        out = std::move(*decoded);
        return true;
    }

    QJsonObject m_object;
    std::optional<DecodeError> m_error;
};

// The failure of a record that must be a JSON object.
DecodeError notAnObject();

// The top-level JSON value of a reply body, or why it is not JSON.
Decoded<QJsonValue> parseReply(const QByteArray& bytes);

// The parsed text decoded by `decode(const QJsonValue&) -> Decoded<...>`.
template <typename F>
auto decodeParsed(const QByteArray& bytes, F decode) -> decltype(decode(QJsonValue()))
{
    auto root = parseReply(bytes);
    if (!root)
        return std::unexpected(std::move(root.error()));
    return decode(*root);
}

// A whole reply (bytes) decoded as the record T: by T::fromBytes when the record reads its own
// text, by T::fromReply when the record has stricter rules for a reply of its own (a workout
// must name itself), else by T::fromJson.
template <typename T>
Decoded<T> decodeReply(const QByteArray& bytes)
{
    if constexpr (requires { T::fromBytes(bytes); })
        return T::fromBytes(bytes);
    auto root = parseReply(bytes);
    if (!root)
        return std::unexpected(std::move(root.error()));
    if constexpr (requires { T::fromReply(*root); })
        return T::fromReply(*root);
    else
        return T::fromJson(*root);
}

// A reply that is a JSON array of T records, parsed whole.
template <typename T>
Decoded<QList<T>> decodeParsedListReply(const QByteArray& bytes)
{
    auto root = parseReply(bytes);
    if (!root)
        return std::unexpected(std::move(root.error()));
    if (!root->isArray())
        return std::unexpected(DecodeError{QString(), QStringLiteral("expected a list")});
    return StrictReader::decodeList<T>(root->toArray());
}

// The same by T::listFromBytes where the record reads a long list from its text, with the same
// records and failures.
template <typename T>
Decoded<QList<T>> decodeListReply(const QByteArray& bytes)
{
    if constexpr (requires { T::listFromBytes(bytes); })
        return T::listFromBytes(bytes);
    else
        return decodeParsedListReply<T>(bytes);
}

} // namespace ztl
