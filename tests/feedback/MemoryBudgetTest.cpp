#include "feedback/MemoryBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace scrivala {
namespace {

TEST(MemoryBudget, KeepsRoomForTheConnectionThatHoldsTheMostToFinish)
{
    MemoryBudget budget(100, 40);
    std::vector<std::size_t> held(4, 0);
    ASSERT_TRUE(budget.Grow(held[0], 10));
    ASSERT_TRUE(budget.Grow(held[1], 30));
    ASSERT_TRUE(budget.Grow(held[2], 25));
    // 65 held, and the second may still need 10: 25 more fit beside them.
    EXPECT_TRUE(budget.RoomForAnother(25));
    EXPECT_FALSE(budget.RoomForAnother(26));
    EXPECT_FALSE(budget.RoomForAnother(35));
    EXPECT_FALSE(budget.Grow(held[3], 26));
    ASSERT_TRUE(budget.Grow(held[3], 25));
    EXPECT_FALSE(budget.Grow(held[0], 1));
    // The second holds the most; it grows to the end all the same.
    EXPECT_TRUE(budget.Grow(held[1], 10));
    EXPECT_EQ(budget.Used(), 100u);
    EXPECT_FALSE(budget.RoomForAnother(1));

    // Its request waits to be stored: the memory comes back only with the store,
    // and the next that holds the most has its room kept again.
    budget.Hold(40);
    budget.Free(held[1]);
    EXPECT_EQ(held[1], 0u);
    EXPECT_FALSE(budget.Grow(held[0], 1));
    budget.Release(40);
    EXPECT_TRUE(budget.Grow(held[0], 1));
    EXPECT_EQ(held[0], 11u);
    for (std::size_t& holding : held)
        budget.Free(holding);
    EXPECT_EQ(budget.Used(), 0u);
}

TEST(MemoryBudget, ALimitBelowOneRequestIsRaisedToIt)
{
    const MemoryBudget budget(10, 40);
    EXPECT_EQ(budget.Limit(), 40u);
    EXPECT_TRUE(budget.RoomForAnother(40));
}

// Three hundred requests of the largest size read at once in doubling steps, each
// stored as soon as it is whole: the budget is never passed and every one finishes.
TEST(MemoryBudget, LetsACrowdOfLargeRequestsFinishWithinTheLimit)
{
    constexpr std::size_t kLargest = 1024;
    constexpr std::size_t kLimit = 16 * kLargest;
    MemoryBudget budget(kLimit, kLargest);
    std::vector<std::size_t> held(300, 0);
    std::vector<bool> done(held.size(), false);
    std::size_t waitingToBeStored = 0;
    std::size_t finished = 0;
    for (int round = 0; finished < held.size() && round < 100'000; ++round) {
        bool grew = false;
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (done[i])
                continue;
            const std::size_t step = std::min(kLargest, std::max<std::size_t>(16, held[i] * 2)) - held[i];
            if (!budget.Grow(held[i], step))
                continue;
            grew = true;
            ASSERT_LE(budget.Used(), kLimit);
            if (held[i] == kLargest) {
                budget.Hold(kLargest);
                budget.Free(held[i]);
                waitingToBeStored += kLargest;
                done[i] = true;
                ++finished;
            }
        }
        // The store takes what waits whenever nobody can grow.
        if (!grew) {
            ASSERT_GT(waitingToBeStored, 0u) << "no connection can finish";
            budget.Release(waitingToBeStored);
            waitingToBeStored = 0;
        }
    }
    EXPECT_EQ(finished, held.size());
}

} // namespace
} // namespace scrivala
