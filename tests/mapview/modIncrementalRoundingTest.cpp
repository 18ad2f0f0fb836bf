#include "mapview/modIncrementalRounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace scrivala {
namespace {

TEST(modIncrementalRounding, SnapsToTheIncrementHalvesGoingUp)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value, increment, result;
    } cases[] = {
        // Increments up to 0.5 count from every whole number.
        {2.2, 0.5, 2.0},
        {2.3, 0.5, 2.5},
        {2.25, 0.5, 2.5},
        {-2.25, 0.5, -2.0},
        {0.124, 0.25, 0},
        {0.125, 0.25, 0.25},
        {-0.125, 0.25, 0},
        {2.95, 0.3, 2.9},
        {2.99, 0.4, 2.8},
        {2.9, 0.35, 3.05},
        // Larger increments count from 0.
        {12.5, 1, 13},
        {13.5, 1, 14},
        {-12.5, 1, -12},
        {3, 1, 3},
        {6.9, 2, 6},
        {7, 2, 8},
        {-7, 2, -6},
        {37.3, 5, 35},
        {37.5, 5, 40},
        {-349.8, 10, -350},
        {0.75, 0.6, 0.6},
        // An increment without multiples leaves the value unsnapped, as 0 does.
        {12.34, inf, 12.34},
        {-349.8, -inf, -349.8},
        {2.3, nan, 2.3},
        {-0.3, -nan, -0.3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(IncrementalRound(c.value, c.increment), c.result) << c.value << " by " << c.increment;
}

TEST(modIncrementalRounding, AZeroIncrementLeavesTheValueUnsnapped)
{
    for (double v : {0.0, 12.34, -349.8, 400.0})
        EXPECT_EQ(IncrementalRound(v, 0), v);
}

TEST(modIncrementalRounding, ANegativeIncrementStillGivesANumber)
{
    // It takes the branch of small increments and follows its steps.
    EXPECT_DOUBLE_EQ(IncrementalRound(2.3, -0.5), 2.0);
    EXPECT_DOUBLE_EQ(IncrementalRound(2.2, -0.5), 2.5);
}

} // namespace
} // namespace scrivala
