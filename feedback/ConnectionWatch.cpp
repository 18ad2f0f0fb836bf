#include "feedback/ConnectionWatch.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <span>

#include <unistd.h>

namespace scrivala {

namespace {

// Often enough that a sweep falls well inside the shortest pause the server tells
// apart, and no more often than a timer keeps up with.
constexpr std::chrono::milliseconds kShortestBeat { 1 };
constexpr std::chrono::milliseconds kLongestBeat { 10 };

// How long one sweep reads before it lets the event loop turn and sweeps again.
constexpr std::chrono::milliseconds kSweepWork { 10 };

uint32_t eventsOf(ConnectionWatch::Mode mode)
{
    return mode == ConnectionWatch::Mode::Read ? EPOLLIN | EPOLLRDHUP : EPOLLIN | EPOLLRDHUP | EPOLLET;
}

} // namespace

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds pause, QObject* parent)
    : QObject(parent)
    , epoll_(::epoll_create1(EPOLL_CLOEXEC))
    , lastProgress_(Now())
{
    if (epoll_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(epoll_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &ConnectionWatch::Sweep);
    }
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(std::clamp(pause / 10, kShortestBeat, kLongestBeat));
    connect(&beat_, &QTimer::timeout, this, &ConnectionWatch::Sweep);
}

ConnectionWatch::~ConnectionWatch()
{
    notifier_.reset();
    if (epoll_ >= 0)
        ::close(epoll_);
}

ConnectionWatch::Moment ConnectionWatch::Now()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return MomentOf(now);
}

ConnectionWatch::Moment ConnectionWatch::MomentOf(const timespec& time)
{
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// A socket that is ready when it is added or its mode changes is listed by the next sweep.
void ConnectionWatch::Watch(int descriptor, Socket& socket, Mode mode)
{
    Registration& registration = socket.Watched();
    epoll_event event {};
    event.events = eventsOf(mode);
    event.data.ptr = &socket;
    if (::epoll_ctl(epoll_, registration.added ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, descriptor, &event) != 0)
        return;
    if (!registration.added && registered_++ == 0)
        beat_.start();
    registration.added = true;
    registration.mode = mode;
    registration.from = sweeps_ + 1;
}

void ConnectionWatch::Remove(int descriptor, Socket& socket)
{
    Registration& registration = socket.Watched();
    if (!registration.added)
        return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, descriptor, nullptr);
    registration.added = false;
    if (--registered_ == 0)
        beat_.stop();
}

// A sweep that did not list the socket found it with nothing unread (read) or with
// nothing arrived since the sweep before (noted) at the moment it began.
std::optional<ConnectionWatch::Moment> ConnectionWatch::QuietAt(Socket& socket) const
{
    const Registration& registration = socket.Watched();
    if (!registration.added || sweeps_ < registration.from)
        return std::nullopt;
    if (registration.listed != sweeps_)
        return last_;
    if (sweeps_ - 1 >= registration.from && registration.listedBefore != sweeps_ - 1)
        return beforeLast_;
    return std::nullopt;
}

void ConnectionWatch::Sweep()
{
    if (sweeping_ || epoll_ < 0)
        return;
    sweeping_ = true;
    // Room for every socket, so that one not listed was not ready.
    events_.resize(std::max<std::size_t>(registered_ + 1, 64));
    const Moment at = Now();
    const int count = ::epoll_wait(epoll_, events_.data(), static_cast<int>(events_.size()), 0);
    if (count < 0) {
        sweeping_ = false;
        return;
    }
    ++sweeps_;
    beforeLast_ = last_;
    last_ = at;
    // Each socket learns first that it was listed, and since when it had been quiet;
    // then they act, those with news since the sweep before first, then those read
    // longest ago: acting may start, pause or end other connections of the same sweep.
    const std::span<epoll_event> ready(events_.data(), static_cast<std::size_t>(count));
    const auto again = std::stable_partition(ready.begin(), ready.end(), [&](const epoll_event& event) {
        auto& socket = *static_cast<Socket*>(event.data.ptr);
        Registration& registration = socket.Watched();
        const bool fresh = registration.listed != sweeps_ - 1;
        if (fresh && sweeps_ - 1 >= registration.from)
            socket.Quiet(beforeLast_);
        registration.listedBefore = registration.listed;
        registration.listed = sweeps_;
        return fresh;
    });
    std::stable_sort(again, ready.end(), [](const epoll_event& a, const epoll_event& b) {
        return static_cast<Socket*>(a.data.ptr)->Watched().served < static_cast<Socket*>(b.data.ptr)->Watched().served;
    });
    // What a read takes is bounded for each socket, and the sockets read in one sweep
    // by a time: those left only note how much has arrived, and are still ready for
    // the next sweep, which then comes soon, so that the moments the connections are
    // found quiet lie close together.
    for (const epoll_event& event : ready) {
        auto& socket = *static_cast<Socket*>(event.data.ptr);
        Registration& registration = socket.Watched();
        if (registration.mode == Mode::Read && Now() - at >= kSweepWork) {
            socket.Note();
            continue;
        }
        registration.served = sweeps_;
        socket.Ready(event.events);
    }
    sweeping_ = false;
}

} // namespace scrivala
