/*
 * Runs tables of conversions between text and double in both directions, and of rounding to a
 * given precision, against the functions of the model. Qt Test calls initTestCase once before the
 * tests, then fills each table from the slot whose name ends in _data before it runs the matching
 * slot once per row. The column names are the only link between the two, so a rename must be made
 * on both sides. The default locale set at the start is shared by every row.
 */
#include "model/numbers.h"

#include <QLocale>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr double infinity = std::numeric_limits<double>::infinity();
// In the textToNumber table this marks text that must be rejected. It equals nothing, itself
// included, so it has to be tested with std::isnan.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

class NumbersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textToNumber_data();
    void textToNumber();
    void numberToText_data();
    void numberToText();
    void roundedText_data();
    void roundedText();
};

// A locale with a decimal comma: a conversion that consulted the locale would read "0.04" wrongly
// or write "0,04" here.
void NumbersTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void NumbersTest::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("an integer") << u"1680"_s << 1680.0;
    QTest::newRow("a fraction") << u"0.04"_s << 0.04;
    QTest::newRow("a negative number") << u"-16.39385456"_s << -16.39385456;
    QTest::newRow("an explicit plus") << u"+5"_s << 5.0;
    QTest::newRow("a point with no integer part") << u".5"_s << 0.5;
    QTest::newRow("a point with no fraction") << u"5."_s << 5.0;
    QTest::newRow("an exponent") << u"1.5e3"_s << 1500.0;
    QTest::newRow("a capital exponent with a sign") << u"2E-3"_s << 0.002;
    QTest::newRow("blanks around the number") << u"  1680\t\n"_s << 1680.0;
    QTest::newRow("no-break and ideographic spaces") << u"\u00a0\u30001680\u3000"_s << 1680.0;
    QTest::newRow("fullwidth digits") << u"１６８０"_s << 1680.0;
    QTest::newRow("a fullwidth point") << u"０．０４"_s << 0.04;
    QTest::newRow("a fullwidth minus") << u"－５"_s << -5.0;
    QTest::newRow("a fullwidth plus") << u"＋５"_s << 5.0;
    QTest::newRow("a fullwidth exponent") << u"１ｅ３"_s << 1000.0;
    QTest::newRow("a fullwidth capital exponent") << u"１Ｅ－３"_s << 0.001;
    QTest::newRow("fullwidth and ASCII mixed") << u"1６8０"_s << 1680.0;
    QTest::newRow("negative zero") << u"-0"_s << -0.0;
    // The exponent exceeds 32 bits, yet a zero mantissa must give 0, not infinity.
    QTest::newRow("zero with a huge exponent") << u"0e999999999999"_s << 0.0;
    QTest::newRow("correctly rounded: 0.1") << u"0.1"_s << 0.1;
    // 2^53 + 1 lies halfway between the doubles 2^53 and 2^53 + 2; the tie goes to the even
    // significand, 2^53.
    QTest::newRow("correctly rounded: a tie goes to even")
        << u"9007199254740993"_s << 9007199254740992.0;
    // The text lies just under the midpoint between the largest subnormal and the smallest normal,
    // so it must round down. The hexadecimal literal fixes the expected bits without relying on a
    // decimal conversion.
    QTest::newRow("correctly rounded: just below the smallest normal")
        << u"2.2250738585072011e-308"_s << 0x0.fffffffffffffp-1022;
    QTest::newRow("a subnormal") << u"4.9e-324"_s << std::numeric_limits<double>::denorm_min();
    QTest::newRow("too large") << u"1e400"_s << infinity;
    QTest::newRow("too large and negative") << u"-1e400"_s << -infinity;
    QTest::newRow("too many digits") << QString(400, u'9') << infinity;
    // About 1e20, more than 64 bits hold: an exponent counter that wrapped could turn this into a
    // finite or tiny number.
    QTest::newRow("an exponent beyond any integer") << u"1e99999999999999999999"_s << infinity;
    QTest::newRow("too small") << u"1e-400"_s << 0.0;
    QTest::newRow("too small and negative") << u"-1e-400"_s << -0.0;
    QTest::newRow("too small in fixed notation") << (u"0."_s + QString(400, u'0') + u"1"_s) << 0.0;
    // Scaling in two steps would fail here: 1e-320 rounds to 2024 units of the smallest subnormal,
    // and 1000 times that is 2024000, while 1e-317 is nearest to 2024023 units.
    QTest::newRow("a large mantissa, a small exponent") << u"1000e-320"_s << 1e-317;

    // From here on the text must be refused as a whole: no number is salvaged from a valid
    // beginning such as the 1680 of "1680kg".
    QTest::newRow("the empty text") << QString() << notANumber;
    QTest::newRow("a single space") << u" "_s << notANumber;
    QTest::newRow("an ideographic space") << u"\u3000"_s << notANumber;
    QTest::newRow("letters") << u"abc"_s << notANumber;
    QTest::newRow("a number with a unit") << u"1680kg"_s << notANumber;
    QTest::newRow("a decimal comma") << u"0,04"_s << notANumber;
    // Blanks are accepted around a number but not inside it.
    QTest::newRow("digit grouping") << u"1 680"_s << notANumber;
    QTest::newRow("hexadecimal") << u"0x10"_s << notANumber;
    QTest::newRow("the word infinity") << u"infinity"_s << notANumber;
    QTest::newRow("the word notANumber") << u"notANumber"_s << notANumber;
    // numberToText writes this sign for infinity, but it does not read back: only an overflowing
    // number yields infinity.
    QTest::newRow("the infinity sign") << u"∞"_s << notANumber;
    QTest::newRow("NaN as the window writes it") << u"NaN"_s << notANumber;
    QTest::newRow("an exponent without digits") << u"1e"_s << notANumber;
    QTest::newRow("an exponent without a mantissa") << u"e5"_s << notANumber;
    QTest::newRow("a lone point") << u"."_s << notANumber;
    QTest::newRow("a lone sign") << u"-"_s << notANumber;
    QTest::newRow("two signs") << u"+-1"_s << notANumber;
    QTest::newRow("two points") << u"1.2.3"_s << notANumber;
    QTest::newRow("a fractional exponent") << u"1e5.5"_s << notANumber;
    QTest::newRow("an ideographic full stop") << u"１。５"_s << notANumber;
}

void NumbersTest::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The :: is needed because the slot of the same name hides the free function.
    const double actual = ::textToNumber(text);
    if (std::isnan(expected))
        QVERIFY2(std::isnan(actual), qUtf8Printable(QString::number(actual, 'g', 17)));
    else // by bits, so that -0 and +0 differ
        QCOMPARE(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected));
}

void NumbersTest::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an integer") << 3323.0 << u"3323"_s;
    QTest::newRow("a short fraction") << 830.75 << u"830.75"_s;
    QTest::newRow("fifteen significant digits") << 24.166666666666668 << u"24.1666666666667"_s;
    QTest::newRow("a negative number") << -0x1.064d3a7178c85p+4 << u"-16.3938545639508"_s;
    // The sum is 0.30000000000000004; at fifteen significant digits the tail vanishes and the
    // trailing zeros are dropped.
    QTest::newRow("rounding hides the last bits") << 0.1 + 0.2 << u"0.3"_s;
    QTest::newRow("the largest integer in fixed form") << 123456789012345.0 << u"123456789012345"_s;
    // Fixed form ends where the integer part would need a sixteenth digit.
    QTest::newRow("exponent form from 1e15") << 1e15 << u"1e+15"_s;
    QTest::newRow("the smallest fixed form") << 0.0001 << u"0.0001"_s;
    QTest::newRow("exponent form below 1e-4") << 0.00001 << u"1e-05"_s;
    QTest::newRow("the largest double")
        << std::numeric_limits<double>::max() << u"1.79769313486232e+308"_s;
    QTest::newRow("the smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << u"4.94065645841247e-324"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    // The sign of zero is dropped here, although textToNumber keeps it for "-0".
    QTest::newRow("negative zero") << -0.0 << u"0"_s;
    QTest::newRow("infinity") << infinity << u"∞"_s;
    QTest::newRow("negative infinity") << -infinity << u"-∞"_s;
    QTest::newRow("NaN") << notANumber << u"NaN"_s;
    QTest::newRow("NaN with its sign bit set") << -notANumber << u"NaN"_s;
}

void NumbersTest::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(::numberToText(value), expected);
}

// decimalText (places after the point) and significantText (significant digits), half to even from
// the 15-digit decimal; a figure beyond the doubles, such as a quotient that overflowed, prints as
// the window prints it.
void NumbersTest::roundedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places"); // for decimalText
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("digits"); // for significantText
    QTest::addColumn<QString>("significant");

    // The nearest double is about 1000.450000000000045, so rounding it directly would give 1000.5.
    // Taken from the fifteen-digit decimal it is an exact tie, and the even digit 4 wins. With
    // three significant digits the exponent 3 no longer fits fixed form.
    QTest::newRow("a tie to even from the decimal the window shows")
        << 1000.45 << 1 << u"1000.4"_s << 3 << u"1e+03"_s;
    QTest::newRow("a tie that rounds up") << 1000.25 << 1 << u"1000.2"_s << 5 << u"1000.2"_s;
    // decimalText keeps the zero after the point, "10.0", while significantText writes no trailing
    // fraction zeros.
    QTest::newRow("a carry out of the first digit") << 9.96 << 1 << u"10.0"_s << 2 << u"10"_s;
    QTest::newRow("a negative value that rounds to zero loses its sign")
        << -0.04 << 1 << u"0.0"_s << 1 << u"-0.04"_s;
    QTest::newRow("a small value") << 1.234e-5 << 3 << u"0.000"_s << 3 << u"1.23e-05"_s;
    // Fifteen significant digits and 294 zeros fill the 309 places, showing that the digits come
    // from the shortened decimal and not from the exact binary value.
    QTest::newRow("the largest double")
        << std::numeric_limits<double>::max() << 0 << u"179769313486232"_s + QString(294, u'0') << 3
        << u"1.8e+308"_s;
    QTest::newRow("a quotient that overflowed") << infinity << 1 << u"∞"_s << 3 << u"∞"_s;
    QTest::newRow("negative infinity") << -infinity << 1 << u"-∞"_s << 3 << u"-∞"_s;
    QTest::newRow("NaN") << notANumber << 2 << u"NaN"_s << 3 << u"NaN"_s;
}

void NumbersTest::roundedText()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(int, digits);
    // QTEST fetches the expected value from the named column itself, so "decimal" and
    // "significant" need no QFETCH.
    QTEST(::decimalText(value, places), "decimal");
    QTEST(::significantText(value, digits), "significant");
}

// Only a core application is created, so no display is required. The .moc include must stay
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(NumbersTest)
#include "test_numbers.moc"
