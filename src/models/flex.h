#pragma once

#include "models/decode.h"

#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace ztl {

// A loosely typed JSON scalar of the profile fields: the same field may arrive as a number,
// a numeric text, a boolean or null. Read only through text, intValue and doubleValue.
class Flex {
public:
    enum class Kind { Int, Double, String, Bool, Null };

    Flex() = default;
    static Flex fromInt(qint64 v) { return Flex(Value(std::in_place_index<0>, v)); }
    static Flex fromDouble(double v) { return Flex(Value(std::in_place_index<1>, v)); }
    static Flex fromString(QString v) { return Flex(Value(std::in_place_index<2>, std::move(v))); }
    static Flex fromBool(bool v) { return Flex(Value(std::in_place_index<3>, v)); }

    // Never fails: arrays and objects become Null.
    static Flex fromJson(const QJsonValue& v);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }

    std::optional<QString> text() const;
    std::optional<qint64> intValue() const;
    std::optional<double> doubleValue() const;

    bool operator==(const Flex&) const = default;

private:
    using Value = std::variant<qint64, double, QString, bool, std::monostate>;
    explicit Flex(Value v) : m_value(std::move(v)) {}
    Value m_value{std::in_place_index<4>};
};

// Free-form profile data: text keys to Flex values.
using FlexMap = QMap<QString, Flex>;

// The values of a JSON object one by one as Flex; fails only when the value is not an
// object (an array, even an empty one, is not).
Decoded<FlexMap> decodeFlexMap(const QJsonValue& v);

} // namespace ztl
