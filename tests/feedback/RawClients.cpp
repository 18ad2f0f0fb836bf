#include "tests/feedback/RawClients.h"

#include "feedback/FeedbackProtocol.h"
#include "tests/feedback/StoredRequests.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <utility>

namespace scrivala {

namespace {

using Clock = std::chrono::steady_clock;

// One connection under way.
struct Client {
    int descriptor = -1;
    std::size_t number = 0;
    std::vector<std::string_view> pieces;
    std::size_t piece = 0;
    std::size_t offset = 0;
    bool connected = false;
    // Every byte handed to the system; waiting for the server's side to acknowledge them.
    bool sent = false;
};

std::optional<Client> connectTo(uint16_t port, const char* from, std::size_t number,
                                std::vector<std::string_view> pieces)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return std::nullopt;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // The port is picked at the connect, which may take one whose connection to
    // this server lingers in TIME_WAIT: a crowd makes more connections than ports.
    const int late = 1;
    ::setsockopt(descriptor, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof late);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0
        || (::connect(descriptor, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0
            && errno != EINPROGRESS)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return Client{descriptor, number, std::move(pieces)};
}

enum class Step { Going, Acknowledged, Failed };

// Sends what the connection takes now; closes it when all is sent or it failed.
Step advance(Client& client)
{
    if (!client.connected) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(client.descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(client.descriptor);
            return Step::Failed;
        }
        client.connected = true;
    }
    while (client.piece < client.pieces.size()) {
        const std::string_view rest = client.pieces[client.piece].substr(client.offset);
        if (rest.empty()) {
            ++client.piece;
            client.offset = 0;
            continue;
        }
        const ssize_t sent = ::send(client.descriptor, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return Step::Going;
        if (sent < 0) {
            ::close(client.descriptor);
            return Step::Failed;
        }
        client.offset += static_cast<std::size_t>(sent);
    }
    client.sent = true;
    // As the editor does: the request counts as sent once the server's side has
    // acknowledged every byte of it, and the close then succeeded.
    int queued = 0;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(client.descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ::close(client.descriptor);
        return Step::Failed;
    }
    if (::ioctl(client.descriptor, SIOCOUTQ, &queued) != 0 || queued > 0)
        return Step::Going;
    return ::close(client.descriptor) == 0 ? Step::Acknowledged : Step::Failed;
}

// Runs the clients until all are done, the time is up, or none got any further
// for `stall` (when given); `next` may hand a new client for each one that is
// done. Those that sent everything are looked at every few milliseconds until the
// server's side acknowledged it.
void run(std::vector<Client>& clients, Clock::time_point end, const std::function<void(std::size_t)>& acknowledged,
    const std::function<std::optional<Client>()>& next, std::optional<std::chrono::milliseconds> stall = std::nullopt)
{
    constexpr std::chrono::milliseconds kAcknowledgementLook { 2 };
    std::vector<pollfd> polled;
    Clock::time_point moved = Clock::now();
    const auto until = [&] { return stall ? std::min(end, moved + *stall) : end; };
    while (!clients.empty() && Clock::now() < until()) {
        polled.clear();
        bool waiting = false;
        for (const Client& client : clients) {
            polled.push_back({ client.descriptor, static_cast<short>(client.sent ? 0 : POLLOUT), 0 });
            waiting = waiting || client.sent;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until() - Clock::now());
        const auto timeout = waiting ? std::min(left, kAcknowledgementLook) : left;
        if (::poll(polled.data(), polled.size(), static_cast<int>(std::max<int64_t>(1, timeout.count()))) < 0
            && errno != EINTR)
            break;
        std::vector<Client> going;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (polled[i].revents == 0 && !clients[i].sent) {
                going.push_back(std::move(clients[i]));
                continue;
            }
            const std::pair<std::size_t, std::size_t> before { clients[i].piece, clients[i].offset };
            const Step step = advance(clients[i]);
            // A failure is no progress: a connection the server never takes fails
            // only when the system gives up on it.
            if (step == Step::Acknowledged || before != std::pair { clients[i].piece, clients[i].offset })
                moved = Clock::now();
            if (step == Step::Going) {
                going.push_back(std::move(clients[i]));
                continue;
            }
            if (step == Step::Acknowledged)
                acknowledged(clients[i].number);
            if (next && Clock::now() < end) {
                if (std::optional<Client> another = next())
                    going.push_back(std::move(*another));
            }
        }
        clients = std::move(going);
    }
    for (const Client& client : clients)
        ::close(client.descriptor);
}

} // namespace

std::string CrowdName(std::size_t n)
{
    std::string name = "editor ";
    do {
        name += static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n > 0);
    return name;
}

std::string CrowdRequest(std::size_t n)
{
    std::string bytes;
    for (const std::string& message :
         ComposeMessages({"Feedback", "QWERTZ", CrowdName(n), "crowd@example.org", "No pause at all"}))
        bytes += message;
    return bytes;
}

Submission DigitRequest(std::size_t n)
{
    static const char* const names[] = { "Agent 47", "Team 345", "R2D2 4th", "Ann", "5th Element" };
    static const char* const mails[] = { "u51@example.org", "345@example.org", "a@b.c", "x4@y5.org", "5@4.3" };
    return { "Feedback", "QWERTZ", std::string(names[n % 5]) + " " + CrowdName(n), mails[(n / 5) % 5],
        "Rated 5 of 5\r\n3 4 5 " + std::to_string(n) };
}

std::size_t MissingFromCrowd(const std::string& path, const std::vector<std::size_t>& acknowledged)
{
    std::set<std::string> names;
    for (const Submission& request : StoredRequests(path))
        names.insert(request.name);
    std::size_t missing = 0;
    for (const std::size_t n : acknowledged)
        missing += names.count(CrowdName(n)) == 0 ? 1 : 0;
    return missing;
}

Acknowledged SendAtOnce(uint16_t port, const std::vector<std::vector<std::string_view>>& requests,
    std::chrono::milliseconds stall, const char* from)
{
    Acknowledged done(requests.size(), false);
    std::vector<Client> clients;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (std::optional<Client> client = connectTo(port, from, i, requests[i]))
            clients.push_back(std::move(*client));
    }
    run(
        clients, Clock::time_point::max(), [&](std::size_t number) { done[number] = true; }, {}, stall);
    return done;
}

std::vector<std::size_t> SendWithoutPauses(uint16_t port, int clients, std::chrono::milliseconds duration,
                                           const std::function<std::string(std::size_t)>& request, const char* from)
{
    const Clock::time_point end = Clock::now() + duration;
    // The bytes of every request made, kept until the end: the clients send from them.
    std::vector<std::string> made;
    made.reserve(2'000'000);
    const auto another = [&]() -> std::optional<Client> {
        if (made.size() == made.capacity())
            return std::nullopt;
        made.push_back(request(made.size()));
        return connectTo(port, from, made.size() - 1, {made.back()});
    };
    std::vector<Client> running;
    for (int i = 0; i < clients; ++i) {
        if (std::optional<Client> client = another())
            running.push_back(std::move(*client));
    }
    std::vector<std::size_t> acknowledged;
    run(running, end, [&](std::size_t number) { acknowledged.push_back(number); }, another);
    return acknowledged;
}

} // namespace scrivala
