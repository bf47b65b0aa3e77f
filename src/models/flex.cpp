/*
 * Holds a JSON value whose type may vary from reply to reply, and reads it back as text, whole
 * number or double whatever it came as. The getters switch on kind() and then fetch by position: 0
 * integer, 1 double, 2 string, 3 boolean. Kind and the order of the alternatives in m_value must
 * therefore change together.
 */
#include "models/flex.h"

#include "core/number_text.h"

#include <cmath>

namespace ztl {

Flex Flex::fromJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return fromBool(v.toBool());
    case QJsonValue::Double:
        // Whole numbers are tried first, so 3.0 is kept as the integer 3 and 5.5 as a double.
        if (const auto n = json::integerValue(v))
            return fromInt(*n);
        return fromDouble(v.toDouble());
    case QJsonValue::String:
        return fromString(v.toString());
    // Null, lists and objects become an empty Flex; nothing here can fail.
    default:
        return Flex();
    }
}

std::optional<QString> Flex::text() const
{
    switch (kind()) {
    case Kind::Int:
        return QString::number(std::get<0>(m_value));
    case Kind::Double: {
        const double d = std::get<1>(m_value);
        // A whole double is written without a fraction, so it reads the same as the equal integer.
        if (const auto whole = wholeInt64(d))
            return QString::number(*whole);
        return shortestDoubleText(d);
    }
    case Kind::String:
        return std::get<2>(m_value);
    case Kind::Bool:
        return std::get<3>(m_value) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Null:
        break;
    }
    return std::nullopt;
}

std::optional<qint64> Flex::intValue() const
{
    switch (kind()) {
    case Kind::Int:
        return std::get<0>(m_value);
    case Kind::Double:
        return truncatedInt64(std::get<1>(m_value));
    case Kind::String: {
        const QString& s = std::get<2>(m_value);
        // Integer text goes first because a detour through double loses digits above 2^53:
        // 9007199254740993 would come back as 9007199254740992. Text such as "5.7" falls through
        // to the decimal reading and gives 5.
        if (const auto n = parseIntegerText(s))
            return n;
        if (const auto d = parseDecimalText(s))
            return truncatedInt64(*d);
        return std::nullopt;
    }
    case Kind::Bool:
        return std::get<3>(m_value) ? 1 : 0;
    case Kind::Null:
        break;
    }
    return std::nullopt;
}

std::optional<double> Flex::doubleValue() const
{
    switch (kind()) {
    case Kind::Int:
        // Integers beyond 2^53 may be rounded here.
        return static_cast<double>(std::get<0>(m_value));
    case Kind::Double:
        return std::get<1>(m_value);
    case Kind::String:
        return parseDecimalText(std::get<2>(m_value));
    case Kind::Bool:
        return std::get<3>(m_value) ? 1.0 : 0.0;
    case Kind::Null:
        break;
    }
    return std::nullopt;
}

// Only a non-object fails. A key whose value is null, a list or an object stays in the map with an
// empty Flex.
Decoded<FlexMap> decodeFlexMap(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    FlexMap map;
    for (auto it = o.begin(); it != o.end(); ++it)
        map.insert(it.key(), Flex::fromJson(it.value()));
    return map;
}

} // namespace ztl
