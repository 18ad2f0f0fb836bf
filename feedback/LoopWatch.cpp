#include "feedback/LoopWatch.h"

#include <algorithm>

namespace scrivala {

namespace {

// Beats often enough that a hold-up of half a pause is seen, and no more often than
// a timer can keep up with.
constexpr std::chrono::milliseconds kShortestBeat{5};
constexpr std::chrono::milliseconds kLongestBeat{20};

} // namespace

LoopWatch::LoopWatch(std::chrono::milliseconds pause, QObject* parent)
    : QObject(parent), holdUp_(std::max(pause / 2, 2 * kShortestBeat))
{
    clock_.start();
    beat_.setTimerType(Qt::PreciseTimer);
    connect(&beat_, &QTimer::timeout, this, &LoopWatch::beat);
    beat_.start(std::clamp(holdUp_ / 3, kShortestBeat, kLongestBeat));
}

bool LoopWatch::HeldUpSince(uint64_t mark) const
{
    return holdUps_ != mark || Now() - lastBeat_ >= holdUp_;
}

void LoopWatch::beat()
{
    const std::chrono::milliseconds now = Now();
    if (now - lastBeat_ >= holdUp_)
        ++holdUps_;
    lastBeat_ = now;
}

} // namespace scrivala
