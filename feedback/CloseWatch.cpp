/*
 * Watches feedback sockets through an epoll set whose own descriptor a Qt socket notifier reads,
 * so readiness reaches the event loop. When the set is readable, report drains every ready event
 * and calls NoteArrival on each connection. On a hang-up or an error it also takes the connection
 * out of the set and emits closed. A connection is watched only after Add.
 */
#include "feedback/CloseWatch.h"

#include "feedback/FeedbackConnection.h"

#include <array>
#include <sys/epoll.h>
#include <unistd.h>

namespace scrivala {

CloseWatch::CloseWatch(QObject* parent) : QObject(parent), epoll_(::epoll_create1(EPOLL_CLOEXEC))
{
    // When epoll_create1 fails, no notifier is made, so report never runs and nothing is reported.
    if (epoll_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(epoll_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &CloseWatch::report);
}

CloseWatch::~CloseWatch()
{
    // The notifier goes before its descriptor is closed, so it never watches a closed descriptor.
    notifier_.reset();
    if (epoll_ >= 0)
        ::close(epoll_);
}

// Each arrival of data is reported once, edge-triggered: the data of a waiting
// connection stays unread.
void CloseWatch::Add(FeedbackConnection* connection)
{
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.ptr = connection;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection->Descriptor(), &event);
}

void CloseWatch::Remove(FeedbackConnection* connection)
{
    if (connection->Descriptor() >= 0)
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->Descriptor(), nullptr);
}

void CloseWatch::report()
{
    std::array<epoll_event, 64> events{};
    int count = 0;
    do {
        // A zero timeout never blocks. A full batch of 64 means more events may be waiting, so the
        // loop repeats until a batch comes back short.
        count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 0);
        for (int i = 0; i < count; ++i) {
            const epoll_event& event = events[static_cast<std::size_t>(i)];
            auto* connection = static_cast<FeedbackConnection*>(event.data.ptr);
            connection->NoteArrival();
            if ((event.events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) {
                // The connection leaves the set before closed is emitted, so the set no longer
                // refers to it afterwards.
                Remove(connection);
                emit closed(connection);
            }
        }
    } while (count == static_cast<int>(events.size()));
}

} // namespace scrivala
