/*
 * Tests the feedback wire format. A Submission becomes five messages, each led by its digit 1 to
 * 5, and numbers outside 1 to 5 throw. MessageSplitter must rebuild the fields from those messages
 * for every type word, and no type word may start another. Server answers are composed and parsed
 * by their leading digit and turned into the version text of the check box.
 */
#include "feedback/FeedbackProtocol.h"
#include "feedback/MessageSplitter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace scrivala {
namespace {

TEST(FeedbackProtocol, ComposesTheFiveMessagesDigitFirst)
{
    // The empty third field still gives the message "3", just its digit.
    const Submission request{"Feedback", "QWERTZ", "", "me@example.org", "Line 1\r\nLine 2"};
    const std::array<std::string, 5> expected{"1Feedback", "2QWERTZ", "3", "4me@example.org", "5Line 1\r\nLine 2"};
    EXPECT_EQ(ComposeMessages(request), expected);
    EXPECT_EQ(SendCopyLine("3"), "3\r\n");
}

TEST(FeedbackProtocol, RefusesMessageNumbersOutsideOneToFive)
{
    EXPECT_THROW(ComposeMessage(0, "x"), std::out_of_range);
    EXPECT_THROW(ComposeMessage(6, "x"), std::out_of_range);
    Submission request;
    // Field numbers are range-checked as well: -1 throws like message numbers 0 and 6.
    EXPECT_THROW(request.Field(-1), std::out_of_range);
}

TEST(FeedbackProtocol, WhatTheClientComposesTheServerSplitsBack)
{
    for (std::string_view type : kTypeWords) {
        // Digits in every field; none holds those of the messages after it in order,
        // which would leave the text's beginning unsure to a server that read late.
        const Submission request{std::string(type), "ABCDEF", "3rd try 54", "4@3.6", "5 stars\r\n2nd line 1234"};
        MessageSplitter splitter(MessageSplitter::kDefaultPause, 1024);
        std::chrono::milliseconds at{0};
        for (const std::string& message : ComposeMessages(request)) {
            // Each message may have come any time after the one before.
            ASSERT_TRUE(splitter.Read(message, { at - std::chrono::milliseconds(500), at })) << message;
            at += std::chrono::milliseconds(500);
        }
        const std::optional<ReceivedRequest> received = splitter.End();
        ASSERT_TRUE(received) << type;
        EXPECT_EQ(received->fields, request) << type;
        EXPECT_TRUE(received->split && !received->cut) << type;
    }
}

TEST(FeedbackProtocol, TypeWordsAreNoneTheStartOfAnother)
{
    for (std::string_view word : kTypeWords) {
        EXPECT_TRUE(IsTypeWord(word));
        for (std::string_view other : kTypeWords)
            EXPECT_TRUE(word == other || !other.starts_with(word)) << word << " " << other;
    }
    // The empty text counts as the start of a type word, and the match is case-sensitive: "Que"
    // passes, "que" fails.
    EXPECT_TRUE(IsTypeWordStart(""));
    EXPECT_TRUE(IsTypeWordStart("Que"));
    EXPECT_FALSE(IsTypeWordStart("que"));
    EXPECT_FALSE(IsTypeWord("Version"));
}

TEST(FeedbackProtocol, ServerAnswersGoDigitFirst)
{
    EXPECT_EQ(ComposeVersionAnswer("Scrivala 2.0"), "1Scrivala 2.0");
    EXPECT_EQ(ComposeServerMessage("See you"), "2See you");
}

TEST(FeedbackProtocol, ParsesEachArrivalByItsFirstCharacter)
{
    const struct {
        const char* arrival;
        ServerAnswer answer;
    } cases[] = {
        {"1Scrivala 2.0", {"Scrivala 2.0", ""}},
        {"2Download it now", {"", "Download it now"}},
        {"1", {"", ""}},
        {"", {"", ""}},
        {"3Scrivala 2.0", {"", ""}},
        {"Scrivala 2.0", {"", ""}},
        {"1Scrivala 2.02Hi", {"Scrivala 2.02Hi", ""}},
    };
    // Only the first character picks the field. "1" alone gives empty text, and a missing or
    // unknown digit leaves both fields empty. A later "2" stays inside the version text.
    for (const auto& c : cases)
        EXPECT_EQ(ParseServerAnswer(c.arrival), c.answer) << c.arrival;
}

TEST(FeedbackProtocol, VersionCheckBoxText)
{
    const std::string current = "Scrivala Alpha - Build 1118";
    const struct {
        const char* arrival;
        const char* text;
    } cases[] = {
        {"1Scrivala Alpha - Build 1118", "No New Versions At This Time."},
        {"1Scrivala Beta - Build 1200", "New Version Avalible!\r\nScrivala Beta - Build 1200\r\nServer Message-"},
        {"2Get it at the usual place", "New Version Avalible!\r\n\r\nServer Message-Get it at the usual place"},
        {"1scrivala alpha - build 1118", "New Version Avalible!\r\nscrivala alpha - build 1118\r\nServer Message-"},
        {"", "New Version Avalible!\r\n\r\nServer Message-"},
    };
    // The comparison with the current version is exact, so a change only in case still reports a
    // new version. An empty arrival reports one too, with blank version and message lines.
    for (const auto& c : cases)
        EXPECT_EQ(VersionCheckBoxText(ParseServerAnswer(c.arrival), current), c.text) << c.arrival;
}

} // namespace
} // namespace scrivala
