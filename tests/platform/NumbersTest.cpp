#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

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
    for (double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(CInt(v), OverflowError) << v;
        EXPECT_FALSE(TryCInt(v).has_value()) << v;
    }
}

TEST(Numbers, CLngRangeAndHalves)
{
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(CLng(16777215.5), 16777216);
    EXPECT_THROW(CLng(2147483647.5), OverflowError);
    EXPECT_THROW(CLng(-2147483649.0), OverflowError);
}

TEST(Numbers, CSngOverflowsOnlyBeyondFloatRange)
{
    EXPECT_EQ(CSng(0.1), 0.1f);
    EXPECT_TRUE(std::isinf(CSng(std::numeric_limits<double>::infinity())));
    EXPECT_THROW(CSng(1e39), OverflowError);
}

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

TEST(Numbers, DecimalTextIgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(DecimalText(-12.5), "-12.5");
    EXPECT_DOUBLE_EQ(Val("7.25"), 7.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Numbers, SingleTextAndSeparator)
{
    EXPECT_EQ(SingleText(0.5f), "0.5");
    EXPECT_EQ(SingleText(13.3f), "13.3");
    EXPECT_EQ(SingleText(0.12f, ','), "0,12");
    EXPECT_EQ(DecimalText(-0.5, 15, ','), "-0,5");
}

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

TEST(Numbers, ValOfAHugeDigitRunIsLinearAndFinite)
{
    const std::string digits(1 << 20, '7');
    EXPECT_TRUE(std::isinf(Val(digits)));
    EXPECT_DOUBLE_EQ(Val("0." + digits), 0.7777777777777778);
}

} // namespace
} // namespace scrivala
