#include "feedback/MessageSplitter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scrivala {

void PrintTo(const Submission& request, std::ostream* out)
{
    *out << '{' << request.type << '|' << request.programId << '|' << request.name << '|' << request.eMail << '|'
         << request.text << '}';
}

void PrintTo(SplitError error, std::ostream* out)
{
    *out << SplitErrorText(error);
}

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPause{250};
constexpr std::size_t kMaxBytes = 32;

struct Read {
    int at; // ms
    std::string bytes;
};

struct SplitCase {
    const char* name;
    std::vector<Read> reads;
    std::optional<Submission> request; // what End() gives
    SplitError error = SplitError::None;
};

MessageSplitter split(const std::vector<Read>& reads)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    for (const Read& read : reads)
        splitter.Read(read.bytes, milliseconds(read.at));
    return splitter;
}

std::vector<Read> fiveReads(std::string type, std::string id, std::string name, std::string eMail, std::string text)
{
    return {{0, "1" + type}, {500, "2" + id}, {1000, "3" + name}, {1500, "4" + eMail}, {2000, "5" + text}};
}

TEST(MessageSplitter, SplitsByDigitsAndPauses)
{
    const Submission plain{"Feedback", "ABCDEF", "Ann", "a@b.c", "Hello"};
    const SplitCase cases[] = {
        {"one read per message", fiveReads("Feedback", "ABCDEF", "Ann", "a@b.c", "Hello"), plain},
        {"empty name and e-mail", fiveReads("Bug", "ABCDEF", "", "", "x"), Submission{"Bug", "ABCDEF", "", "", "x"}},
        {"empty message text", fiveReads("Bug", "ABCDEF", "Ann", "a@b.c", ""),
         Submission{"Bug", "ABCDEF", "Ann", "a@b.c", ""}},
        {"digits and line ends inside fields", fiveReads("Question", "ABCDEF", "R2D2 4th", "5@4.3", "1\r\n2\r\n5"),
         Submission{"Question", "ABCDEF", "R2D2 4th", "5@4.3", "1\r\n2\r\n5"}},
        {"a message in pieces without pause",
         {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "3Ann"}, {1500, "4a@b.c"}, {2000, "5Hel"}, {2010, "lo"}},
         plain},
        {"a piece after a pause that does not begin with the next digit",
         {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "3An"}, {1400, "n"}, {1900, "4a@b.c"}, {2400, "5Hello"}},
         plain},
        {"the next digit without a pause stays in the message",
         {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "3Ann"}, {1100, "4x"}, {1600, "4a@b.c"}, {2100, "5Hello"}},
         Submission{"Feedback", "ABCDEF", "Ann4x", "a@b.c", "Hello"}},
        {"a pause of exactly the threshold separates",
         {{0, "1Feedback"}, {250, "2ABCDEF"}, {500, "3Ann"}, {750, "4a@b.c"}, {1000, "5Hello"}}, plain},
        {"an empty read does not restart the pause",
         {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "3Ann"}, {1200, ""}, {1300, "4a@b.c"}, {1800, "5Hello"}},
         plain},
        {"messages 1 and 2 in one read", {{0, "1Feedback2ABC"}, {10, "DEF"}, {500, "3Ann"}, {1000, "4a@b.c"},
                                          {1500, "5Hello"}},
         plain},
        {"message 2 right behind message 1",
         {{0, "1"}, {1, "Feed"}, {2, "back"}, {3, "2ABCDEF"}, {500, "3Ann"}, {1000, "4a@b.c"}, {1500, "5Hello"}},
         plain},
        {"version check", fiveReads("VersionCheck", "ABCDEF", "", "", "Scrivala Alpha - Build 1118"),
         Submission{"VersionCheck", "ABCDEF", "", "", "Scrivala Alpha - Build 1118"}},
        {"a text of exactly the size limit", fiveReads("Bug", "ABCDEF", "", "", std::string(kMaxBytes, '9')),
         Submission{"Bug", "ABCDEF", "", "", std::string(kMaxBytes, '9')}},
        {"merged sends come out incomplete",
         {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "3Ann4a@b.c"}, {1500, "5Hello"}}, std::nullopt},
        {"a digit out of order stays in the message",
         {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "4a@b.c"}, {1500, "5Hello"}}, std::nullopt},
        {"ended in message 4", {{0, "1Feedback"}, {500, "2ABCDEF"}, {1000, "3Ann"}, {1500, "4a@b.c"}},
         std::nullopt},
        {"nothing sent", {}, std::nullopt},
        {"only a whole type word", {{0, "1VersionCheck"}}, std::nullopt},
        {"no message digit first", {{0, "Feedback"}}, std::nullopt, SplitError::NoMessageDigit},
        {"garbage", {{0, "\x16\x03\x01\x02"}}, std::nullopt, SplitError::NoMessageDigit},
        {"message 2 first", {{0, "2ABCDEF"}}, std::nullopt, SplitError::NoMessageDigit},
        {"misspelt type word", {{0, "1Feedbak"}}, std::nullopt, SplitError::UnknownType},
        {"type word in lower case", {{0, "1bug"}}, std::nullopt, SplitError::UnknownType},
        {"type word running on", {{0, "1Bugs"}}, std::nullopt, SplitError::UnknownType},
        {"type word cut short", {{0, "1Feed"}, {500, "2ABCDEF"}}, std::nullopt, SplitError::UnknownType},
        {"empty type word", {{0, "12ABCDEF"}}, std::nullopt, SplitError::UnknownType},
        {"type word followed by message 3", {{0, "1Bug"}, {500, "3Ann"}}, std::nullopt, SplitError::UnknownType},
        {"a text over the size limit", fiveReads("Bug", "ABCDEF", "", "", std::string(kMaxBytes + 1, 'x')),
         std::nullopt, SplitError::TooLong},
        {"a text over the size limit in pieces",
         {{0, "1Bug"}, {500, "2ABCDEF"}, {1000, "3" + std::string(20, 'x')}, {1010, std::string(13, 'x')}},
         std::nullopt, SplitError::TooLong},
        {"reads after an error are ignored", {{0, "1Bugx"}, {500, "2ABCDEF"}, {1000, "3"}, {1500, "4"}, {2000, "5"}},
         std::nullopt, SplitError::UnknownType},
    };
    for (const SplitCase& c : cases) {
        const MessageSplitter splitter = split(c.reads);
        EXPECT_EQ(splitter.End(), c.request) << c.name;
        EXPECT_EQ(splitter.Error(), c.error) << c.name;
    }
}

TEST(MessageSplitter, ReportsTheMessageUnderWay)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    EXPECT_EQ(splitter.Current(), 0);
    const std::pair<Read, int16_t> steps[] = {
        {{0, "1Version"}, 1}, {{1, "Check"}, 1}, {{500, "2ABCDEF"}, 2}, {{1000, "3"}, 3},
        {{1500, "4"}, 4},     {{2000, "5x"}, 5}, {{2500, "5"}, 5},
    };
    for (const auto& [read, current] : steps) {
        EXPECT_TRUE(splitter.Read(read.bytes, milliseconds(read.at))) << read.bytes;
        EXPECT_EQ(splitter.Current(), current) << read.bytes;
    }
    EXPECT_EQ(splitter.End()->text, "x5");
}

TEST(MessageSplitter, NamesTheTypeOnlyOnceItIsWhole)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    splitter.Read("1Version", milliseconds(0));
    EXPECT_EQ(splitter.Type(), "");
    splitter.Read("Check", milliseconds(1));
    EXPECT_EQ(splitter.Type(), kTypeVersionCheck);
}

TEST(MessageSplitter, ReadFailsFromTheFaultOn)
{
    MessageSplitter splitter(kPause, kMaxBytes);
    EXPECT_TRUE(splitter.Read("1Bug", milliseconds(0)));
    EXPECT_FALSE(splitter.Read("X", milliseconds(1)));
    EXPECT_FALSE(splitter.Read("2ABCDEF", milliseconds(500)));
    EXPECT_EQ(splitter.Error(), SplitError::UnknownType);
    EXPECT_EQ(SplitErrorText(splitter.Error()), "unknown request type");
}

} // namespace
} // namespace scrivala
