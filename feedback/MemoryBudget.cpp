/*
 * Counts the bytes of held requests against one limit. Grow and Free keep a multiset of
 * per-connection holdings, whose largest entry sets a reserve. Hold and Release move only the
 * shared atomic total.
 */
#include "feedback/MemoryBudget.h"

#include <algorithm>

namespace scrivala {

namespace {

// A string holds its bytes in itself up to this length.
constexpr std::size_t kShortString = 15;

std::size_t stringBytes(const std::string& text)
{
    // Longer strings add their heap buffer, counting its terminating null.
    return text.capacity() > kShortString ? text.capacity() + 1 : 0;
}

} // namespace

std::size_t RequestBytes(const ReceivedRequest& request)
{
    std::size_t bytes = sizeof request + stringBytes(request.unsplit);
    for (int16_t k = 1; k <= kMessageCount; ++k)
        bytes += stringBytes(request.fields.Field(k));
    return bytes;
}

MemoryBudget::MemoryBudget(std::size_t limit, std::size_t largestHolding)
    : limit_(std::max(limit, largestHolding)), largestHolding_(largestHolding)
{
}

bool MemoryBudget::fits(std::size_t bytes, std::size_t largestAfter) const
{
    // With largestHolding 100 and a largest holding of 60 afterwards, 40 stays reserved: with 500
    // used, 10 more bytes fit a limit of 550.
    const std::size_t reserve = largestHolding_ - std::min(largestHolding_, largestAfter);
    return used_ + bytes + reserve <= limit_;
}

bool MemoryBudget::Grow(std::size_t& held, std::size_t bytes)
{
    const std::size_t grown = held + bytes;
    const std::size_t largest = holdings_.empty() ? grown : std::max(*holdings_.rbegin(), grown);
    if (!fits(bytes, largest))
        return false;
    // Erasing the iterator removes just one of several equal holdings.
    if (held > 0)
        holdings_.erase(holdings_.find(held));
    holdings_.insert(grown);
    used_ += bytes;
    held = grown;
    return true;
}

void MemoryBudget::Free(std::size_t& held)
{
    if (held == 0)
        return;
    holdings_.erase(holdings_.find(held));
    used_ -= held;
    held = 0;
}

bool MemoryBudget::RoomForAnother(std::size_t bytes) const
{
    return fits(bytes, holdings_.empty() ? bytes : std::max(*holdings_.rbegin(), bytes));
}

void MemoryBudget::Hold(std::size_t bytes)
{
    used_ += bytes;
}

void MemoryBudget::Release(std::size_t bytes)
{
    used_ -= bytes;
}

} // namespace scrivala
