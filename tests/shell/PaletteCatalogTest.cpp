/*
 * Checks DrawPlantType, which turns a 1-based plants button into a type number and, for buttons
 * that stand for a range of types, draws one number from a random source. A scripted
 * SequenceRandom supplies the numbers and counts reseeds and draws. The tests show that each call
 * reseeds once, that only ranged buttons draw, that draws outside [0, 1) still land in the range,
 * and that a button outside the palette gives 0 and no range.
 */
#include "shell/PaletteCatalog.h"

#include "tests/support/SequenceRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scrivala {
namespace {

TEST(PlantDraw, EachButtonDrawsFromItsRange)
{
    // Each case agrees with the range start plus floor(r times the range size): for button 8
    // (90-93), 0.74 * 4 = 2.96 gives 92. The value 0.99999994 is the largest float below 1, so it
    // must give the top of the range.
    const struct {
        int16_t index;
        float r;
        int16_t placed;
    } cases[] = {
        { 1, 0.0f, 70 },
        { 1, 0.2f, 71 },
        { 1, 0.99999994f, 74 },
        { 2, 0.34f, 76 },
        { 2, 0.99999994f, 77 },
        { 3, 0.7f, 78 },
        { 4, 0.7f, 79 },
        { 5, 0.6f, 83 },
        { 6, 0.0f, 85 },
        { 7, 0.5f, 89 },
        { 8, 0.0f, 90 },
        { 8, 0.25f, 91 },
        { 8, 0.74f, 92 },
        { 8, 0.99999994f, 93 },
        { 9, 0.9f, 731 },
        { 10, 0.9f, 732 },
        { 11, 0.67f, 712 },
        { 12, 0.49f, 713 },
        { 12, 0.5f, 714 },
        { 13, 0.5f, 715 },
        { 14, 0.5f, 700 },
        { 15, 0.5f, 701 },
        { 16, 0.5f, 702 },
        { 17, 0.5f, 703 },
    };
    for (const auto& c : cases) {
        test::SequenceRandom random({ c.r });
        EXPECT_EQ(DrawPlantType(c.index, random), c.placed) << "button " << c.index << ", r " << c.r;
        // One reseed per call, also for buttons with a single type such as 3 or 4.
        EXPECT_EQ(random.reseeds, 1) << "button " << c.index;
    }
}

TEST(PlantDraw, OnlyARangeDrawsANumber)
{
    test::SequenceRandom fixed;
    DrawPlantType(3, fixed);
    // The fixed-type button 3 reseeds but draws nothing; the range button 8 draws exactly once.
    EXPECT_EQ(fixed.draws, 0u);

    test::SequenceRandom range;
    DrawPlantType(8, range);
    EXPECT_EQ(range.draws, 1u);
}

// A source outside its promise of [0, 1) still gives a number of the range.
TEST(PlantDraw, StrayDrawsStayInTheRange)
{
    // 1.0, 7.5, negative, NaN and infinite draws must all map into button 1's range of 70 to 74.
    for (const float r :
        { 1.0f, 7.5f, -0.25f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        test::SequenceRandom random({ r });
        const int16_t placed = DrawPlantType(1, random);
        EXPECT_GE(placed, 70) << r;
        EXPECT_LE(placed, 74) << r;
    }
}

TEST(PlantDraw, AButtonOutsideThePalettePlacesNothing)
{
    // 18 is one past the 17 plants buttons; 0 and -1 lie below the 1-based range.
    for (const int16_t index : { int16_t(0), int16_t(18), int16_t(-1) }) {
        test::SequenceRandom random;
        EXPECT_EQ(DrawPlantType(index, random), 0) << index;
        EXPECT_FALSE(PlantRangeOf(index).has_value()) << index;
    }
}

} // namespace
} // namespace scrivala
