/*
 * Checks PseudoRandom. Two generators built with the same seed must give identical draws in [0, 1)
 * that reach near both ends, and Randomize must move a seeded generator off its sequence.
 */
#include "platform/PseudoRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scrivala {
namespace {

TEST(PseudoRandom, DrawsLieInZeroToOneAndRepeatForASeed)
{
    PseudoRandom a(99);
    PseudoRandom b(99);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = a.Rnd();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        ASSERT_EQ(v, b.Rnd());
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

TEST(PseudoRandom, RandomizeLeavesTheSeededSequence)
{
    PseudoRandom seeded(99);
    PseudoRandom reseeded(99);
    reseeded.Randomize();
    int same = 0;
    // Fewer than 8 equal draws out of 8 is enough to show that the two sequences differ.
    for (int i = 0; i < 8; ++i)
        same += seeded.Rnd() == reseeded.Rnd();
    EXPECT_LT(same, 8);
}

} // namespace
} // namespace scrivala
