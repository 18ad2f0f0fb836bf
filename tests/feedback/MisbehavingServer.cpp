/*
 * Opens a loopback listener on a port the system picks and starts a thread that runs Serve on a
 * copy of the behaviour. Serve accepts one connection, then either streams the answer or holds the
 * connection unread until it is stopped or its lifetime ends. written_, cutOff_, done_ and stop_
 * are atomics shared between the test thread and the server thread. The destructor sets stop_ and
 * joins before closing the listener.
 */
#include "tests/feedback/MisbehavingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace scrivala::test {

MisbehavingServer::MisbehavingServer(const Behaviour& behaviour)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A connection takes its receive buffer from the listener it came through.
    if (behaviour.receiveBuffer)
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &*behaviour.receiveBuffer, sizeof(int));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    // Binding to port zero lets the system choose, and getsockname reads the choice back. If any
    // step fails, port_ stays 0 and no thread starts.
    port_ = ntohs(address.sin_port);
    // The lambda holds its own copy of behaviour, so the reference Serve takes stays valid after
    // the constructor returns.
    thread_ = std::thread([this, behaviour] { Serve(behaviour); });
}

MisbehavingServer::~MisbehavingServer()
{
    // Each loop in Serve checks stop_ at least every kStep ms, so the join waits about that long
    // at most.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ != -1)
        ::close(listener_);
}

void MisbehavingServer::Serve(const Behaviour& behaviour)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + behaviour.lifetime;
    constexpr int kStep = 100; // ms between looks at the stop flag
    const auto goOn = [&] { return !stop_ && Clock::now() < end; };

    int connection = -1;
    while (connection == -1 && goOn()) {
        pollfd waiting { listener_, POLLIN, 0 };
        // The 100 ms poll timeout lets goOn be checked between waits instead of blocking in
        // accept.
        if (::poll(&waiting, 1, kStep) == 1)
            connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (connection == -1) {
        done_ = true;
        return;
    }
    if (behaviour.answerBytes) {
        // A write the client does not take returns after a while, so that the
        // stop flag is seen.
        const timeval patience { 0, kStep * 1000 };
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        // Only the first successful send starts with '1'. After it, chunk[0] becomes 'x', so later
        // passes through the chunk are all 'x'.
        std::string chunk(64 * 1024, 'x');
        chunk[0] = '1';
        while (written_ < *behaviour.answerBytes && goOn()) {
            // Partial sends resume mid-chunk: with written_ at 70000, offset is 4464 and size is
            // at most 61072.
            const uint64_t offset = written_ % chunk.size();
            const auto size =
                static_cast<size_t>(std::min<uint64_t>(chunk.size() - offset, *behaviour.answerBytes - written_));
            const ssize_t sent = ::send(connection, chunk.data() + offset, size, MSG_NOSIGNAL);
            if (sent > 0) {
                written_ += static_cast<uint64_t>(sent);
                chunk[0] = 'x';
            } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                // Errors other than EPIPE or ECONNRESET also end the answer, with cutOff_ left
                // false.
                cutOff_ = errno == EPIPE || errno == ECONNRESET;
                break;
            }
        }
    } else {
        // Without an answer the connection is never read, so what the client sends fills its
        // receive buffer.
        while (goOn())
            std::this_thread::sleep_for(std::chrono::milliseconds(kStep));
    }
    ::close(connection);
    done_ = true;
}

} // namespace scrivala::test
