// Feeds the feedback server's message splitter arbitrary reads with arbitrary arrival
// windows. The input is a series of records: one byte for how much later the read's
// last byte arrived than the read before's (in steps of 4 ms), one byte for how long
// before that the connection was last found empty (in steps of 8 ms, never before it
// was last found empty for the read before), one byte for the read's length, then the
// read's bytes.
//
// Besides its own bookkeeping, the splitter's result is checked against every way
// a client could have sent the stream when the server saw no pause itself: the
// digits 3, 4 and 5 placed in order, a program id of six capitals followed by "3"
// ending message 2, and each read that may have come after a pause beginning a
// message or lying inside the text (message 5), which a stalled server may read in
// pieces. A row split, or a field filled, must be what every such way gives; a
// stream that holds the digits of all five messages must never be taken for
// incomplete. When the server watched every read arrive, the pauses it saw are the
// client's: reads after them that begin with 3, 4 and 5 in order are where the
// messages begin, whatever the fields hold, and a client that paused before message
// 2 and never paused before a 5 has not sent message 5.

#include "feedback/MessageSplitter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace scrivala;

namespace {

constexpr std::size_t kMaxMessageBytes = 64;
constexpr std::size_t kProgramIdLength = 6;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Where messages 3, 4 and 5 may begin in `stream` (message 2 on, its "2" first),
// over every way a client could have sent it: each beginning's lowest and highest
// position, and how many ways there are (0, 1, or 2 for several).
struct Ways {
    int count = 0;
    std::array<std::size_t, kMessageCount + 1> low{};
    std::array<std::size_t, kMessageCount + 1> high{};

    void add(std::size_t p3, std::size_t p4, std::size_t p5)
    {
        const std::array<std::size_t, 3> at{p3, p4, p5};
        for (std::size_t k = 3; k <= kMessageCount; ++k) {
            low[k] = count == 0 ? at[k - 3] : std::min(low[k], at[k - 3]);
            high[k] = count == 0 ? at[k - 3] : std::max(high[k], at[k - 3]);
        }
        count = std::min(2, count + 1);
    }
    bool sure(std::size_t k) const { return low[k] == high[k]; }
};

// `afterPause` holds the positions in `stream` where a read after a pause began.
Ways waysToSend(std::string_view stream, const std::vector<std::size_t>& afterPause)
{
    std::vector<std::size_t> threes;
    std::vector<std::size_t> fours;
    std::vector<std::size_t> fives;
    for (std::size_t i = 1; i < stream.size(); ++i) {
        if (stream[i] == '3')
            threes.push_back(i);
        else if (stream[i] == '4')
            fours.push_back(i);
        else if (stream[i] == '5')
            fives.push_back(i);
    }
    const bool programId = stream.size() > kProgramIdLength + 1 && stream[kProgramIdLength + 1] == '3'
        && std::all_of(stream.begin() + 1, stream.begin() + kProgramIdLength + 1,
                       [](char c) { return c >= 'A' && c <= 'Z'; });
    const auto fits3 = [&](std::size_t p3) { return !programId || p3 == kProgramIdLength + 1; };

    Ways ways;
    for (const std::size_t p5 : fives) {
        // Every read after a pause before p5 begins message 3 or 4.
        std::vector<std::size_t> before;
        for (const std::size_t r : afterPause) {
            if (r < p5)
                before.push_back(r);
        }
        if (before.size() > 2)
            continue;
        for (const std::size_t p4 : fours) {
            if (p4 >= p5)
                break;
            std::vector<std::size_t> others;
            for (const std::size_t r : before) {
                if (r != p4)
                    others.push_back(r);
            }
            if (others.size() > 1)
                continue;
            if (others.size() == 1) {
                const std::size_t p3 = others[0];
                if (p3 < p4 && stream[p3] == '3' && fits3(p3))
                    ways.add(p3, p4, p5);
                continue;
            }
            for (const std::size_t p3 : threes) {
                if (p3 >= p4)
                    break;
                if (fits3(p3)) {
                    ways.add(p3, p4, p5);
                    if (ways.count > 1 && !ways.sure(3) && !ways.sure(4) && !ways.sure(5))
                        return ways;
                }
            }
        }
    }
    return ways;
}

// The digits 3, 4 and 5 in this order after the "2".
bool holdsAllFive(std::string_view stream)
{
    int16_t next = 3;
    for (std::size_t i = 1; i < stream.size() && next <= kMessageCount; ++i) {
        if (stream[i] == static_cast<char>('0' + next))
            ++next;
    }
    return next > kMessageCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using std::chrono::milliseconds;
    const milliseconds pause = MessageSplitter::kDefaultPause;
    MessageSplitter splitter(pause, kMaxMessageBytes);
    std::string stream;
    // Where reads that may have come after a pause began, and where reads that
    // surely did, with their first byte.
    std::vector<std::size_t> possibleStarts;
    std::vector<std::size_t> seenStarts;
    bool watched = true;
    std::optional<ArrivalWindow> last;
    milliseconds latest { 0 };
    milliseconds earliest { 0 };
    std::size_t pos = 0;
    while (pos + 3 <= size) {
        latest += milliseconds(data[pos] * 4);
        earliest = std::clamp(latest - milliseconds(data[pos + 1] * 8), earliest, latest);
        const std::size_t length = std::min<std::size_t>(data[pos + 2], size - pos - 3);
        const std::string_view bytes(reinterpret_cast<const char*>(data + pos + 3), length);
        pos += 3 + length;
        const ArrivalWindow window { earliest, latest };

        const int16_t before = splitter.Current();
        const bool wasMalformed = splitter.Error() != SplitError::None;
        const bool taken = splitter.Read(bytes, window);
        require(taken == (splitter.Error() == SplitError::None));
        require(!wasMalformed || !taken);
        require(splitter.Current() >= before && splitter.Current() <= kMessageCount);
        require(splitter.Type().empty() || IsTypeWord(splitter.Type()));
        if (taken && !bytes.empty()) {
            if (last && window.earliest - last->latest >= pause)
                seenStarts.push_back(stream.size());
            else if (last && window.latest - last->earliest >= pause)
                possibleStarts.push_back(stream.size());
            watched = watched && window.latest - window.earliest < pause
                && (!last || window.earliest - last->latest >= pause || window.latest - last->earliest < pause);
            last = window;
            stream.append(bytes);
        }
    }

    const std::optional<ReceivedRequest> request = splitter.End();
    const bool intact = splitter.Error() == SplitError::None && splitter.Current() >= 2 && !splitter.Overflowed();
    // The stream from message 2 on, and where reads after a pause began in it.
    std::string_view messages;
    std::vector<std::size_t> afterPause;
    std::vector<std::size_t> afterSeenPause;
    bool pausedBeforeTwo = false;
    if (intact) {
        const std::size_t two = 1 + splitter.Type().size();
        messages = std::string_view(stream).substr(two);
        for (const std::size_t start : possibleStarts) {
            if (start > two)
                afterPause.push_back(start - two);
        }
        for (const std::size_t start : seenStarts) {
            pausedBeforeTwo = pausedBeforeTwo || start == two;
            if (start > two)
                afterSeenPause.push_back(start - two);
        }
    }

    if (intact && seenStarts.empty())
        require(splitter.HoldsAllFive() == holdsAllFive(messages));
    if (request) {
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
        if (intact && seenStarts.empty()) {
            // Split, or a field filled, only where every way to send the stream agrees.
            const Ways ways = waysToSend(messages, afterPause);
            if (request->split)
                require(ways.count <= 1);
            if (ways.count > 0) {
                std::array<std::size_t, kMessageCount + 2> begins{};
                begins[2] = 0;
                for (std::size_t k = 3; k <= kMessageCount; ++k)
                    begins[k] = ways.low[k];
                begins[kMessageCount + 1] = messages.size();
                for (int16_t k = 2; k <= kMessageCount; ++k) {
                    const std::string& field = request->fields.Field(k);
                    const auto index = static_cast<std::size_t>(k);
                    if (field.empty() && !request->split)
                        continue;
                    require((k == 2 || ways.sure(index)) && (index == kMessageCount || ways.sure(index + 1)));
                    const std::size_t from = begins[index] + 1;
                    require(field == messages.substr(from, begins[index + 1] - from).substr(0, kMaxMessageBytes));
                }
            }
        }
    }
    if (intact && watched && afterSeenPause.size() == 3 && messages[afterSeenPause[0]] == '3'
        && messages[afterSeenPause[1]] == '4' && messages[afterSeenPause[2]] == '5') {
        // Sent as the editor sends and watched as it arrived: split exactly at the
        // pauses, unless a program id of six capitals ends message 2 at another "3".
        // A field beyond the size limit is kept cut to it.
        const bool programId = messages.size() > kProgramIdLength + 1 && messages[kProgramIdLength + 1] == '3'
            && std::all_of(messages.begin() + 1, messages.begin() + kProgramIdLength + 1,
                           [](char c) { return c >= 'A' && c <= 'Z'; });
        if (!programId || afterSeenPause[0] == kProgramIdLength + 1) {
            require(request && request->split);
            const std::array<std::size_t, kMessageCount + 2> begins { 0, 0, 0, afterSeenPause[0], afterSeenPause[1],
                afterSeenPause[2], messages.size() };
            bool tooLong = false;
            for (std::size_t k = 2; k <= kMessageCount; ++k) {
                const std::string_view sent = messages.substr(begins[k] + 1, begins[k + 1] - begins[k] - 1);
                tooLong = tooLong || sent.size() > kMaxMessageBytes;
                require(request->fields.Field(static_cast<int16_t>(k)) == sent.substr(0, kMaxMessageBytes));
            }
            require(request->cut == tooLong);
        }
    }
    if (intact && watched && pausedBeforeTwo
        && std::none_of(
            afterSeenPause.begin(), afterSeenPause.end(), [&](std::size_t p) { return messages[p] == '5'; })) {
        // It paused before message 2 and never before a 5: message 5 never came.
        require(!request && !splitter.HoldsAllFive());
    }
    if (!request && splitter.Error() == SplitError::None && splitter.Current() >= 2) {
        // Only a stream without room for all five digits is incomplete, or one of a
        // client that paused before its messages and never before the missing ones.
        require(!splitter.Overflowed());
        require(!splitter.HoldsAllFive());
        if (seenStarts.empty())
            require(!holdsAllFive(messages));
    }
    return 0;
}
