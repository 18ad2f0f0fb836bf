/*
 * Checks Hex2Int on upper-case hex, on other characters, on the empty text and on very long texts,
 * giving the double each one yields.
 */
#include "mapview/modHex2int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace scrivala {
namespace {

TEST(modHex2int, ReadsUpperCaseDigitsFromTheRight)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},       {"FF", 255},  {"0A", 10},   {"ff", 0},     {"Ff", 240},       {"1g", 16},
        {"g1", 17},    {"00", 0},    {"80", 128},  {"8080FF", 8421631}, {"FFFFFF", 16777215},
        {"FFFFFFFF", 4294967295.0}, {"1 2", 290}, {"-1", 17}, {"G", 0},
    };
    // "Ff" gives 240: upper-case F counts 15 in the sixteens place, while lower-case f adds
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ(Hex2Int(c.text), c.value) << '"' << c.text << '"';
}

TEST(modHex2int, LongTextsNeitherFailNorGiveNoNumber)
{
    const std::string zeros(300, '0');
    EXPECT_EQ(Hex2Int(zeros), 0);
    EXPECT_EQ(Hex2Int(zeros + '1'), 1);
    // 255 F's are 16^255 − 1, about 2^1020. A 1 with 300 zeros after it is 2^1200, past the double
    // range, so it gives infinity.
    EXPECT_DOUBLE_EQ(Hex2Int(std::string(255, 'F')), std::ldexp(1.0, 1020));
    EXPECT_TRUE(std::isinf(Hex2Int('1' + zeros)));
}

} // namespace
} // namespace scrivala
