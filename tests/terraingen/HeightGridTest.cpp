#include "terraingen/HeightGrid.h"

#include "platform/PseudoRandom.h"
#include "tests/support/SequenceRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scrivala {
namespace {

TEST(HeightGrid, CornersAreTheFirstFourDrawsInOrder)
{
    // A roughness this low makes every noise term 0, so the corners keep their values.
    test::SequenceRandom rnd({ 0.25f, 0.5f, 0.75f, 0.125f, 0.0f });
    HeightGrid grid;
    ASSERT_TRUE(grid.Generate(-2000.0, rnd));
    EXPECT_EQ(grid.Height(0, 0), 64.0);
    EXPECT_EQ(grid.Height(256, 0), 128.0);
    EXPECT_EQ(grid.Height(0, 256), 192.0);
    EXPECT_EQ(grid.Height(256, 256), 32.0);
}

TEST(HeightGrid, NoiseAmplitudeFollowsPassAndRoughness)
{
    // Every draw 0: corners 0 and each noise term -amp / 2, so a point's height
    // tells which amplitudes reached it. The centre is set by the first pass
    // (amplitude 2^(8 + rough)) and then takes the last pass's three terms of
    // amplitude 2^rough; the top edge's midpoint averages only three neighbours.
    struct Case {
        double rough;
        double centre;
        double corner;
        double topMiddle;
    };
    const Case cases[] = {
        { 0.0, -128.0 - 1.5, -1.5, -128.0 + -128.0 / 3.0 - 1.5 },
        { 1.0, -256.0 - 3.0, -3.0, -256.0 + -256.0 / 3.0 - 3.0 },
        { -1.0, -64.0 - 0.75, -0.75, -64.0 + -64.0 / 3.0 - 0.75 },
    };
    for (const auto& c : cases) {
        test::SequenceRandom rnd;
        HeightGrid grid;
        ASSERT_TRUE(grid.Generate(c.rough, rnd));
        EXPECT_DOUBLE_EQ(grid.Height(128, 128), c.centre) << c.rough;
        EXPECT_DOUBLE_EQ(grid.Height(0, 0), c.corner) << c.rough;
        EXPECT_DOUBLE_EQ(grid.Height(256, 256), c.corner) << c.rough;
        EXPECT_DOUBLE_EQ(grid.Height(128, 0), c.topMiddle) << c.rough;
        EXPECT_DOUBLE_EQ(grid.Height(0, 128), c.topMiddle) << c.rough;
    }
}

TEST(HeightGrid, DrawsOnceForEveryPointOfEveryStep)
{
    // Four corners; in the pass of step s (m = 256 / s) the diamond step sets m^2
    // points and each square step m (m + 1); the last pass visits all 257^2 points
    // three times.
    std::size_t expected = 4;
    for (std::size_t m = 1; m <= 128; m *= 2)
        expected += m * m + 2 * m * (m + 1);
    expected += 3 * 257 * 257;

    test::SequenceRandom rnd({ 0.5f });
    HeightGrid grid;
    ASSERT_TRUE(grid.Generate(0.0, rnd));
    EXPECT_EQ(rnd.draws, expected);
}

TEST(HeightGrid, SameSeedSameTerrain)
{
    HeightGrid a;
    HeightGrid b;
    PseudoRandom ra(7);
    PseudoRandom rb(7);
    ASSERT_TRUE(a.Generate(0.5, ra));
    ASSERT_TRUE(b.Generate(0.5, rb));
    for (int x = 0; x < HeightGrid::Size; x += 17)
        for (int y = 0; y < HeightGrid::Size; y += 13)
            EXPECT_EQ(a.Height(x, y), b.Height(x, y));
}

TEST(HeightGrid, RefusesRoughnessWhoseHeightsOverflow)
{
    for (double rough : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), 1016.0, 1100.0, 1e300 }) {
        PseudoRandom rnd(3);
        HeightGrid grid;
        EXPECT_FALSE(grid.Generate(rough, rnd)) << rough;
    }
}

TEST(HeightGrid, LargeButFittingRoughnessGivesFiniteHeights)
{
    PseudoRandom rnd(3);
    HeightGrid grid;
    ASSERT_TRUE(grid.Generate(1000.0, rnd));
    for (int x = 0; x < HeightGrid::Size; ++x)
        for (int y = 0; y < HeightGrid::Size; ++y)
            ASSERT_TRUE(std::isfinite(grid.Height(x, y))) << x << "," << y;
}

} // namespace
} // namespace scrivala
