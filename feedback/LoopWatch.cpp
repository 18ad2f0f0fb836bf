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

bool LoopWatch::PausedSince(uint64_t mark, std::chrono::milliseconds since, std::chrono::milliseconds pause) const
{
    if (!HeldUpSince(mark))
        return true;
    std::chrono::milliseconds began = lastBeat_;
    if (holdUps_ != mark) {
        if (holdUps_ - mark > holdUpBegan_.size())
            return false;
        began = holdUpBegan_[(mark + 1) % holdUpBegan_.size()];
    }
    // Data that came within a turn of the hold-up may have waited for the turn after it.
    return began - holdUp_ - since >= pause;
}

void LoopWatch::beat()
{
    const std::chrono::milliseconds now = Now();
    if (now - lastBeat_ >= holdUp_) {
        ++holdUps_;
        holdUpBegan_[holdUps_ % holdUpBegan_.size()] = lastBeat_;
    }
    lastBeat_ = now;
}

} // namespace scrivala
