#pragma once

// Finds the five messages of one feedback connection in its unframed byte stream.
//
// The client hands each message to the connection in one send, digit first, and
// pauses about half a second before the next; nothing else marks where a message
// ends. The server tells the splitter, with every read, when the bytes read arrived:
// not before the moment the server last found the connection empty, and all of them
// by the system's receive time of the last one. Between two reads that gives the
// pause before the second one: at least the gap between the last arrival of the one
// and the empty connection before the other, and at most the gap between the first
// possible arrival of the one and the last arrival of the other. The rules:
//
//  1. The stream begins with "1". Message 1 is one of the type words; since none of
//     them is the beginning of another, it ends with the word's last letter, and the
//     next byte must be "2", which begins message 2 with or without a pause before it.
//  2. A read that surely came after a pause (the server saw the pause: at least
//     `pause` between the arrivals) and whose first byte is the digit of a later
//     message than the last one begun (3, 4 or 5) begins that message, whatever the
//     fields before it hold. A read that may have come after a pause (the server was
//     held up, or the connection waited unread, so the pause may have hidden in one
//     read) begins the message only while message 5 cannot have begun in the bytes
//     before it: a long text arrives in many pieces, and its digits belong to it.
//     Every other byte belongs to the messages under way: a message may come in
//     several reads, and its text may hold any byte, digits and line ends included.
//  3. The program id is six capital letters: when the six bytes after "2" are capital
//     letters and the next is "3", message 3 begins there, pause or no pause.
//  4. Message 5 runs to the end of the stream: the client closes the connection
//     after sending it.
//
// Sends merged on the way (the server stalled, or a lost packet held one back until
// the next arrived) hide a pause, so a read may carry several messages. Where the
// rules leave a beginning open, the stream is searched for its digit between the
// messages around it: when exactly one way to place the missing digits exists, the
// request is split as if nothing had merged; when several exist, the messages
// concerned stay together, as they arrived, and the request is stored "not split";
// when none exists, a message is missing and the request is incomplete. A stream
// that holds the digits 3, 4 and 5 in this order after message 2 is never taken for
// incomplete, but from a client that paused (below): where the beginnings found
// contradict it, it is kept "not split".
//
// A client that paused before its messages (the server saw a pause before one of
// them, and every message up to it began where a pause may lie) sends each later one
// after a pause too. The messages after the last one known to have begun are then
// placed only where a pause may lie, and never for sure: a client that closed the
// connection after message 4 never sent message 5, whatever digits the e-mail
// address holds, and one whose pause the server did not see may have closed too.
//
// The digits are not part of the fields. A stream that does not begin with "1" and a
// message 1 that is not a type word are malformed. A field longer than the size
// limit is cut to it; the bytes beyond what the limits keep are read and thrown away.

#include "feedback/FeedbackProtocol.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivala {

// When the bytes of one read arrived, on the server's monotonic clock: none before
// `earliest`, when the server last found the connection empty, and every one of them
// by `latest`.
struct ArrivalWindow {
    std::chrono::nanoseconds earliest;
    std::chrono::nanoseconds latest;
};

// The earliest arrival of bytes that may have come at any time: the server had not
// watched the connection.
inline constexpr std::chrono::nanoseconds kUnwatched { std::numeric_limits<int64_t>::min() / 4 };

enum class SplitError {
    None,
    NoMessageDigit, // the stream does not begin with "1"
    UnknownType,    // message 1 is not a type word
};

// Describes a SplitError for the server's log.
std::string_view SplitErrorText(SplitError error);

// One request as the server takes it: the fields and how sure it is of them.
struct ReceivedRequest {
    // The fields the server is sure of; a field it could not tell apart is empty.
    Submission fields;
    // A field was longer than the size limit and was cut to it.
    bool cut = false;
    // The connection was reset rather than closed: the client may have died in the
    // middle of the last message.
    bool possiblyCut = false;
    // False when some messages could not be told apart; `unsplit` then holds them as
    // they arrived, from the digit of the first of them to the end of the last.
    bool split = true;
    std::string unsplit;

    bool operator==(const ReceivedRequest&) const = default;
};

class MessageSplitter {
public:
    // The client pauses half a second between messages, while the pieces of one send
    // arrive within milliseconds of each other. A tenth of a second leaves the rest
    // of the pause for a message that the network or a busy server delivers late.
    static constexpr std::chrono::milliseconds kDefaultPause{100};
    // Kept of messages 2 to 4 beyond the size limit of one field: room for a program
    // id, a name and an e-mail address next to the longest message text.
    static constexpr std::size_t kRoomForOtherFields = 64 * 1024;

    MessageSplitter(std::chrono::milliseconds pause, std::size_t maxMessageBytes);

    // Takes one read of the connection, whose bytes arrived within `window`. Returns
    // false once the stream is malformed; reads after that are ignored.
    bool Read(std::string_view bytes, ArrivalWindow window);

    // The request, when the stream ended now (the peer closed it) and can hold all
    // five messages; nothing when a message is missing or the stream is malformed.
    std::optional<ReceivedRequest> End() const;

    // The stream can hold all five messages even when it ends now: the bytes kept
    // after message 2 hold the digits 3, 4 and 5 in this order, or, from a client that
    // paused before its messages, the digits of those after the last one begun lie
    // where a pause may have come before them.
    bool HoldsAllFive() const;
    // The latest message known to have begun: 0 before the first byte, then 1 to 5.
    int16_t Current() const { return current_; }
    // The bytes the splitter holds, with what it reserved for more.
    std::size_t Held() const { return stream_.capacity(); }
    // The most it ever holds.
    std::size_t MaxHeld() const { return maxStreamBytes_; }
    // How many bytes the next reads may bring without the splitter taking more
    // memory; unlimited once it keeps no more and throws what comes away.
    std::size_t Room() const;
    // Makes room for the stream to grow to `bytes` (at most MaxHeld) in one piece,
    // so that its memory grows only when its owner says so.
    void Reserve(std::size_t bytes);
    // Gives the memory of the stream back; the splitter is done with.
    void Release();
    // The type word once message 1 is whole, empty before.
    std::string_view Type() const;
    SplitError Error() const { return error_; }
    // Bytes were thrown away because the stream outgrew what the limits keep.
    bool Overflowed() const { return overflowed_; }

private:
    enum class Gap { None, Possible, Seen };

    bool fail(SplitError error);
    bool readTypeByte(char c);
    void keep(std::string_view bytes);
    void begin(int16_t message, std::size_t at);
    void beginByProgramId();
    void follow(std::size_t from);
    bool textMayHaveBegun() const { return current_ + chain_ >= kMessageCount; }
    void mayPauseBefore(std::size_t from, std::size_t to);
    bool mayPauseAt(std::size_t position) const;
    int16_t pacedThrough() const;
    bool usable(std::size_t position, int16_t paced) const;
    std::optional<ReceivedRequest> unsplitWhole() const;

    std::chrono::milliseconds pause_;
    std::size_t maxMessageBytes_;
    std::size_t maxStreamBytes_;
    std::optional<ArrivalWindow> last_;
    int16_t current_ = 0;
    bool typeWhole_ = false;
    bool overflowed_ = false;
    SplitError error_ = SplitError::None;
    std::string type_;
    // Messages 2 to 5 as they arrived, from the digit "2" on.
    std::string stream_;
    // Where in `stream_` message k begins, for k = 2 to 5, when the rules tell.
    std::array<std::optional<std::size_t>, kMessageCount + 1> begins_;
    // Message k began at a read after a pause the server saw.
    std::array<bool, kMessageCount + 1> seenBegin_ {};
    // Where in `stream_` a pause may lie before the byte: the first bytes of reads
    // that may have come after a pause, and the bytes of reads that took longer than
    // a pause to arrive. Ranges from, to, in stream order.
    std::vector<std::pair<std::size_t, std::size_t>> mayPause_;
    // How many of the digits of the messages after `current_` the bytes since its
    // beginning hold in order: once they reach message 5, the text may have begun.
    int16_t chain_ = 0;
};

} // namespace scrivala
