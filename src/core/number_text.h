#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Locale-independent conversions between numbers and text. Qt sets the C locale from the
// environment, so printf/strtod would read and write "79,5" under ro_RO; these never do.
namespace ztl {

// Integer text: an optional "+" or "-" and one or more ASCII digits, nothing else, within
// the 64-bit range.
std::optional<qint64> parseIntegerText(QStringView text);

// Decimal text: the standard floating-point syntax with "." as separator (sign, digits,
// fraction, exponent; no leading blank, nothing after). Only finite values count: the words
// for infinity and not-a-number, and values beyond the range of a double, give nothing.
std::optional<double> parseDecimalText(QStringView text);

// The shortest text that reads back as the same double (72.5, 1e+19).
QString shortestDoubleText(double value);

// As shortestDoubleText, but whole values keep one decimal (80 gives 80.0).
QString doubleDescription(double value);

// A whole value within the 64-bit range, as an integer (80.0 gives 80, -0.0 gives 0).
std::optional<qint64> wholeInt64(double value);

// Truncated toward zero when finite and within [-2^63, 2^63).
std::optional<qint64> truncatedInt64(double value);

// Rounded to the nearest whole number, halves away from zero, when the result is finite and
// within [-2^63, 2^63): the one way a computed double becomes a count, a duration or an id.
std::optional<qint64> roundedInt64(double value);

// Whole values as integer digits, anything else with one decimal ("%.1f" in the C locale).
QString formatDecimal(double value);

} // namespace ztl
