#pragma once

// A feedback server that misbehaves, for one connection on a free loopback port:
// it answers at once with far more than an answer holds, or it never reads what
// it is sent. It runs on a thread of its own with blocking sockets and ends by
// itself, at the latest after its lifetime.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

namespace scrivala::test {

class MisbehavingServer {
public:
    struct Behaviour {
        // Sent as soon as the connection is taken: "1" and then as many 'x' as
        // make up this many bytes; nothing when absent.
        std::optional<uint64_t> answerBytes;
        // The receive buffer the system gives the connection; when set, the
        // server reads nothing at all.
        std::optional<int> receiveBuffer;
        std::chrono::milliseconds lifetime { 20000 };
    };
    static constexpr uint64_t kEndless = UINT64_MAX;

    explicit MisbehavingServer(const Behaviour& behaviour);
    ~MisbehavingServer();
    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    uint16_t Port() const { return port_; }
    // What the system took of the answer so far.
    uint64_t Written() const { return written_; }
    // True once the answer went no further because the client dropped the connection.
    bool CutOff() const { return cutOff_; }
    // True once the server has ended its connection, for whatever reason.
    bool Done() const { return done_; }

private:
    void Serve(const Behaviour& behaviour);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<uint64_t> written_ { 0 };
    std::atomic<bool> cutOff_ { false };
    std::atomic<bool> done_ { false };
    std::atomic<bool> stop_ { false };
    std::thread thread_;
};

} // namespace scrivala::test
