/*
 * Checks ArcSin and Distance. At ±1, ArcSin gives the fourteen-digit quarter turn 1.5707963267949,
 * ratios past ±1 are clamped to it, and NaN passes through. Distance is the straight-line
 * distance, the same either way round.
 */
#include "mapview/modTrig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scrivala {
namespace {

TEST(modTrig, ArcSinUsesTheFourteenDigitQuarterTurnAtTheEnds)
{
    EXPECT_EQ(ArcSin(1), 1.5707963267949);
    EXPECT_EQ(ArcSin(-1), -1.5707963267949);
    EXPECT_EQ(ArcSin(0), 0);
    EXPECT_EQ(ArcSin(0.5), 0.5235987755982989);
    // Times 57.2957795131, asin 0.5 is exactly 30 as a float, though 9e-12 above 30 as a double.
    EXPECT_EQ(static_cast<float>(ArcSin(0.5) * 57.2957795131), 30.0f);
    EXPECT_DOUBLE_EQ(ArcSin(0.5) * 57.2957795131, 30.000000000009262);
    EXPECT_DOUBLE_EQ(ArcSin(-std::sqrt(0.5)), -0.7853981633974483);
}

TEST(modTrig, ArcSinClampsARatioBeyondOne)
{
    EXPECT_EQ(ArcSin(1.0000000000000002), 1.5707963267949);
    EXPECT_EQ(ArcSin(7), 1.5707963267949);
    EXPECT_EQ(ArcSin(-1.5), -1.5707963267949);
    EXPECT_TRUE(std::isnan(ArcSin(std::nan(""))));
}

TEST(modTrig, DistanceIsEuclideanAndSymmetric)
{
    EXPECT_EQ(Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Distance(3, 4, 0, 0), 5);
    EXPECT_EQ(Distance(-400, 400, 400, 400), 800);
    EXPECT_EQ(Distance(1.5, -2, 1.5, -2), 0);
}

} // namespace
} // namespace scrivala
