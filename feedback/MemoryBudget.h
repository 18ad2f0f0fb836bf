#pragma once

// One budget for the bytes of requests the feedback server holds: what its
// connections have read of requests under way and what waits to be stored. Past it
// the server reads no more and TCP holds the clients back.
//
// A connection takes its memory in steps as its request grows, up to the most one
// request can take. So that the connections holding memory can always finish, the
// budget keeps back what the connection that holds the most may still need: any
// connection may grow while that reserve stays free, and so that one can always
// grow to the end. The memory of requests waiting to be stored comes back only when
// the store takes them.

#include "feedback/MessageSplitter.h"

#include <atomic>
#include <cstddef>
#include <set>

namespace scrivala {

// The memory one request takes once it is whole: its fields and its own size.
std::size_t RequestBytes(const ReceivedRequest& request);

class MemoryBudget {
public:
    // `largestHolding` is the most one connection ever holds; a `limit` below it is
    // raised to it.
    MemoryBudget(std::size_t limit, std::size_t largestHolding);

    std::size_t Limit() const { return limit_; }
    std::size_t Used() const { return used_; }

    // For the connections, on the thread that reads them. A connection that holds
    // `held` asks to hold `bytes` more: true, with `held` grown, when the budget
    // allows it.
    bool Grow(std::size_t& held, std::size_t bytes);
    // Gives back everything a connection holds.
    void Free(std::size_t& held);
    // Whether a new connection could now take its first `bytes`.
    bool RoomForAnother(std::size_t bytes) const;

    // For the requests waiting to be stored: Hold on the thread that reads the
    // connections, Release on any thread.
    void Hold(std::size_t bytes);
    void Release(std::size_t bytes);

private:
    bool fits(std::size_t bytes, std::size_t largestAfter) const;

    std::size_t limit_;
    std::size_t largestHolding_;
    std::atomic<std::size_t> used_ = 0;
    // What each connection holds, for the one that holds the most.
    std::multiset<std::size_t> holdings_;
};

} // namespace scrivala
