/*
 * Checks that Wait pauses for at least the given number of seconds while still handling queued
 * events, and that a bad pause still serves pending events once.
 */
#include "feedback/modWait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace scrivala {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(Wait, ReturnsAfterThePauseAndRunsEventsMeanwhile)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5ms);
    const auto start = Clock::now();
    // With a 5 ms timer, a pause of 0.1 seconds should let well over one tick through.
    Wait(0.1F);
    EXPECT_GT(Clock::now() - start, 100ms);
    EXPECT_GT(ticks, 1);
}

TEST(Wait, ANegativeOrNonFinitePauseRunsThePendingEventsOnce)
{
    for (float pause : { -1.0F, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        bool ran = false;
        // A zero-delay single shot is queued before each call, so Wait itself must run it.
        QTimer::singleShot(0, [&] { ran = true; });
        Wait(pause);
        EXPECT_TRUE(ran) << pause;
    }
}

} // namespace
} // namespace scrivala
