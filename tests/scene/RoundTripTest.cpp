/*
 * Writes records with BuildLine, reads each line back with InterprutLine and checks that
 * rebuilding gives the same bytes. The cases cover every table type with and without every option
 * set, types outside the table, positions from the smallest denormal to beyond the largest double,
 * and numbers in every option the reader stores without the setters' clamps.
 */
#include "scene/ObjectTypeTable.h"
#include "scene/VelkObject.h"
#include "tests/scene/EveryOption.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <string>

namespace scrivala {
namespace {

TEST(RoundTrip, EveryTypeReadsBackToTheSameLine)
{
    // Each type is written once with defaults only and once with test::SetEveryOption applied.
    const std::function<void(VelkObject&)> variants[] = { [](VelkObject&) {}, test::SetEveryOption };
    for (const ObjectType& type : ObjectTypeTable::Entries()) {
        for (const auto& setup : variants) {
            VelkObject written;
            written.TypeNum(type.number);
            setup(written);
            const std::string line = written.BuildLine();

            VelkObject read;
            read.InterprutLine(line);
            EXPECT_EQ(read.BuildLine(), line) << type.keyword;
            EXPECT_EQ(read.TypeNum(), type.number) << line;
            // Reading the keyword back must also restore the radius from the table.
            EXPECT_EQ(read.Radi(), type.radius) << line;
        }
    }
}

TEST(RoundTrip, ObjectsWithoutTableTypeKeepTheirLine)
{
    // A number with no keyword and a keyword with no number must both be written and read back
    // unchanged.
    const std::function<void(VelkObject&)> setups[] = {
        [](VelkObject& o) { o.TypeNum(62); },
        [](VelkObject& o) { o.TypeName("Spaceport"); },
    };
    for (const auto& setup : setups) {
        VelkObject written;
        setup(written);
        test::SetEveryOption(written);
        const std::string line = written.BuildLine();
        VelkObject read;
        read.InterprutLine(line);
        EXPECT_EQ(read.BuildLine(), line);
    }
}

// Positions are stored as given, so any number can reach the line: each is written
// in full, reads back as the number rounded to 15 significant digits, and that is
// written with the same bytes again.
TEST(RoundTrip, PositionsOfEveryMagnitudeKeepTheirText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // DBL_MAX cut to 15 significant digits and padded with zeros to its 309 integer digits.
    const std::string largest = "179769313486231" + std::string(294, '0');
    const struct {
        double position;
        std::string text;
        double read;
    } cases[] = {
        { 1e-5, "0.00001", 1e-5 },
        { -1e-5, "-0.00001", -1e-5 },
        { 1.5e-7, "0.00000015", 1.5e-7 },
        { 1e15, "1000000000000000", 1e15 },
        { -1e15, "-1000000000000000", -1e15 },
        { 123456789012345.0, "123456789012345", 123456789012345.0 },
        { 5e17, "500000000000000000", 5e17 },
        { 1.0 / 3.0, "0.333333333333333", 0.333333333333333 },
        { 1234567.891234567, "1234567.89123457", 1234567.89123457 },
        { -0.0, "0", 0 },
        { 1e-300, "0." + std::string(299, '0') + "1", 1e-300 },
        { -1e300, "-1" + std::string(300, '0'), -1e300 },
        { DBL_MIN, "0." + std::string(307, '0') + "22250738585072", 2.2250738585072e-308 },
        { std::numeric_limits<double>::denorm_min(), "0." + std::string(323, '0') + "494065645841247",
            std::numeric_limits<double>::denorm_min() },
        // Rounding the largest value up would leave the range: its digits are cut.
        { DBL_MAX, largest, 1.79769313486231e308 },
        { -DBL_MAX, "-" + largest, -1.79769313486231e308 },
        // No number is not a number: infinities are written as the largest value, NaN as 0.
        { inf, largest, 1.79769313486231e308 },
        { -inf, "-" + largest, -1.79769313486231e308 },
        { std::numeric_limits<double>::quiet_NaN(), "0", 0 },
    };
    // Each case sets only PosX; PosY = 5 checks that the reader still finds the second part after
    // a very long first one.
    for (const auto& c : cases) {
        VelkObject written;
        written.TypeName("WheeledShooter");
        written.PosX(c.position);
        written.PosY(5);
        const std::string line = written.BuildLine();
        EXPECT_EQ(line, "CreateObject pos=" + c.text + ";5 dir=0 type=WheeledShooter") << c.position;

        VelkObject read;
        read.InterprutLine(line);
        EXPECT_EQ(read.PosX(), c.read) << c.text;
        EXPECT_EQ(read.PosY(), 5) << c.text;
        EXPECT_EQ(read.BuildLine(), line) << c.position;
    }
}

// Numbers the reader stores as read, in every option that carries one.
TEST(RoundTrip, NumbersOfEveryOptionAreWrittenWithoutExponent)
{
    const std::string lines[] = {
        "CreateObject pos=0.00001;5 dir=0 type=WheeledShooter",
        "CreateObject pos=-0.00001;1000000000000000 dir=0.0000001 type=WheeledShooter power=0.00000015 "
        "shield=-1000000000000000 magnifyDamage=500000000000000000 proxyActivate=1 "
        "proxyDistance=123456789012345 h=-0.00001",
        "CreateObject pos=0;0 dir=0 type=AlienWorm param=0.000001;-123456789012345",
        "CreateObject pos=0;0 dir=0 type=PowerCell power=-0.00000015",
    };
    for (const std::string& line : lines) {
        VelkObject read;
        read.InterprutLine(line);
        EXPECT_EQ(read.BuildLine(), line);
    }
    VelkObject bot;
    // Beyond the byte round trip, the first line must give exactly the doubles 1e-5 and 5 and a
    // direction of 0.
    bot.InterprutLine(lines[0]);
    EXPECT_EQ(bot.PosX(), 1e-5);
    EXPECT_EQ(bot.PosY(), 5);
    EXPECT_EQ(bot.Direction(), 0);
}

} // namespace
} // namespace scrivala
