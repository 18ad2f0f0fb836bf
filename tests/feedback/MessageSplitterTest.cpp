/*
 * Tests MessageSplitter, which takes a connection's bytes read by read and splits them into five
 * messages: type word, program id, name, e-mail address and text. It splits by each message's
 * leading digit and by pauses of at least kPause between reads. The split helper replays a list of
 * Read records into one fresh splitter. For each record it builds an arrival window from the
 * record's emptyAt, or from the previous read's time. prompt and exact narrow those windows so
 * that pauses are seen. Case tables then compare End() with Error(), HoldsAllFive() or
 * Overflowed(), and small tests follow Current(), Type() and the failure that holds from a fault
 * on.
 */
#include "feedback/MessageSplitter.h"
#include "tests/feedback/Requests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scrivala {

namespace {

using std::chrono::milliseconds;
using test::cut;
using test::notSplit;
using test::whole;

// The pause that separates messages. The exact-timing cases put reads 250 ms apart, which splits,
// and 249 ms apart, which does not.
constexpr milliseconds kPause{250};
// Size limit per field. The size-limit cases test texts of exactly 32 bytes, which are kept whole,
// and names of 33 bytes, which are cut back to 32.
constexpr std::size_t kMaxBytes = 32;

// Reads are late unless said otherwise: the bytes may have come any time after the
// read before.
constexpr int kLate = -1;

// One read as the server makes it: the bytes it got and the two times that bound when they came.
struct Read {
    int at; // ms: every byte of the read had arrived by then
    std::string bytes;
    // ms: when the server last found the connection empty before this read.
    int emptyAt = kLate;
};

// One row of a case table. The name is printed with every failed expectation, so a failure shows
// which row broke.
struct SplitCase {
    const char* name;
    std::vector<Read> reads;
    std::optional<ReceivedRequest> request; // what End() gives
    // Defaults to None, so a row that gives only a request also expects that no error was raised.
    SplitError error = SplitError::None;
};

// Replays `reads` in order into a splitter made with the test's pause and limit, and returns it so
// End(), Error() and the rest can be read from it.
MessageSplitter split(const std::vector<Read>& reads)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    // Time of the read before, empty for the first read.
    std::optional<int> previous;
    for (const Read& read : reads) {
        // A late read's window reaches back to the previous read. In fiveReads, the read at 500
        // gets window [0, 500], so its bytes may have come right after the first read. The first
        // read has no predecessor and gets [0, 0]. Under prompt, the same read gets [499, 500].
        const int earliest = read.emptyAt != kLate ? read.emptyAt : previous.value_or(read.at);
        // The window's latest end is always the read time itself.
        splitter.Read(read.bytes, { milliseconds(earliest), milliseconds(read.at) });
        previous = read.at;
    }
    return splitter;
}

// A read at `ms` whose bytes came a moment before.
ArrivalWindow watched(int ms)
{
    // A window 1 ms wide. Reads 500 ms apart then leave gaps of 499 ms that the splitter sees,
    // while reads 1 ms apart leave none.
    return { milliseconds(ms - 1), milliseconds(ms) };
}

// Every read watched: the server found the connection empty a moment before the
// bytes came, so the pauses between reads are the client's.
std::vector<Read> prompt(std::vector<Read> reads)
{
    // The server saw the connection empty 1 ms before each read, so a gap of 500 ms between reads
    // counts as a pause it watched.
    for (Read& read : reads)
        read.emptyAt = read.at - 1;
    return reads;
}

// Every read made the moment its bytes came.
std::vector<Read> exact(std::vector<Read> reads)
{
    // A window of zero width. The gap between reads equals the difference of their times, which is
    // what the threshold cases need.
    for (Read& read : reads)
        read.emptyAt = read.at;
    return reads;
}

// Five reads 500 ms apart, each starting with its message digit. None sets emptyAt, so every read
// after the first is late and its window reaches back to the read before.
std::vector<Read> fiveReads(std::string type, std::string id, std::string name, std::string eMail, std::string text)
{
    // 500 ms is twice kPause, so each gap can hold a pause if the window allows it.
    return {{0, "1" + type}, {500, "2" + id}, {1000, "3" + name}, {1500, "4" + eMail}, {2000, "5" + text}};
}

// Each row gives reads and the request End() must return, or std::nullopt with the SplitError the
// splitter must report.
TEST(MessageSplitter, SplitsByDigitsAndPauses)
{
    // The expected fields for the plain send used in several rows below.
    const Submission plain{"Feedback", "ABCDEF", "Ann", "a@b.c", "Hello"};
    const SplitCase cases[] = {
        { "one read per message", fiveReads("Feedback", "ABCDEF", "Ann", "a@b.c", "Hello"), whole(plain) },
        { "empty name and e-mail", fiveReads("Bug", "ABCDEF", "", "", "x"), whole({ "Bug", "ABCDEF", "", "", "x" }) },
        { "empty message text", fiveReads("Bug", "ABCDEF", "Ann", "a@b.c", ""),
            whole({ "Bug", "ABCDEF", "Ann", "a@b.c", "" }) },
        { "digits and line ends inside fields", fiveReads("Question", "ABCDEF", "R2D2 4th", "4@3.2", "1\r\n2\r\n5"),
            whole({ "Question", "ABCDEF", "R2D2 4th", "4@3.2", "1\r\n2\r\n5" }) },
        // The 5 in the address may have begun the text, merged with it after a stall.
        { "an e-mail address holding a 5 leaves the text after it unsure",
            fiveReads("Question", "ABCDEF", "R2D2 4th", "5@4.3", "1\r\n2\r\n5"),
            notSplit({ "Question", "ABCDEF", "R2D2 4th", "", "" }, "45@4.351\r\n2\r\n5") },
        { "a message in pieces without pause",
            { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c" }, { 2000, "5Hel" },
                { 2010, "lo" } },
            whole(plain) },
        { "a piece after a pause that does not begin with a digit",
            { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3An" }, { 1400, "n" }, { 1900, "4a@b.c" },
                { 2400, "5Hello" } },
            whole(plain) },
        { "the next digit without a pause stays in the message",
            prompt({ { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1100, "4x" }, { 1600, "4a@b.c" },
                { 2100, "5Hello" } }),
            whole({ "Feedback", "ABCDEF", "Ann4x", "a@b.c", "Hello" }) },
        // Read late, the same bytes may have come after a pause.
        { "the next digit read late may begin the message",
            { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1100, "4x" }, { 1600, "4a@b.c" },
                { 2100, "5Hello" } },
            whole({ "Feedback", "ABCDEF", "Ann", "x4a@b.c", "Hello" }) },
        { "an earlier digit after a pause stays in the message",
            { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c" }, { 2000, "5Hel" },
                { 2500, "3lo" } },
            whole({ "Feedback", "ABCDEF", "Ann", "a@b.c", "Hel3lo" }) },
        { "a pause of exactly the threshold separates",
            exact({ { 0, "1Feedback" }, { 250, "2ABCDEF" }, { 500, "3Ann" }, { 750, "4a@b.c" }, { 1000, "5Hello" } }),
            whole(plain) },
        { "a pause just short of the threshold does not",
            exact(
                { { 0, "1Feedback" }, { 249, "2ABCDEF" }, { 498, "3R2D2 4th" }, { 747, "4a@b.c" }, { 996, "5Hello" } }),
            notSplit({ "Feedback", "ABCDEF", "", "", "" }, "3R2D2 4th4a@b.c5Hello") },
        { "an empty read does not restart the pause",
            { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1200, "" }, { 1300, "4a@b.c" },
                { 1800, "5Hello" } },
            whole(plain) },
        { "messages 1 and 2 in one read",
            { { 0, "1Feedback2ABC" }, { 10, "DEF" }, { 500, "3Ann" }, { 1000, "4a@b.c" }, { 1500, "5Hello" } },
            whole(plain) },
        { "message 2 right behind message 1",
            { { 0, "1" }, { 1, "Feed" }, { 2, "back" }, { 3, "2ABCDEF" }, { 500, "3Ann" }, { 1000, "4a@b.c" },
                { 1500, "5Hello" } },
            whole(plain) },
        { "version check", fiveReads("VersionCheck", "ABCDEF", "", "", "Scrivala Alpha - Build 1118"),
            whole({ "VersionCheck", "ABCDEF", "", "", "Scrivala Alpha - Build 1118" }) },
        { "a text of exactly the size limit", fiveReads("Bug", "ABCDEF", "", "", std::string(kMaxBytes, '9')),
            whole({ "Bug", "ABCDEF", "", "", std::string(kMaxBytes, '9') }) },

        // Merged sends.
        { "messages 3 and 4 merged",
            { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c" }, { 1500, "5Hello" } }, whole(plain) },
        { "messages 2 to 4 merged after a stall",
            { { 0, "1Feedback" }, { 1500, "2ABCDEF3Ann4a@b.c" }, { 2000, "5Hello" } }, whole(plain) },
        { "all five in one read", { { 0, "1Feedback2ABCDEF3Ann4a@b.c5Hello" } }, whole(plain) },
        { "message 2 and an empty name merged", { { 0, "1Bug" }, { 500, "2ABCDEF34a@b.c" }, { 1000, "5Hello" } },
            whole({ "Bug", "ABCDEF", "", "a@b.c", "Hello" }) },
        { "messages 4 and 5 merged, one 5 in them",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c5Hello" } },
            whole({ "Bug", "ABCDEF", "Ann", "a@b.c", "Hello" }) },
        { "merged name holding a 4 stays together",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3R2D2 4th4a@b.c" }, { 1500, "5Hello" } },
            notSplit({ "Bug", "ABCDEF", "", "", "Hello" }, "3R2D2 4th4a@b.c") },
        { "merged text holding a 5 stays together with the e-mail",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c5Take 5" } },
            notSplit({ "Bug", "ABCDEF", "Ann", "", "" }, "4a@b.c5Take 5") },
        { "everything merged and ambiguous", { { 0, "1Question2ABCDEF3Ann44a@b.c5Hello" } },
            notSplit({ "Question", "ABCDEF", "", "", "" }, "3Ann44a@b.c5Hello") },
        // Merged with the beginning of the text, then a piece of the text after a stall
        // that begins with a digit: the digit may begin a message or belong to the text.
        { "message 4 and the start of 5 merged, then a 5 of the text after a pause",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c5TAG" }, { 2000, "5 stars" } },
            notSplit({ "Bug", "ABCDEF", "Ann", "", "" }, "4a@b.c5TAG5 stars") },
        { "messages 3, 4 and the start of 5 merged, then a 5 of the text after a pause",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c5TAG" }, { 1500, "5 stars" } },
            notSplit({ "Bug", "ABCDEF", "", "", "" }, "3Ann4a@b.c5TAG5 stars") },
        { "messages 3, 4 and the start of 5 merged, then a 4 of the text after a pause",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c5TAG" }, { 1500, "4 you" } },
            whole({ "Bug", "ABCDEF", "Ann", "a@b.c", "TAG4 you" }) },
        { "messages 3, 4 and the start of 5 merged, then a 4 and a 5 of the text after pauses",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c5TAG" }, { 1500, "4 you" }, { 2000, "5 stars" } },
            notSplit({ "Bug", "ABCDEF", "", "", "" }, "3Ann4a@b.c5TAG4 you5 stars") },
        { "a digit after a pause begins a message while the text cannot have begun",
            { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c" }, { 1500, "4th" }, { 2000, "5text" } },
            whole({ "Bug", "ABCDEF", "Ann4a@b.c", "th", "text" }) },
        { "beginnings that leave message 3 no place in a stream that holds all five",
            { { 0, "1Bug" }, { 500, "2QWERTZ" }, { 1000, "4x3y4z" }, { 1500, "5t" } },
            notSplit({ "Bug", "", "", "", "" }, "2QWERTZ4x3y4z5t") },
        { "a program id that is not six capitals, merged", { { 0, "1Bug2abc3Ann4a@b.c5Hello" } },
            whole({ "Bug", "abc", "Ann", "a@b.c", "Hello" }) },
        { "a program id that is not six capitals, after a pause", fiveReads("Bug", "AB3CD", "Ann", "a@b.c", "Hello"),
            whole({ "Bug", "AB3CD", "Ann", "a@b.c", "Hello" }) },

        // Incomplete and malformed.
        { "a missing message 3", { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "4a@b.c" }, { 1500, "5Hello" } },
            std::nullopt },
        { "ended in message 4", { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c" } },
            std::nullopt },
        { "ended in merged messages 3 and 4", { { 0, "1Feedback" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c" } },
            std::nullopt },
        { "nothing sent", {}, std::nullopt },
        { "only a whole type word", { { 0, "1VersionCheck" } }, std::nullopt },
        { "no message digit first", { { 0, "Feedback" } }, std::nullopt, SplitError::NoMessageDigit },
        { "garbage", { { 0, "\x16\x03\x01\x02" } }, std::nullopt, SplitError::NoMessageDigit },
        { "message 2 first", { { 0, "2ABCDEF" } }, std::nullopt, SplitError::NoMessageDigit },
        { "misspelt type word", { { 0, "1Feedbak" } }, std::nullopt, SplitError::UnknownType },
        { "type word in lower case", { { 0, "1bug" } }, std::nullopt, SplitError::UnknownType },
        { "type word running on", { { 0, "1Bugs" } }, std::nullopt, SplitError::UnknownType },
        { "type word cut short", { { 0, "1Feed" }, { 500, "2ABCDEF" } }, std::nullopt, SplitError::UnknownType },
        { "empty type word", { { 0, "12ABCDEF" } }, std::nullopt, SplitError::UnknownType },
        { "type word followed by message 3", { { 0, "1Bug" }, { 500, "3Ann" } }, std::nullopt,
            SplitError::UnknownType },
        { "reads after an error are ignored",
            { { 0, "1Bugx" }, { 500, "2ABCDEF" }, { 1000, "3" }, { 1500, "4" }, { 2000, "5" } }, std::nullopt,
            SplitError::UnknownType },

        // Over the size limit.
        { "a text over the size limit is cut",
            fiveReads("Bug", "ABCDEF", "", "", std::string(kMaxBytes, 'x') + "beyond"),
            cut({ "Bug", "ABCDEF", "", "", std::string(kMaxBytes, 'x') }) },
        { "a name over the size limit is cut", fiveReads("Bug", "ABCDEF", std::string(kMaxBytes + 1, 'n'), "", "text"),
            cut({ "Bug", "ABCDEF", std::string(kMaxBytes, 'n'), "", "text" }) },
    };
    // Every row starts from a fresh splitter, so no state carries over between cases.
    for (const SplitCase& c : cases) {
        const MessageSplitter splitter = split(c.reads);
        EXPECT_EQ(splitter.End(), c.request) << c.name;
        EXPECT_EQ(splitter.Error(), c.error) << c.name;
    }
}

// With prompt, every 500 ms gap is a pause the server saw. Digits inside a field then cannot start
// a message, and the fields come out whole. The late rows at the end show the same bytes turning
// unsure.
TEST(MessageSplitter, SplitsAtEveryPauseItSawWhileReadingWithoutDelay)
{
    // Each row's window choices decide the outcome, not the bytes alone.
    const SplitCase cases[] = {
        { "an e-mail address holding a 5", prompt(fiveReads("Bug", "ABCDEF", "Ann", "u51@example.org", "Hello")),
            whole({ "Bug", "ABCDEF", "Ann", "u51@example.org", "Hello" }) },
        { "a name holding a 4", prompt(fiveReads("Bug", "ABCDEF", "Agent 47", "a@b.c", "Hello")),
            whole({ "Bug", "ABCDEF", "Agent 47", "a@b.c", "Hello" }) },
        { "a name holding 3, 4 and 5", prompt(fiveReads("Bug", "ABCDEF", "Team 345", "a@b.c", "Hello")),
            whole({ "Bug", "ABCDEF", "Team 345", "a@b.c", "Hello" }) },
        { "digits 3, 4 and 5 in every field",
            prompt(fiveReads("Question", "ABCDEF", "R2D2 345", "5@4.3", "3, 4 and 5\r\n5")),
            whole({ "Question", "ABCDEF", "R2D2 345", "5@4.3", "3, 4 and 5\r\n5" }) },
        // The client itself merged two messages: nothing tells this from an address
        // that ends in "5TAG".
        { "merged by the client, then a pause inside the text",
            prompt(
                { { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c5TAG" }, { 2000, "5 stars" } }),
            whole({ "Bug", "ABCDEF", "Ann", "a@b.c5TAG", " stars" }) },
        { "a digit of an earlier message after a pause stays in the text",
            prompt({ { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c" }, { 2000, "5Take" },
                { 2500, "4 you" } }),
            whole({ "Bug", "ABCDEF", "Ann", "a@b.c", "Take4 you" }) },
        { "a digit without a pause stays in the message",
            prompt({ { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1010, "4x" }, { 1500, "4a@b.c" },
                { 2000, "5Hello" } }),
            whole({ "Bug", "ABCDEF", "Ann4x", "a@b.c", "Hello" }) },
        // Read late, the same bytes leave the fields unsure, as their content allows.
        { "late: an e-mail address holding a 5", fiveReads("Bug", "ABCDEF", "Ann", "u51@example.org", "Hello"),
            notSplit({ "Bug", "ABCDEF", "Ann", "", "" }, "4u51@example.org5Hello") },
        // The address came alone, watched: the text, read late, can begin only at the
        // digit that may follow a pause.
        { "late only for the text",
            [] {
                // All reads watched except the text, whose window reaches back to the address read
                // at 1500.
                std::vector<Read> reads = prompt(fiveReads("Bug", "ABCDEF", "Team 345", "u51@example.org", "Hello"));
                // Setting emptyAt to kLate makes split() use the previous read's time as the
                // window's earliest end.
                reads.back().emptyAt = kLate;
                return reads;
            }(),
            whole({ "Bug", "ABCDEF", "Team 345", "u51@example.org", "Hello" }) },
        // Held up for a moment after the address came, the server then found the
        // connection empty before the text came: the pause is one it saw.
        { "a hold-up that ended before the text came",
            [] {
                // The name holds a 4 and the address a 5, and the text starts with further digits,
                // so only the windows can place the splits.
                std::vector<Read> reads =
                    prompt(fiveReads("Bug", "ABCDEF", "Agent 47", "u51@example.org", "3 4 5 1 2"));
                // The text's window becomes [1570, 2000] instead of [1999, 2000]: the server found
                // the connection empty at 1570, before the text came.
                reads.back().emptyAt = 1570;
                return reads;
            }(),
            whole({ "Bug", "ABCDEF", "Agent 47", "u51@example.org", "3 4 5 1 2" }) },
        // Held up from just after the address came until after the text came: the
        // pause may lie inside the address, whose digits leave it unsure.
        { "a hold-up that spanned the pause",
            [] {
                // Same bytes as the case before, but the address and text arrive in one read.
                std::vector<Read> reads =
                    prompt(fiveReads("Bug", "ABCDEF", "Agent 47", "u51@example.org", "3 4 5 1 2"));
                // The merged read is made at 2000 with its window starting at 1000, so it spans
                // the whole gap between the two messages.
                reads[3].at = 2000;
                reads[3].emptyAt = 1000;
                // The text's bytes now follow the address in the same read.
                reads[3].bytes += reads.back().bytes;
                // The separate text read is dropped so it is not read twice.
                reads.pop_back();
                return reads;
            }(),
            notSplit({ "Bug", "ABCDEF", "Agent 47", "", "" }, "4u51@example.org53 4 5 1 2") },
    };
    // Same checks as the first table, row by row.
    for (const SplitCase& c : cases) {
        const MessageSplitter splitter = split(c.reads);
        EXPECT_EQ(splitter.End(), c.request) << c.name;
        EXPECT_EQ(splitter.Error(), c.error) << c.name;
    }
}

// A client that paused before its messages sends the next one after a pause too:
// what it sent before it closed holds no later message, whatever digits it holds.
// A client that sent everything at once shows no pause, and its digits decide.
TEST(MessageSplitter, TakesAClientThatPausedForIncompleteUntilItsLastMessageCame)
{
    // These rows check only the request, and through it HoldsAllFive().
    struct Case {
        const char* name;
        std::vector<Read> reads;
        std::optional<ReceivedRequest> request;
    };
    // In the late-address row, the literal emptyAt of 999 gives the address read window [999,
    // 1500]. That window reaches back before the name read at 1000, so the splitter cannot tell
    // where in the address a pause fell.
    const Case cases[] = {
        { "closed after an address holding a 5",
            prompt({ { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Agent 47" }, { 1500, "4u51@example.org" } }),
            std::nullopt },
        { "closed after a name holding 4 and 5", prompt({ { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Team 345" } }),
            std::nullopt },
        { "closed after messages 4 and 5 merged by the client",
            prompt({ { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann" }, { 1500, "4a@b.c5TAG" } }), std::nullopt },
        { "the text began after a pause", prompt(fiveReads("Bug", "ABCDEF", "Agent 47", "u51@example.org", "5")),
            whole({ "Bug", "ABCDEF", "Agent 47", "u51@example.org", "5" }) },
        { "messages 3 and 4 merged before a text that came after a pause",
            prompt({ { 0, "1Bug" }, { 500, "2ABCDEF" }, { 1000, "3Ann4a@b.c" }, { 1500, "5text" } }),
            whole({ "Bug", "ABCDEF", "Ann", "a@b.c", "text" }) },
        // Late, the text may have begun inside the address after a pause nobody saw.
        { "closed after an address read late",
            { { 0, "1Bug", -1 }, { 500, "2ABCDEF", 499 }, { 1000, "3Agent 47", 999 },
                { 1500, "4u51@example.org", 999 } },
            notSplit({ "Bug", "ABCDEF", "Agent 47", "", "" }, "4u51@example.org") },
        { "everything sent at once", { { 0, "1Bug2ABCDEF3Ann4u51@example.org" } },
            whole({ "Bug", "ABCDEF", "Ann", "u", "1@example.org" }) },
    };
    // Fresh splitter per row, as in the tables above.
    for (const Case& c : cases) {
        const MessageSplitter splitter = split(c.reads);
        EXPECT_EQ(splitter.End(), c.request) << c.name;
        // HoldsAllFive() must be true exactly when End() returns a request.
        EXPECT_EQ(splitter.HoldsAllFive(), c.request.has_value()) << c.name;
    }
}

// A text or name far larger than the limit. The splitter keeps only a bounded prefix and marks the
// request cut.
TEST(MessageSplitter, KeepsWhatTheLimitsAllowOfAFloodAndStoresItCut)
{
    // The most the splitter keeps: the field limit plus the room it sets aside for the other
    // fields.
    const std::size_t kept = kMaxBytes + MessageSplitter::kRoomForOtherFields;
    // A thousand bytes more than can be kept, so every row overflows.
    const std::string flood(kept + 1000, 'x');
    // Each pair is the reads and the exact request End() must return.
    const std::vector<std::pair<std::vector<Read>, ReceivedRequest>> cases{
        // The text's beginning is known: the text is cut to the limit.
        {{{0, "1Bug"}, {500, "2ABCDEF"}, {1000, "3Ann"}, {1500, "4"}, {2000, "5" + flood}},
         cut({"Bug", "ABCDEF", "Ann", "", std::string(kMaxBytes, 'x')})},
        // No message 5 within what was kept: the request is kept, not split.
        {{{0, "1Bug"}, {500, "2ABCDEF"}, {1000, "3" + flood}},
         [&] {
             // The expected rest is "3" plus kept - 8 bytes of the flood. Together with the seven
             // bytes of "2ABCDEF" that makes kept bytes.
             ReceivedRequest request = notSplit({"Bug", "ABCDEF", "", "", ""}, "3" + flood.substr(0, kept - 8));
             // Marked cut on top of the unsplit request, since what came after the kept bytes is
             // gone.
             request.cut = true;
             return request;
         }()},
    };
    for (const auto& [reads, request] : cases) {
        const MessageSplitter splitter = split(reads);
        // Both rows report overflow, whether the text's beginning was known or not.
        EXPECT_TRUE(splitter.Overflowed());
        EXPECT_EQ(splitter.End(), request);
    }
}

// Current() names the message whose bytes the splitter is in, from 0 before any read up to 5.
TEST(MessageSplitter, ReportsTheMessageUnderWay)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    // Zero while nothing has been read.
    EXPECT_EQ(splitter.Current(), 0);
    // Each step pairs a read with the message expected after it. "Check" at 1 ms has no pause
    // before it and stays in message 1. The "5" at 2500 comes after message 5 has begun and leaves
    // Current() at 5.
    const std::pair<Read, int16_t> steps[] = {
        {{0, "1Version"}, 1}, {{1, "Check"}, 1}, {{500, "2ABCDEF"}, 2}, {{1000, "3"}, 3},
        {{1500, "4"}, 4},     {{2000, "5x"}, 5}, {{2500, "5"}, 5},
    };
    for (const auto& [read, current] : steps) {
        // Every step is a valid read, so Read() returns true throughout.
        EXPECT_TRUE(splitter.Read(read.bytes, watched(read.at))) << read.bytes;
        EXPECT_EQ(splitter.Current(), current) << read.bytes;
    }
    // The late "5" joined the text instead of starting a sixth message, giving "x5".
    EXPECT_EQ(splitter.End()->fields.text, "x5");
}

// Type() stays empty while the type word could still grow.
TEST(MessageSplitter, NamesTheTypeOnlyOnceItIsWhole)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    // "Version" alone could be the start of a longer word, so no type is named yet.
    splitter.Read("1Version", watched(0));
    EXPECT_EQ(splitter.Type(), "");
    splitter.Read("Check", watched(1));
    // After "Check" arrives, the word is whole and matches the version-check type.
    EXPECT_EQ(splitter.Type(), kTypeVersionCheck);
}

// Once the splitter meets a fault, every later Read() returns false and the first error stays.
TEST(MessageSplitter, ReadFailsFromTheFaultOn)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    EXPECT_TRUE(splitter.Read("1Bug", watched(0)));
    // The "X" runs onto "Bug", making the type word unknown, and this Read() returns false.
    EXPECT_FALSE(splitter.Read("X", watched(1)));
    // A well-formed message after the fault is still refused, and the error is not replaced.
    EXPECT_FALSE(splitter.Read("2ABCDEF", watched(500)));
    EXPECT_EQ(splitter.Error(), SplitError::UnknownType);
    // SplitErrorText turns the error into the text shown for it.
    EXPECT_EQ(SplitErrorText(splitter.Error()), "unknown request type");
}

} // namespace
} // namespace scrivala
