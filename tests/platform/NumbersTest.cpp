/*
 * Tests the locale-independent numeric conversions. CInt, CLng and CSng convert with range checks
 * that throw OverflowError, and TryCInt gives an empty optional instead. Round2 rounds to two
 * decimals with halves to even. DecimalText, PlainDecimalText, SingleText and StrText format
 * numbers, while Val, ValWithoutExponent and LeadingNumber read the number at the start of a text.
 * The helper expectStable ties PlainDecimalText and ValWithoutExponent into a write, read and
 * write round trip, run on chosen extremes and on random bit patterns. One test switches the C
 * library's LC_NUMERIC to German to show none of these follow it.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace scrivala {
namespace {

struct IntCase {
    double in;
    int32_t out;
};

TEST(Numbers, CIntRoundsHalvesToEven)
{
    const IntCase cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999, 2}, {2.5001, 3}, {-7.6, -8}, {32767.0, 32767}, {32767.4, 32767},
        {-32768.0, -32768}, {-32768.5, -32768}, {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
}

TEST(Numbers, CIntReportsOverflowInsteadOfWrapping)
{
    // Each value falls outside the range after rounding: 32767.5 would round to even 32768 and
    // -32768.6 to -32769. Infinity and NaN are refused the same way.
    for (double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(CInt(v), OverflowError) << v;
        EXPECT_FALSE(TryCInt(v).has_value()) << v;
    }
}

TEST(Numbers, CLngRangeAndHalves)
{
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // -2147483648.5 rounds to even -2147483648, written as -2147483647 - 1 because the literal
    // 2147483648 does not fit in an int.
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    // 16777215.5 is exact in a double and goes up to the even neighbour 16777216.
    EXPECT_EQ(CLng(16777215.5), 16777216);
    EXPECT_THROW(CLng(2147483647.5), OverflowError);
    EXPECT_THROW(CLng(-2147483649.0), OverflowError);
}

TEST(Numbers, CSngOverflowsOnlyBeyondFloatRange)
{
    EXPECT_EQ(CSng(0.1), 0.1f);
    EXPECT_TRUE(std::isinf(CSng(std::numeric_limits<double>::infinity())));
    // 1e39 is a finite double but above the largest float, so it throws, whereas an infinite input
    // passes through as infinity.
    EXPECT_THROW(CSng(1e39), OverflowError);
}

// 0.125 and 0.375 are exact in binary, so they are true halves: 0.125 → 0.12 (even) and 0.375 →
// 0.38 (even). 59.400000000000006 must come back as 59.4, and 1e300 unchanged.
TEST(Numbers, Round2SendsHalvesToEven)
{
    const struct {
        double in, out;
    } cases[] = {
        {0.125, 0.12}, {0.375, 0.38}, {1.0, 1.0}, {-0.125, -0.12}, {59.400000000000006, 59.4},
        {12.345678, 12.35}, {1e300, 1e300},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Round2(c.in), c.out) << c.in;
}

TEST(Numbers, DecimalText)
{
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-400, "-400"}, {0.5, "0.5"}, {-12.25, "-12.25"},
        {1.0 / 3.0, "0.333333333333333"}, {0.06 * 180, "10.8"}, {59.400000000000006, "59.4"},
        {-0.25, "-0.25"}, {123456789012345.0, "123456789012345"}, {1e15, "1E+15"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-1.5e-7, "-1.5E-07"}, {1e100, "1E+100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalText(c.in), c.out) << c.in;
}

// Rounds to 15 significant digits like DecimalText but always spells the number out, e.g.
// 1234567890123456789 → 15 digits then zeros. DBL_MAX is cut to 179769313486231 and zeros instead
// of rounded up to ...232, which would exceed the largest double. Infinities print as that cut
// value, and NaN as "0".
TEST(Numbers, PlainDecimalTextHasNoExponent)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::string largest = "179769313486231" + std::string(294, '0');
    const struct {
        double in;
        std::string out;
    } cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-400, "-400"}, {0.5, "0.5"}, {-12.25, "-12.25"},
        {1.0 / 3.0, "0.333333333333333"}, {0.1 + 0.2, "0.3"}, {0.0001, "0.0001"},
        {1e-5, "0.00001"}, {-1e-5, "-0.00001"}, {1.5e-7, "0.00000015"}, {1e15, "1000000000000000"},
        {-1e15, "-1000000000000000"}, {123456789012345.0, "123456789012345"}, {5e17, "500000000000000000"},
        {1234567890123456789.0, "1234567890123460000"}, {123456.7890123456789, "123456.789012346"},
        {9.9999999999999995e-8, "0.0000001"}, {1e-300, "0." + std::string(299, '0') + "1"},
        {1e300, "1" + std::string(300, '0')}, {DBL_MAX, largest}, {-DBL_MAX, "-" + largest},
        {inf, largest}, {-inf, "-" + largest}, {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::denorm_min(), "0." + std::string(323, '0') + "494065645841247"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainDecimalText(c.in), c.out) << c.in;
}

// The value of a number rounded to 15 significant digits, as the C library reads it.
double fifteenDigits(double v)
{
    char text[40];
    // %.14e gives one digit before the point and 14 after, 15 significant digits, and the 40-byte
    // buffer holds that with sign and a three-digit exponent.
    std::snprintf(text, sizeof text, "%.14e", v);
    return std::strtod(text, nullptr);
}

// Written, read back and written again, a number keeps its text; what is read is the
// number rounded to 15 significant digits (cut instead just below the largest double).
void expectStable(double v)
{
    const std::string text = PlainDecimalText(v);
    // The plain form may hold only sign, digits and point: no exponent and no letters.
    ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << v << " " << text;
    const double read = ValWithoutExponent(text);
    ASSERT_TRUE(std::isfinite(read)) << text;
    // For DBL_MAX the 15-digit rounding overflows to infinity, so only finite roundings are
    // compared; the cut value is checked after the loop instead.
    if (std::isfinite(fifteenDigits(v))) {
        EXPECT_EQ(read, fifteenDigits(v)) << text;
    }
    // Writing the value that was read must give the same bytes, so text saved again never drifts.
    EXPECT_EQ(PlainDecimalText(read), text) << v;
}

TEST(Numbers, PlainDecimalTextReadsBackAndWritesTheSameBytes)
{
    const double magnitudes[] = {
        1e-5, -1e-5, 1.5e-7, 1e15, -1e15, 123456789012345.0, 5e17, 1.0 / 3.0, 59.400000000000006, 0.1,
        1e-300, -1e-300, 1e300, -1e300, 1e308, DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0),
        1.797693134862315e308, DBL_MIN, -DBL_MIN, std::nextafter(DBL_MIN, 0.0),
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
        3 * std::numeric_limits<double>::denorm_min(), 2.2250738585072e-310, 1e-320, 4503599627370496.5,
        9007199254740993.0, 0.30000000000000004, 999999999999999.5, 0.9999999999999999,
    };
    for (const double v : magnitudes)
        expectStable(v);
    // The cut DBL_MAX reads back as 1.79769313486231e308, below what rounding to 15 digits would
    // give.
    EXPECT_EQ(ValWithoutExponent(PlainDecimalText(DBL_MAX)), 1.79769313486231e308);

    // Every bit pattern is a double: a sweep over all exponents and signs.
    std::mt19937_64 bits(20261214);
    for (int n = 0; n < 100000; ++n) {
        const uint64_t pattern = bits();
        double v = 0;
        std::memcpy(&v, &pattern, sizeof v);
        // Random 64-bit patterns reach every exponent, subnormals included. Infinity and NaN
        // patterns are left out because expectStable needs a finite value.
        if (std::isfinite(v))
            expectStable(v);
    }
}

TEST(Numbers, DecimalTextIgnoresTheProcessLocale)
{
    // A null result falls back to "C", so the restore at the end never receives null.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale on this machine";
    // With LC_NUMERIC German the C library's decimal separator is a comma, so each formatter and
    // reader must still use the point.
    EXPECT_EQ(DecimalText(-12.5), "-12.5");
    EXPECT_EQ(PlainDecimalText(-0.00125), "-0.00125");
    EXPECT_DOUBLE_EQ(Val("7.25"), 7.25);
    EXPECT_DOUBLE_EQ(ValWithoutExponent("7.25"), 7.25);
    EXPECT_DOUBLE_EQ(LeadingNumber("7.25"), 7.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Numbers, SingleTextAndSeparator)
{
    EXPECT_EQ(SingleText(0.5f), "0.5");
    // 13.3f gives "13.3", not the longer digits its value has as a double. An explicit separator
    // argument replaces the point in both SingleText and DecimalText.
    EXPECT_EQ(SingleText(13.3f), "13.3");
    EXPECT_EQ(SingleText(0.12f, ','), "0,12");
    EXPECT_EQ(DecimalText(-0.5, 15, ','), "-0,5");
}

// A non-negative number gets a space where the sign would be, and a zero before the point is
// dropped (0.25 → " .25", -0.25 → "-.25"). Exponents are written as in DecimalText (1e20 → "
// 1E+20").
TEST(Numbers, StrTextIsTheSettingsFileForm)
{
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {0, " 0"}, {3, " 3"}, {0.25, " .25"}, {-0.25, "-.25"}, {-3, "-3"}, {16777215, " 16777215"},
        {12.5, " 12.5"}, {1e20, " 1E+20"}, {-2e-9, "-2E-09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrText(c.in), c.out) << c.in;
}

// Spaces, tabs and line feeds inside the number are skipped ("1 2 3" → 123, "\t- 4\n2" → -42), but
// a carriage return stops the read ("\r5" → 0). A comma or second point ends the number, an
// exponent without digits is ignored ("1e+" → 1), and overflow gives ±HUGE_VAL.
TEST(Numbers, ValReadsTheLongestLeadingNumber)
{
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"", 0}, {"abc", 0}, {"12.5;", 12.5}, {"1,5", 1}, {"  -3.25xyz", -3.25}, {"+4", 4},
        {".5", 0.5}, {"-.5", -0.5}, {"5.", 5}, {".", 0}, {"-", 0}, {"1.2.3", 1.2},
        {"1 2 3", 123}, {"\t- 4\n2", -42}, {"1e3", 1000}, {"1E-2", 0.01}, {"1e", 1}, {"1e+", 1},
        {"2 e 2", 200}, {"1e3e4", 1000}, {"e5", 0}, {"12.5;3", 12.5}, {"\r5", 0},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(c.in), c.out) << '"' << c.in << '"';
}

// Skips blanks as Val does but ends at 'e' or 'E', so "1e5" and "2 e 2" read only their mantissa.
TEST(Numbers, ValWithoutExponentStopsAtTheLetter)
{
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"1e5", 1}, {"1e1", 1}, {"2 e 2", 2}, {"1E-2", 1}, {"- 1 . 5", -1.5}, {"1 2", 12}, {".25", 0.25},
        {"1,5", 1}, {"", 0}, {"e5", 0}, {"\t3\n4", 34}, {"1.2.3", 1.2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValWithoutExponent(c.in), c.out) << '"' << c.in << '"';
}

// Blanks are allowed only before the number. The first inner blank ends it ("1 5" → 1), a sign
// must be followed by a digit or point ("- 5" and "+-5" → 0), and "0x10", "inf" and "nan" read
// only a leading zero or nothing.
TEST(Numbers, LeadingNumberTakesNoBlanksInside)
{
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"12.5;", 12.5}, {"1,5", 1}, {"", 0}, {"1 2;", 1}, {"3.125", 3.125}, {"1 5", 1}, {"1 e1", 1},
        {"1e1", 10}, {"  -4.25 ;", -4.25}, {"\t7", 7}, {"+4", 4}, {".5", 0.5}, {"-.5", -0.5}, {"5.", 5},
        {".", 0}, {"-", 0}, {"- 5", 0}, {"+-5", 0}, {"1.2.3", 1.2}, {"1e", 1}, {"1e+", 1}, {"1e+ 2", 1},
        {"1E-2", 0.01}, {"2.5e3x", 2500}, {"e5", 0}, {"abc", 0}, {"0x10", 0}, {"inf", 0}, {"nan", 0},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.in), c.out) << '"' << c.in << '"';
}

TEST(Numbers, ValOfAHugeDigitRunIsLinearAndFinite)
{
    // A run of 2^20 sevens must overflow to infinity, and after "0." must give the double nearest
    // 0.777….
    const std::string digits(1 << 20, '7');
    EXPECT_TRUE(std::isinf(Val(digits)));
    EXPECT_DOUBLE_EQ(Val("0." + digits), 0.7777777777777778);
}

} // namespace
} // namespace scrivala
