#include "feedback/LoopWatch.h"

#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

// A connection found empty at a mark, and a hold-up of the loop after it: what the
// connection holds afterwards came after a pause only when the loop turned freely
// for the pause before the hold-up began, whether the hold-up is over or not.
TEST(LoopWatch, TakesWhatCameDuringAHoldUpForPausedOnlyWhenItWatchedThePauseBefore)
{
    struct Case {
        std::chrono::milliseconds watched;
        bool paused;
    };
    for (const Case c : {Case{0ms, false}, Case{400ms, true}}) {
        LoopWatch watch(100ms);
        QTest::qWait(50);
        const uint64_t mark = watch.Mark();
        const std::chrono::milliseconds since = watch.Now();
        QTest::qWait(static_cast<int>(c.watched.count()));
        EXPECT_FALSE(watch.HeldUpSince(mark));
        EXPECT_TRUE(watch.PausedSince(mark, since, 100ms));

        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(watch.HeldUpSince(mark));
        EXPECT_EQ(watch.PausedSince(mark, since, 100ms), c.paused) << c.watched.count() << " ms, held up";
        QTest::qWait(50);
        EXPECT_EQ(watch.PausedSince(mark, since, 100ms), c.paused) << c.watched.count() << " ms, after";
    }
}

} // namespace
} // namespace scrivala
