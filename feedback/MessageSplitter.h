#pragma once

// Finds the five messages of one feedback connection in its unframed byte stream.
//
// The client hands each message to the connection in one send, digit first, and
// pauses about half a second before the next; nothing else marks where a message
// ends. The server notes the moment of every read of the connection on a monotonic
// clock and splits by this rule:
//
//  1. The stream begins with "1". Message 1 is one of the type words; since none of
//     them is the beginning of another, it ends with the word's last letter, and the
//     next byte must be "2", which begins message 2 with or without a pause before it.
//  2. In messages 2 to 4, a read that comes at least `pause` after the previous read
//     and whose first byte is the next message's digit begins that message. Every
//     other byte belongs to the current message: a message may come in several reads,
//     and its text may hold any byte, digits, CR and LF included.
//  3. Message 5 runs to the end of the stream, as the client closes the connection
//     after sending it. The request is complete when the stream ends in message 5.
//
// The digits are not part of the fields. A stream that does not begin with "1", a
// message 1 that is not a type word and a message text longer than the size limit
// are malformed. A stream that ends before message 5 is incomplete.
//
// Sends merged on the way (a lost packet that holds one message back until the next
// arrives) hide a pause; from there on no read begins with the digit expected next,
// so the request comes out incomplete rather than with wrongly cut fields.

#include "feedback/FeedbackProtocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivala {

enum class SplitError {
    None,
    NoMessageDigit, // the stream does not begin with "1"
    UnknownType,    // message 1 is not a type word
    TooLong,        // a message's text exceeds the size limit
};

// Describes a SplitError for the server's log.
std::string_view SplitErrorText(SplitError error);

class MessageSplitter {
public:
    // The client pauses half a second between messages, while the pieces of one send
    // arrive within milliseconds of each other. A tenth of a second leaves the rest
    // of the pause for a message that the network or a busy server delivers late.
    static constexpr std::chrono::milliseconds kDefaultPause{100};

    MessageSplitter(std::chrono::milliseconds pause, std::size_t maxMessageBytes);

    // Takes one read of the connection made at `at` on a monotonic clock. Returns
    // false once the stream is malformed; reads after that are ignored.
    bool Read(std::string_view bytes, std::chrono::milliseconds at);

    // The request, when the stream ended now (the peer closed it) is complete.
    std::optional<Submission> End() const;

    // The message being received: 0 before the first byte, then 1 to 5.
    int16_t Current() const { return current_; }
    // The type word once message 1 is whole, empty before.
    std::string_view Type() const;
    SplitError Error() const { return error_; }

private:
    bool fail(SplitError error);
    bool readTypeByte(char c);

    std::chrono::milliseconds pause_;
    std::size_t maxMessageBytes_;
    std::optional<std::chrono::milliseconds> lastRead_;
    int16_t current_ = 0;
    bool typeWhole_ = false;
    SplitError error_ = SplitError::None;
    Submission fields_;
};

} // namespace scrivala
