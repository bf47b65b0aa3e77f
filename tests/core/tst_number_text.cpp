/*
 * Checks the conversions between numbers and text, and the rounding of doubles to 64-bit integers,
 * at the edges where they must give no value instead of a wrong one. Parsing and formatting have
 * to be independent of the process locale, so initTestCase() first makes sure that a run meant for
 * a comma locale really has one. After that each table row is checked alone, with no state shared.
 */
#include "core/number_text.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

using namespace ztl;

// Both optional types travel through QVariant as table columns, which needs them declared as
// metatypes.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The ro_RO run must really have a comma locale, or it proves nothing.
        if (qEnvironmentVariable("LC_ALL").startsWith(u"ro_RO")) {
            std::setlocale(LC_ALL, "");
            char buf[16];
            // The C library prints with the decimal sign of the current locale, so 1.5 becomes
            // "1,5" in a Romanian one. If that locale is not installed the text is "1.5" and the
            // run fails here, before any other test.
            std::snprintf(buf, sizeof buf, "%.1f", 1.5);
            QCOMPARE(QByteArray(buf), QByteArray("1,5"));
        }
    }

    void integerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("plain") << "42" << std::optional<qint64>(42);
        QTest::newRow("plus") << "+42" << std::optional<qint64>(42);
        // Integers have no negative zero, so the sign is accepted and lost.
        QTest::newRow("minus zero") << "-0" << std::optional<qint64>(0);
        QTest::newRow("max") << "9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("min") << "-9223372036854775808" << std::optional<qint64>(std::numeric_limits<qint64>::min());
        // One more than the largest value, 9223372036854775807. It must give no value, neither the
        // limit nor a wrapped negative number.
        QTest::newRow("overflow") << "9223372036854775808" << std::optional<qint64>();
        QTest::newRow("underflow") << "-9223372036854775809" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("sign alone") << "-" << std::optional<qint64>();
        QTest::newRow("two signs") << "+-4" << std::optional<qint64>();
        QTest::newRow("leading blank") << " 42" << std::optional<qint64>();
        QTest::newRow("trailing blank") << "42 " << std::optional<qint64>();
        QTest::newRow("decimal") << "4.0" << std::optional<qint64>();
        QTest::newRow("exponent") << "1e3" << std::optional<qint64>();
        QTest::newRow("letters") << "12a" << std::optional<qint64>();
        // These are the digits 4 and 2 in another script. QChar::isDigit() would accept them, so a
        // check for digits has to be limited to ASCII.
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0664\u0662") << std::optional<qint64>();
    }
    void integerText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(parseIntegerText(text), expected);
    }

    void decimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("fraction") << "72.5" << std::optional<double>(72.5);
        QTest::newRow("whole") << "100" << std::optional<double>(100);
        QTest::newRow("plus") << "+1.5" << std::optional<double>(1.5);
        QTest::newRow("minus") << "-5" << std::optional<double>(-5);
        QTest::newRow("exponent") << "1e3" << std::optional<double>(1000);
        QTest::newRow("upper exponent") << "2.5E-1" << std::optional<double>(0.25);
        QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
        // A comma is refused in each locale. Reading up to it would silently turn 72.5 into 72.
        QTest::newRow("comma") << "72,5" << std::optional<double>();
        QTest::newRow("grouped") << "1.250,5" << std::optional<double>();
        QTest::newRow("leading blank") << " 72.5" << std::optional<double>();
        QTest::newRow("leading tab") << "\t1" << std::optional<double>();
        QTest::newRow("trailing unit") << "100kg" << std::optional<double>();
        QTest::newRow("trailing blank") << "1 " << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("two signs") << "+-1" << std::optional<double>();
        QTest::newRow("hex") << "0x10" << std::optional<double>();
        QTest::newRow("overflow") << "1e999" << std::optional<double>();
        // Too small a number is refused as well, not rounded to 0, so a result of 0 means that the
        // text said zero.
        QTest::newRow("underflow") << "1e-999" << std::optional<double>();
        QTest::newRow("inf") << "inf" << std::optional<double>();
        QTest::newRow("infinity") << "-Infinity" << std::optional<double>();
        QTest::newRow("nan") << "nan" << std::optional<double>();
        // 5000 digits are far above the largest double, about 1.8e308, and longer than a small
        // fixed buffer could hold.
        QTest::newRow("huge text") << QString(5000, u'9') << std::optional<double>();
    }
    void decimalText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        // Optionals are compared with ==, without the tolerance QCOMPARE has for plain doubles, so
        // the parsed value must match to the last bit.
        QCOMPARE(parseDecimalText(text), expected);
    }

    void formatDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 3.0 << "3";
        // Printing with one decimal would give "-0.0"; the whole-number form has to drop the sign.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("half") << 2.5 << "2.5";
        // Whether the value is whole is decided before rounding: 2.04 rounds to 2.0 and keeps its
        // decimal, while 3.0 is shown as "3".
        QTest::newRow("rounds down") << 2.04 << "2.0";
        QTest::newRow("rounds up") << 0.96 << "1.0";
        QTest::newRow("hundred") << 100.0 << "100";
        // 7.25 is exact in binary and lies halfway between 7.2 and 7.3. The tie goes to the even
        // digit, hence 7.2.
        QTest::newRow("negative") << -7.25 << "-7.2";
        // Also a whole number, but above the 64-bit limit of about 9.22e18, so it does not take
        // the integer form and keeps one decimal.
        QTest::newRow("beyond int64") << 1e19 << "10000000000000000000.0";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
    }
    void formatDecimal()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        // The qualification is needed: inside the class the plain name finds the test function,
        // which takes no argument.
        QCOMPARE(ztl::formatDecimal(value), expected);
    }

    void doubleTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("description");
        // The two texts differ only for whole numbers written without an exponent, where the
        // description adds ".0".
        QTest::newRow("whole") << 80.0 << "80" << "80.0";
        QTest::newRow("fraction") << 22.5 << "22.5" << "22.5";
        QTest::newRow("tenth") << 0.1 << "0.1" << "0.1";
        QTest::newRow("large") << 1e19 << "1e+19" << "1e+19";
    }
    void doubleTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, shortest);
        QFETCH(QString, description);
        QCOMPARE(shortestDoubleText(value), shortest);
        QCOMPARE(doubleDescription(value), description);
    }

    // Every value a computation can produce, the ones no 64-bit integer holds included.
    void roundedInt64_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<std::optional<qint64>>("expected");
        using I = std::optional<qint64>;
        constexpr double two63 = 9223372036854775808.0;
        // Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
        QTest::newRow("half up") << 2.5 << I(3);
        QTest::newRow("half down") << -2.5 << I(-3);
        QTest::newRow("below half") << 412.4 << I(412);
        QTest::newRow("negative zero") << -0.0 << I(0);
        // Doubles just below 2^63 are 1024 apart: 9223372036854775808 - 1024 =
        // 9223372036854774784, the largest one that fits.
        QTest::newRow("largest below 2^63") << std::nextafter(two63, 0.0) << I(9223372036854774784);
        // The range is not symmetric: -2^63 is the smallest integer and fits, while 2^63 is one
        // too many.
        QTest::newRow("-2^63") << -two63 << I(std::numeric_limits<qint64>::min());
        // The limit has to be tested before the conversion, because casting a double that does not
        // fit is undefined behaviour in C++. A test against the largest integer turned into a
        // double would let this value through, since that rounds up to 2^63.
        QTest::newRow("2^63") << two63 << I();
        QTest::newRow("1e19") << 1e19 << I();
        QTest::newRow("1e300") << 1e300 << I();
        QTest::newRow("-1e300") << -1e300 << I();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << I();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << I();
    }
    void roundedInt64()
    {
        QFETCH(double, value);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(ztl::roundedInt64(value), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
