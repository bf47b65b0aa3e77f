#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ztl {

namespace {

constexpr double kTwo63 = 9223372036854775808.0; // 2^63, exact as a double

// The text as ASCII bytes, or nothing when any character is outside ASCII.
bool toAscii(QStringView text, char* out, qsizetype capacity, qsizetype& length)
{
    if (text.size() > capacity)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        out[i] = static_cast<char>(c);
    }
    length = text.size();
    return true;
}

} // namespace

std::optional<qint64> parseIntegerText(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number so that the minimum value fits.
    qint64 value = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kMin)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> parseDecimalText(QStringView text)
{
    // A double needs at most a few hundred significant characters; longer texts are hostile.
    char buf[512];
    qsizetype len = 0;
    if (text.isEmpty() || !toAscii(text, buf, sizeof buf, len))
        return std::nullopt;
    const char* first = buf;
    const char* last = buf + len;
    // from_chars takes no "+"; a sign after the "+" is still refused below.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+')
            return std::nullopt;
    }
    // from_chars also reads "inf" and "nan"; they are not finite values.
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shortestDoubleText(double value)
{
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return {};
    return QString::fromLatin1(buf, ptr - buf);
}

QString doubleDescription(double value)
{
    QString text = shortestDoubleText(value);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += u".0";
    return text;
}

std::optional<qint64> wholeInt64(double value)
{
    if (!std::isfinite(value) || value != std::trunc(value) || value < -kTwo63 || value >= kTwo63)
        return std::nullopt;
    return static_cast<qint64>(value); // -0.0 becomes 0
}

std::optional<qint64> truncatedInt64(double value)
{
    if (!std::isfinite(value) || value < -kTwo63 || value >= kTwo63)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

std::optional<qint64> roundedInt64(double value)
{
    return truncatedInt64(std::round(value)); // non-finite stays non-finite
}

QString formatDecimal(double value)
{
    if (const auto whole = wholeInt64(value))
        return QString::number(*whole);
    // Fixed with one decimal, rounded exactly as printf's "%.1f"; no locale involved.
    char buf[400];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    if (ec != std::errc())
        return QString::number(value, 'f', 1);
    return QString::fromLatin1(buf, ptr - buf);
}

} // namespace ztl
