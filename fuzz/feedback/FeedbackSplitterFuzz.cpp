// Feeds the feedback server's message splitter arbitrary reads at arbitrary moments.
// The input is a series of records: one byte for the pause before the read (in
// steps of 4 ms), one byte for its length, then the read's bytes.

#include "feedback/MessageSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace scrivala;

namespace {

constexpr std::size_t kMaxMessageBytes = 64;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    MessageSplitter splitter(MessageSplitter::kDefaultPause, kMaxMessageBytes);
    std::string stream;
    std::chrono::milliseconds at{0};
    std::size_t pos = 0;
    while (pos + 2 <= size) {
        at += std::chrono::milliseconds(data[pos] * 4);
        const std::size_t length = std::min<std::size_t>(data[pos + 1], size - pos - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + pos + 2), length);
        pos += 2 + length;

        const int16_t before = splitter.Current();
        const bool wasMalformed = splitter.Error() != SplitError::None;
        const bool taken = splitter.Read(bytes, at);
        require(taken == (splitter.Error() == SplitError::None));
        require(!wasMalformed || !taken);
        require(splitter.Current() >= before && splitter.Current() <= kMessageCount);
        require(splitter.Type().empty() || IsTypeWord(splitter.Type()));
        if (taken)
            stream.append(bytes);
    }

    if (const std::optional<ReceivedRequest> request = splitter.End()) {
        require(splitter.Error() == SplitError::None && splitter.Current() >= 2);
        require(IsTypeWord(request->fields.type));
        require(!splitter.Overflowed() || request->cut);
        for (int16_t k = 2; k <= kMessageCount; ++k)
            require(request->fields.Field(k).size() <= kMaxMessageBytes);
        if (request->split && !request->cut) {
            std::string rebuilt;
            for (int16_t k = 1; k <= kMessageCount; ++k)
                rebuilt += ComposeMessage(k, request->fields.Field(k));
            // The split only takes the digits out: nothing is lost, nothing added.
            require(rebuilt == stream);
        }
        if (!request->split) {
            // What could not be split is kept as it arrived.
            require(!request->unsplit.empty() && request->unsplit.front() >= '2' && request->unsplit.front() <= '5');
            require(stream.find(request->unsplit) != std::string::npos);
        } else {
            require(request->unsplit.empty());
        }
    } else if (splitter.Error() == SplitError::None && splitter.Current() >= 2) {
        // Only a stream without room for all five digits is incomplete.
        require(!splitter.Overflowed());
    }
    return 0;
}
