#include "feedback/MessageSplitter.h"

#include <algorithm>
#include <limits>

namespace scrivala {

namespace {

constexpr std::size_t kProgramIdLength = 6;

char digitOf(int16_t message)
{
    return static_cast<char>('0' + message);
}

// Beyond this many ranges where a pause may lie (a client trickling its text in
// pieces a pause apart), every later byte counts as one.
constexpr std::size_t kMostPauseRanges = 4096;

// Counts the ways to place the digits of messages `first` to `last` in this order at
// bytes of `text` that `usable` allows (given their index in `text`): 0, 1, or 2 for
// several. `where` gets the positions of the leftmost way, which is the only one when
// there is exactly one.
template <typename Usable>
int placements(std::string_view text, int16_t first, int16_t last, std::array<std::size_t, kMessageCount>& where,
    const Usable& usable)
{
    const auto count = static_cast<std::size_t>(last - first + 1);
    if (count == 0)
        return 1;
    std::array<int, kMessageCount + 1> ways{};
    ways[0] = 1;
    std::size_t placed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < digitOf(first) || c > digitOf(last) || !usable(i))
            continue;
        for (std::size_t j = count; j >= 1; --j) {
            if (c == digitOf(static_cast<int16_t>(first + static_cast<int16_t>(j - 1))))
                ways[j] = std::min(2, ways[j] + ways[j - 1]);
        }
        if (placed < count && c == digitOf(static_cast<int16_t>(first + static_cast<int16_t>(placed))))
            where[placed++] = i;
    }
    return ways[count];
}

} // namespace

std::string_view SplitErrorText(SplitError error)
{
    switch (error) {
    case SplitError::None:
        return "no error";
    case SplitError::NoMessageDigit:
        return "does not begin with message 1";
    case SplitError::UnknownType:
        return "unknown request type";
    }
    return "unknown error";
}

MessageSplitter::MessageSplitter(std::chrono::milliseconds pause, std::size_t maxMessageBytes)
    : pause_(pause),
      maxMessageBytes_(maxMessageBytes),
      maxStreamBytes_(maxMessageBytes > std::numeric_limits<std::size_t>::max() - kRoomForOtherFields
                          ? std::numeric_limits<std::size_t>::max()
                          : maxMessageBytes + kRoomForOtherFields)
{
}

bool MessageSplitter::Read(std::string_view bytes, ArrivalWindow window)
{
    if (error_ != SplitError::None)
        return false;
    if (bytes.empty())
        return true;
    Gap gap = Gap::None;
    if (last_) {
        if (window.earliest - last_->latest >= pause_)
            gap = Gap::Seen;
        else if (window.latest - last_->earliest >= pause_)
            gap = Gap::Possible;
    }
    // The bytes took longer to arrive than a pause: one may lie between any two.
    const bool slow = window.latest - window.earliest >= pause_;
    last_ = window;

    // Where this read's bytes begin in the stream of messages 2 to 5.
    std::size_t from = stream_.size();
    std::size_t i = 0;
    while (current_ < 2 && i < bytes.size()) {
        if (!readTypeByte(bytes[i++]))
            return false;
        if (current_ == 2) {
            from = 0;
            if (i == 1) {
                // The read begins with message 2.
                seenBegin_[2] = gap == Gap::Seen;
                if (gap != Gap::None)
                    mayPauseBefore(0, 1);
            }
        }
    }
    if (slow && current_ >= 2)
        mayPauseBefore(from, stream_.size() + (bytes.size() - i));
    if (i < bytes.size()) {
        const std::size_t start = stream_.size();
        if (i == 0 && start < maxStreamBytes_) {
            if (gap != Gap::None)
                mayPauseBefore(start, start + 1);
            const auto digit = static_cast<int16_t>(bytes[0] - '0');
            if (digit > current_ && digit <= kMessageCount
                && (gap == Gap::Seen || (gap == Gap::Possible && !textMayHaveBegun()))) {
                begin(digit, start);
                seenBegin_[static_cast<std::size_t>(digit)] = gap == Gap::Seen;
            }
        }
        keep(bytes.substr(i));
        beginByProgramId();
    }
    return true;
}

bool MessageSplitter::readTypeByte(char c)
{
    if (current_ == 0) {
        if (c != '1')
            return fail(SplitError::NoMessageDigit);
        current_ = 1;
        return true;
    }
    if (typeWhole_) {
        if (c != '2')
            return fail(SplitError::UnknownType);
        current_ = 2;
        begins_[2] = 0;
        stream_.push_back(c);
        return true;
    }
    type_.push_back(c);
    if (!IsTypeWordStart(type_))
        return fail(SplitError::UnknownType);
    typeWhole_ = IsTypeWord(type_);
    return true;
}

void MessageSplitter::keep(std::string_view bytes)
{
    const std::size_t room = maxStreamBytes_ - stream_.size();
    if (bytes.size() > room) {
        overflowed_ = true;
        bytes = bytes.substr(0, room);
    }
    // Grown by doubling, but never beyond what the limits keep.
    const std::size_t needed = stream_.size() + bytes.size();
    if (needed > stream_.capacity())
        Reserve(std::max(needed, stream_.capacity() * 2));
    stream_.append(bytes);
    follow(stream_.size() - bytes.size());
}

std::size_t MessageSplitter::Room() const
{
    if (stream_.size() >= maxStreamBytes_)
        return std::numeric_limits<std::size_t>::max();
    return stream_.capacity() - stream_.size();
}

// A string asked for more room may take twice what it holds; a new one takes what
// it is asked for.
void MessageSplitter::Reserve(std::size_t bytes)
{
    bytes = std::min(bytes, maxStreamBytes_);
    if (bytes <= stream_.capacity())
        return;
    std::string grown;
    grown.reserve(bytes);
    grown.append(stream_);
    stream_.swap(grown);
}

void MessageSplitter::Release()
{
    stream_ = std::string();
}

void MessageSplitter::begin(int16_t message, std::size_t at)
{
    begins_[static_cast<std::size_t>(message)] = at;
    current_ = message;
    chain_ = 0;
    follow(at + 1);
}

// Of a client that paused before its messages, only a digit where a pause may lie
// can begin one.
void MessageSplitter::follow(std::size_t from)
{
    const bool paced = from < stream_.size() && pacedThrough() != 0;
    for (std::size_t i = from; i < stream_.size() && !textMayHaveBegun(); ++i) {
        if (stream_[i] == digitOf(static_cast<int16_t>(current_ + chain_ + 1)) && (!paced || mayPauseAt(i)))
            ++chain_;
    }
}

void MessageSplitter::beginByProgramId()
{
    if (current_ != 2 || stream_.size() <= kProgramIdLength + 1 || stream_[kProgramIdLength + 1] != '3')
        return;
    const auto id = std::string_view(stream_).substr(1, kProgramIdLength);
    if (std::all_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        begin(3, kProgramIdLength + 1);
}

bool MessageSplitter::fail(SplitError error)
{
    error_ = error;
    return false;
}

void MessageSplitter::mayPauseBefore(std::size_t from, std::size_t to)
{
    if (!mayPause_.empty() && from <= mayPause_.back().second) {
        mayPause_.back().second = std::max(mayPause_.back().second, to);
        return;
    }
    if (mayPause_.size() >= kMostPauseRanges) {
        mayPause_.back().second = std::numeric_limits<std::size_t>::max();
        return;
    }
    mayPause_.emplace_back(from, to);
}

bool MessageSplitter::mayPauseAt(std::size_t position) const
{
    const auto after = std::upper_bound(
        mayPause_.begin(), mayPause_.end(), position, [](std::size_t p, const auto& range) { return p < range.first; });
    return after != mayPause_.begin() && position < std::prev(after)->second;
}

// The last message known to have begun when the client paused before its messages,
// as far as the server can tell: some message began after a pause it saw, and every
// message up to it began where a pause may lie. 0 when the client may have sent
// several messages at once.
int16_t MessageSplitter::pacedThrough() const
{
    bool paced = false;
    for (int16_t k = 2; k <= kMessageCount; ++k) {
        const auto& at = begins_[static_cast<std::size_t>(k)];
        if (!at || !mayPauseAt(*at))
            break;
        paced = paced || seenBegin_[static_cast<std::size_t>(k)];
    }
    if (!paced)
        return 0;
    int16_t last = 2;
    for (int16_t k = 2; k <= kMessageCount; ++k) {
        if (begins_[static_cast<std::size_t>(k)])
            last = k;
    }
    return last;
}

// Whether the message after the last one begun may begin at `position` of the stream.
bool MessageSplitter::usable(std::size_t position, int16_t paced) const
{
    return paced == 0 || position <= *begins_[static_cast<std::size_t>(paced)] || mayPauseAt(position);
}

std::optional<ReceivedRequest> MessageSplitter::End() const
{
    if (error_ != SplitError::None || current_ < 2)
        return std::nullopt;

    // Between two messages whose beginnings are known, the messages in between are
    // placed where their digits allow; the last known one runs to the end, and of a
    // client that paused before its messages, what follows it only where a pause may
    // lie.
    const int16_t paced = pacedThrough();
    std::array<std::optional<std::size_t>, kMessageCount + 1> begins = begins_;
    std::array<bool, kMessageCount + 1> sure{};
    for (int16_t from = 2; from <= kMessageCount;) {
        int16_t to = static_cast<int16_t>(from + 1);
        while (to <= kMessageCount && !begins[static_cast<std::size_t>(to)])
            ++to;
        const std::size_t low = *begins[static_cast<std::size_t>(from)] + 1;
        const std::size_t high = to <= kMessageCount ? *begins[static_cast<std::size_t>(to)] : stream_.size();
        std::array<std::size_t, kMessageCount> where{};
        const int ways = placements(std::string_view(stream_).substr(low, high - low), static_cast<int16_t>(from + 1),
            static_cast<int16_t>(to - 1), where, [&](std::size_t i) { return usable(low + i, paced); });
        if (ways == 0 && !overflowed_)
            return unsplitWhole();
        // After the last message begun, a client that paused before its messages
        // may have closed without sending the rest: a later message placed at a
        // pause the server did not see is no more than a guess.
        const bool guessed = paced > 0 && to > kMessageCount && from < kMessageCount;
        for (int16_t k = from; k < to; ++k)
            sure[static_cast<std::size_t>(k)] = ways == 1 && !guessed;
        if (ways == 1 && !guessed) {
            for (int16_t k = static_cast<int16_t>(from + 1); k < to; ++k)
                begins[static_cast<std::size_t>(k)] = low + where[static_cast<std::size_t>(k - from - 1)];
        }
        from = to;
    }

    ReceivedRequest request;
    request.fields.type = type_;
    request.cut = overflowed_;
    // Message k ends where the next known beginning lies, or with the stream.
    const auto end = [&](int16_t k) {
        for (auto next = static_cast<std::size_t>(k + 1); next <= kMessageCount; ++next) {
            if (begins[next])
                return *begins[next];
        }
        return stream_.size();
    };
    std::optional<int16_t> firstUnsure;
    int16_t lastUnsure = 0;
    for (int16_t k = 2; k <= kMessageCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (!sure[index]) {
            firstUnsure = firstUnsure.value_or(k);
            lastUnsure = k;
            continue;
        }
        const std::size_t from = *begins[index] + 1;
        std::string& field = request.fields.Field(k);
        field = stream_.substr(from, end(k) - from);
        if (field.size() > maxMessageBytes_) {
            field.resize(maxMessageBytes_);
            request.cut = true;
        }
    }
    if (firstUnsure) {
        request.split = false;
        const std::size_t from = *begins[static_cast<std::size_t>(*firstUnsure)];
        request.unsplit = stream_.substr(from, end(lastUnsure) - from);
    }
    return request;
}

bool MessageSplitter::HoldsAllFive() const
{
    if (current_ < 2)
        return false;
    std::array<std::size_t, kMessageCount> where{};
    if (const int16_t paced = pacedThrough(); paced > 0) {
        // The messages up to the last one begun were sent; those after it only where a
        // pause may lie.
        const std::size_t low = *begins_[static_cast<std::size_t>(paced)] + 1;
        return placements(std::string_view(stream_).substr(std::min(low, stream_.size())),
                   static_cast<int16_t>(paced + 1), kMessageCount, where,
                   [&](std::size_t i) { return mayPauseAt(low + i); })
            > 0;
    }
    return placements(std::string_view(stream_).substr(1), 3, kMessageCount, where, [](std::size_t) { return true; })
        > 0;
}

// The beginnings the rules found leave no place for a message, yet the stream can
// hold all five: nothing after the type word is sure.
std::optional<ReceivedRequest> MessageSplitter::unsplitWhole() const
{
    if (!HoldsAllFive())
        return std::nullopt;
    ReceivedRequest request;
    request.fields.type = type_;
    request.split = false;
    request.unsplit = stream_;
    return request;
}

std::string_view MessageSplitter::Type() const
{
    return typeWhole_ ? std::string_view(type_) : std::string_view();
}

} // namespace scrivala
