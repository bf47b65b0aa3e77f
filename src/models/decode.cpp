/*
 * Reads JSON values under fixed type rules and builds the errors that say where a record broke.
 * The json functions answer "nothing" for a value that does not fit and leave the decision to the
 * caller. StrictReader instead remembers the first failure: its constructor may already set it,
 * each later read returns early, and finish hands out either that error or the record. Error paths
 * grow from the inside out, as each level that passes an error up puts its own key or index in
 * front.
 */
#include "models/decode.h"

#include "core/number_text.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ztl {

using namespace Qt::StringLiterals;

namespace json {

std::optional<qint64> integerValue(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    // toInteger answers its default for anything that is no whole 64-bit value; two
    // different defaults tell a real 0 or 1 from a refusal.
    const qint64 a = v.toInteger(0);
    // For 5.5 the two answers are 0 and 1, so it is refused; for a real 0 both are 0 and it is
    // kept.
    const qint64 b = v.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

// The index counts through the whole list, not within a length group: for "id", "title", "link"
// the key "title" sits in group 5 with index 1. Callers rely on that order, so reordering the list
// renumbers the keys.
KeyTable::KeyTable(std::initializer_list<QLatin1StringView> keys)
{
    int i = 0;
    for (QLatin1StringView key : keys) {
        // The length picks the slot, and there are slots for 0 to 32 characters only.
        Q_ASSERT(key.size() <= kMaxLength);
        m_byLength[key.size()].append({key, i++});
    }
}

int KeyTable::indexOf(QStringView key) const
{
    // Keys looked up come from outside and may have any length; without this test a longer one
    // would index past the last slot.
    if (key.size() > kMaxLength)
        return -1;
    for (const Entry& e : m_byLength[key.size()]) {
        if (key == e.key)
            return e.index;
    }
    return -1;
}

// A missing key needs no test of its own: value() answers Undefined, which is no number. The other
// try functions lean on the same.
std::optional<qint64> tryInt(const QJsonObject& o, QLatin1StringView key)
{
    return integerValue(o.value(key));
}

std::optional<double> tryDouble(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<QString> tryString(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> tryBool(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

// Both 12 and "12" can pass, but 5.5 gives nothing: it is neither a whole number nor a string.
std::optional<qint64> intOrText(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (auto n = integerValue(v))
        return n;
    if (v.isString())
        return parseIntegerText(v.toString());
    return std::nullopt;
}

std::optional<double> numberOrText(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return parseDecimalText(v.toString());
    return std::nullopt;
}

// 2 counts as true, while 0.5 is no integer and gives nothing rather than true.
std::optional<bool> boolOrInt(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isBool())
        return v.toBool();
    if (auto n = integerValue(v))
        return *n != 0;
    return std::nullopt;
}

bool intFlag(const QJsonObject& o, QLatin1StringView key)
{
    const auto n = tryInt(o, key);
    return n && *n != 0;
}

} // namespace json

// Anything but an object is recorded as the first failure, so a caller can go on reading without a
// check and still gets the error from finish.
StrictReader::StrictReader(const QJsonValue& value)
{
    if (value.isObject())
        m_object = value.toObject();
    else
        m_error = notAnObject();
}

void StrictReader::fail(const QString& path, const QString& message)
{
    if (!m_error)
        m_error = DecodeError{path, message};
}

// Takes a finished error whole, so the oversized flag of a nested failure survives; the overload
// built from path and message leaves that flag false.
void StrictReader::fail(DecodeError e)
{
    if (!m_error)
        m_error = std::move(e);
}

void StrictReader::wrongType(QLatin1StringView key, const char* expected)
{
    fail(key, u"expected " + QLatin1StringView(expected));
}

// Null counts as missing. On failure out keeps what it held before.
void StrictReader::required(QLatin1StringView key, qint64& out)
{
    if (!ok())
        return;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return fail(key, QStringLiteral("missing"));
    const auto n = json::integerValue(v);
    if (!n)
        return wrongType(key, "an integer");
    out = *n;
}

void StrictReader::requiredId(QLatin1StringView key, qint64& out)
{
    required(key, out);
    // ok() comes first because after an earlier failure out was never read and still holds its
    // default. A refused id such as 0 is already stored in out, so only finish tells whether the
    // record may be used.
    if (ok() && out <= 0)
        wrongType(key, "an id above 0");
}

// An absent id passes, but a present 0 fails: it is not taken to mean "none".
void StrictReader::optionalId(QLatin1StringView key, std::optional<qint64>& out)
{
    optional(key, out);
    if (ok() && out && *out <= 0)
        wrongType(key, "an id above 0");
}

void StrictReader::required(QLatin1StringView key, QString& out)
{
    if (!ok())
        return;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return fail(key, QStringLiteral("missing"));
    if (!v.isString())
        return wrongType(key, "a text");
    out = v.toString();
}

// Absent and null leave out as it was; a present value of the wrong type fails the record instead
// of being ignored. The overloads below follow the same rule.
void StrictReader::optional(QLatin1StringView key, std::optional<qint64>& out)
{
    if (!ok())
        return;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    const auto n = json::integerValue(v);
    if (!n)
        return wrongType(key, "an integer");
    out = *n;
}

void StrictReader::optional(QLatin1StringView key, std::optional<double>& out)
{
    if (!ok())
        return;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isDouble())
        return wrongType(key, "a number");
    out = v.toDouble();
}

void StrictReader::optional(QLatin1StringView key, std::optional<QString>& out)
{
    if (!ok())
        return;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isString())
        return wrongType(key, "a text");
    out = v.toString();
}

void StrictReader::optional(QLatin1StringView key, std::optional<bool>& out)
{
    if (!ok())
        return;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isBool())
        return wrongType(key, "a boolean");
    out = v.toBool();
}

DecodeError tooManyEntries()
{
    // The closing true sets oversized. Since nested and atIndex change only the path, the flag
    // stays on the error however many levels it climbs.
    return DecodeError{QString(), u"more than "_s + QString::number(kMaxListEntries) + u" entries"_s, true};
}

DecodeError nested(QLatin1StringView key, DecodeError e)
{
    // The dot is left out before an index and when there is nothing below: "id" under "goal"
    // becomes "goal.id", "[2].id" under "today" becomes "today[2].id", and an empty path becomes
    // the key alone.
    e.path = QString(key) + (e.path.isEmpty() || e.path.startsWith(u'[') ? e.path : u'.' + e.path);
    return e;
}

DecodeError atIndex(DecodeError e, qsizetype index)
{
    e.path = u'[' + QString::number(index) + u']' + (e.path.isEmpty() ? QString() : u'.' + e.path);
    return e;
}

DecodeError notAnObject()
{
    return DecodeError{QString(), QStringLiteral("expected an object")};
}

// Accepts an array or an object at the top. List sizes are not checked here but later, in
// decodeList.
Decoded<QJsonValue> parseReply(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(DecodeError{QString(), u"not JSON: " + error.errorString()});
    if (doc.isArray())
        return QJsonValue(doc.array());
    if (doc.isObject())
        return QJsonValue(doc.object());
    return std::unexpected(DecodeError{QString(), QStringLiteral("not JSON")});
}

} // namespace ztl
