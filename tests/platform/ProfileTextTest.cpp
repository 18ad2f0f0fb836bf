/*
 * Checks ProfileText, a reader and line-preserving editor of sectioned key=value text, against
 * hand-written samples. Each test builds a ProfileText from a string. It then reads through Value,
 * SectionNames, KeyNames and Entries, or edits through SetValue, DeleteKey and DeleteSection and
 * compares Text() byte for byte. The expectations fix the parse rules: bracketed headings, names
 * matched without regard to case, trimmed blanks, the first occurrence wins, and lines that fit no
 * rule are ignored.
 */
#include "platform/ProfileText.h"

#include "tests/support/ByteOrderMarks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scrivala {
namespace {

using Names = std::vector<std::string>;

TEST(ProfileText, ReadsValuesTheWayHandWrittenFilesHoldThem)
{
    // The sample has CRLF lines and a last line with no line end. It also has a line before any
    // heading, a heading with text after its bracket, a heading with no closing bracket, and a
    // second spelling of "User Info" whose lines must not override the first.
    const ProfileText text("; settings\r\n"
                           "orphan=before any section\r\n"
                           "[User Info]\r\n"
                           "  Name =  Ada Lovelace  \r\n"
                           "EMail=\r\n"
                           "no equals sign here\r\n"
                           ";Name=commented out\r\n"
                           "Name=second occurrence\r\n"
                           "[ GeneralSettings ]trailing text\r\n"
                           "GridSpace= .25\r\n"
                           "LastPath=/home/ada/maps/\r\n"
                           "Formula=a=b\r\n"
                           "[user info]\r\n"
                           "Name=duplicate section\r\n"
                           "[unclosed\r\n"
                           "k=v");
    // Names match without regard to case or outer blanks, so " User Info "/" Name " still finds
    // "Ada Lovelace". An empty value after '=' gives "", while a line without '=' or starting with
    // ';' gives nullopt. The value splits at the first '=', giving "a=b", and "second occurrence"
    // and "duplicate section" lose to the earlier Name.
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        { "User Info", "Name", "Ada Lovelace" },
        { "USER INFO", "name", "Ada Lovelace" },
        { " User Info ", " Name ", "Ada Lovelace" },
        { "User Info", "EMail", "" },
        { "User Info", "no equals sign here", std::nullopt },
        { "User Info", ";Name", std::nullopt },
        { "User Info", "orphan", std::nullopt },
        { "GeneralSettings", "GridSpace", ".25" },
        { "GeneralSettings", "LastPath", "/home/ada/maps/" },
        { "GeneralSettings", "Formula", "a=b" },
        { "GeneralSettings", "Name", std::nullopt },
        { "unclosed", "k", "v" },
        { "Missing", "Name", std::nullopt },
        { "", "orphan", std::nullopt },
    };
    // The section/key pair goes into the failure message so that a failing case can be told from
    // the others.
    for (const auto& c : cases)
        EXPECT_EQ(text.Value(c.section, c.key), c.value) << c.section << "/" << c.key;

    // Each name comes back once, in file order and in the first spelling seen, so the later "[user
    // info]" adds nothing, while "[unclosed" still counts as a heading.
    EXPECT_EQ(text.SectionNames(), (Names { "User Info", "GeneralSettings", "unclosed" }));
    // Only the first "User Info" section's keys count, each key once, so the repeated Name appears
    // a single time.
    EXPECT_EQ(text.KeyNames("user info"), (Names { "Name", "EMail" }));
    // Entries rebuild each line as the trimmed key, '=' and the trimmed value, so " .25" becomes
    // ".25".
    EXPECT_EQ(text.Entries("GeneralSettings"), (Names { "GridSpace=.25", "LastPath=/home/ada/maps/", "Formula=a=b" }));
    // An unknown section gives an empty list rather than failing.
    EXPECT_TRUE(text.KeyNames("Missing").empty());
}

// A value is read without a pair of quotes that encloses it, so a value that
// needs its blanks, or quotes of its own, is written between quotes.
TEST(ProfileText, QuotesKeepBlanksAndQuotesAtTheEndsOfAValue)
{
    // Quoted adds quotes only when the value has a blank at either end, or both starts and ends
    // with a quote, so a lone quote, "\"open" and "close\"" stay bare.
    const struct {
        const char* value;
        const char* written; // the value as its line holds it
    } cases[] = {
        { "plain", "plain" },
        { "", "" },
        { " a.txt ", "\" a.txt \"" },
        { "\tb.txt\t", "\"\tb.txt\t\"" },
        { "1 2 ", "\"1 2 \"" },
        { " ", "\" \"" },
        { "in side", "in side" },
        { "\"quoted\"", "\"\"quoted\"\"" },
        { "\"", "\"" },
        { "\"open", "\"open" },
        { "close\"", "close\"" },
        { "\"\"", "\"\"\"\"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileText::Quoted(c.value), c.written) << c.value;
        ProfileText text;
        // Writing the quoted form and parsing it back must give the original value, so Quoted and
        // the reader's quote stripping undo each other for each case here.
        ASSERT_TRUE(text.SetValue("S", "k", ProfileText::Quoted(c.value)));
        // A fresh ProfileText writes CRLF line ends, so the expected text is built with them.
        EXPECT_EQ(text.Text(), std::string("[S]\r\nk=") + c.written + "\r\n");
        EXPECT_EQ(ProfileText(text.Text()).Value("S", "k"), c.value) << c.value;
    }
    // Blanks outside the quotes go as ever; those inside stay.
    EXPECT_EQ(ProfileText("[S]\nk=  \" x \"  \n").Value("S", "k"), " x ");
    // Only the outermost pair is removed, so the inner quotes and the blank between them stay.
    EXPECT_EQ(ProfileText("[S]\nk=\"a\" \"b\"\n").Value("S", "k"), "a\" \"b");
}

TEST(ProfileText, AcceptsEveryLineEnd)
{
    // The cases are CRLF, LF, CR alone, a last line with no line end, and a mix with an empty
    // line, and the value must be found in each.
    for (const char* content : { "[A]\r\nk=1\r\n", "[A]\nk=1\n", "[A]\rk=1\r", "[A]\r\nk=1", "[A]\n\r\nk=1\r" }) {
        const ProfileText text(content);
        EXPECT_EQ(text.Value("A", "k"), "1") << content;
        EXPECT_EQ(text.Text(), content) << "an unchanged text is given back byte for byte";
    }
}

TEST(ProfileText, TextThatIsNoProfileHoldsNothing)
{
    // The length is given as 17 because the literal holds NUL bytes that would end a plain C
    // string early.
    const std::string binary("[\x00]\xff\x01\x7f=\xfe\x00\n\x89PNG\r\n\x1a", 17);
    // This is one line of 1048576 bytes with no line end and no '='.
    const std::string hugeLine(1 << 20, 'x');
    for (const std::string& content : { binary, hugeLine, std::string("just some\nprose = here\n"), std::string() }) {
        const ProfileText text(content);
        EXPECT_EQ(text.Value("A", "k"), std::nullopt);
        EXPECT_EQ(text.Text(), content);
        EXPECT_EQ(text.Value("", "x"), std::nullopt);
    }
    // The first line of the byte sample still forms a heading, named by the single NUL byte
    // between its brackets, yet it yields no key.
    EXPECT_EQ(ProfileText(binary).SectionNames(), (Names { std::string("\x00", 1) }));
}

TEST(ProfileText, SetValueChangesOnlyItsOwnLine)
{
    // The sample has a comment line, blank lines, a value with outer blanks and a trailing ";
    // old", and a last line without a line end.
    ProfileText text("; keep me\n[A]\n  x = 1 ; old\n\ny=2\n\n[B]\nz=3");
    // Section "a" matches "[A]" and key "X" matches "x". The whole line is rewritten in the new
    // spelling, dropping the old blanks and "; old".
    ASSERT_TRUE(text.SetValue("a", "X", "10"));
    EXPECT_EQ(text.Text(), "; keep me\n[A]\nX=10\n\ny=2\n\n[B]\nz=3");

    // A new key goes right after the section's last key line, before the blank line, and its value
    // is written unquoted, as given.
    ASSERT_TRUE(text.SetValue("A", "w", " spaced "));
    EXPECT_EQ(text.Text(), "; keep me\n[A]\nX=10\n\ny=2\nw= spaced \n\n[B]\nz=3");
    // Read back, the unquoted value loses its outer blanks, which is what Quoted guards against.
    EXPECT_EQ(text.Value("A", "w"), "spaced");

    // "z=3" had no line end, so one is added before the new line, which gets its own.
    ASSERT_TRUE(text.SetValue("B", "v", "4"));
    EXPECT_EQ(text.Text(), "; keep me\n[A]\nX=10\n\ny=2\nw= spaced \n\n[B]\nz=3\nv=4\n");

    // A missing section is appended at the end under a new heading, and an empty value gives "k=".
    ASSERT_TRUE(text.SetValue("New", "k", ""));
    EXPECT_EQ(text.Text(), "; keep me\n[A]\nX=10\n\ny=2\nw= spaced \n\n[B]\nz=3\nv=4\n[New]\nk=\n");
}

TEST(ProfileText, NewLinesTakeTheFileOwnLineEnd)
{
    // With no text to copy a line end from, CRLF is used.
    ProfileText crlf;
    ASSERT_TRUE(crlf.SetValue("S", "k", "v"));
    EXPECT_EQ(crlf.Text(), "[S]\r\nk=v\r\n");

    ProfileText lf("[S]\nk=v\n");
    // A text already using LF gets LF on both the heading and the key line it gains.
    ASSERT_TRUE(lf.SetValue("T", "k", "v"));
    EXPECT_EQ(lf.Text(), "[S]\nk=v\n[T]\nk=v\n");
}

TEST(ProfileText, RefusesWhatALineCannotCarry)
{
    // Each case carries a character that would change how the line parses. These are a line break
    // or ']' in a section name, a CR, '=' or leading '[' or ';' in a key, and a line break or CR
    // in a value.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        { "A\nB", "k", "v" },
        { "A]", "k", "v" },
        { "A", "k\r", "v" },
        { "A", "k=j", "v" },
        { "A", "[k", "v" },
        { "A", ";k", "v" },
        { "A", "k", "line\nbreak" },
        { "A", "k", "cr\r" },
    };
    for (const auto& c : cases) {
        ProfileText text("[A]\nk=old\n");
        // A refused call returns false and must leave the text exactly as loaded.
        EXPECT_FALSE(text.SetValue(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
        EXPECT_EQ(text.Text(), "[A]\nk=old\n");
    }
}

// A byte-order mark in front belongs to no line; a second one, or one further on,
// is text like any other.
TEST(ProfileText, ByteOrderMarkInFrontHidesNoHeadingAndStays)
{
    const struct {
        std::string content;
        std::optional<std::string> appId;
        std::string written; // after AppID=QWERTY is set
    } cases[] = {
        { test::kBom + "[User Info]\r\nAppID=ABCDEF\r\n", "ABCDEF", test::kBom + "[User Info]\r\nAppID=QWERTY\r\n" },
        { test::kBom + "[User Info]\nName=Ada\n", std::nullopt, test::kBom + "[User Info]\nName=Ada\nAppID=QWERTY\n" },
        { test::kBom, std::nullopt, test::kBom + "[User Info]\r\nAppID=QWERTY\r\n" },
        { test::kBom + test::kBom + "[User Info]\r\nAppID=ABCDEF\r\n", std::nullopt,
            test::kBom + test::kBom + "[User Info]\r\nAppID=ABCDEF\r\n[User Info]\r\nAppID=QWERTY\r\n" },
        { "\r\n" + test::kBom + "[User Info]\r\n", std::nullopt,
            "\r\n" + test::kBom + "[User Info]\r\n[User Info]\r\nAppID=QWERTY\r\n" },
    };
    // When a second mark or a line end comes before the heading, the heading is not recognised, so
    // SetValue appends a new "[User Info]" section in the text's line-end style.
    for (const auto& c : cases) {
        ProfileText text(c.content);
        // The mark is kept on load and given back unchanged.
        EXPECT_EQ(text.Text(), c.content);
        EXPECT_EQ(text.Value("User Info", "AppID"), c.appId) << c.content;
        ASSERT_TRUE(text.SetValue("User Info", "AppID", "QWERTY"));
        EXPECT_EQ(text.Text(), c.written);
    }

    ProfileText deleted(test::kBom + "[A]\r\nk=1\r\n");
    EXPECT_EQ(deleted.SectionNames(), Names { "A" });
    // Deleting the only section removes its lines but keeps the leading mark.
    EXPECT_TRUE(deleted.DeleteSection("A"));
    EXPECT_EQ(deleted.Text(), test::kBom);
}

TEST(ProfileText, DeletesKeysAndSectionsWithTheirDuplicates)
{
    // "K=3" differs from "k" only in case, and "[a]" repeats section A in lower case.
    ProfileText text("[A]\nk=1\nj=2\nK=3\n[B]\nk=4\n[a]\nk=5\n");
    // DeleteKey drops every k line of the first A section, K=3 included, but leaves k=5 under
    // "[a]".
    EXPECT_TRUE(text.DeleteKey("A", "k"));
    EXPECT_EQ(text.Text(), "[A]\nj=2\n[B]\nk=4\n[a]\nk=5\n");
    // The call returns false when nothing was removed, both for a key already gone and for a
    // missing section.
    EXPECT_FALSE(text.DeleteKey("A", "k"));
    EXPECT_FALSE(text.DeleteKey("Missing", "k"));

    // DeleteSection removes both spellings of A together with all their lines.
    EXPECT_TRUE(text.DeleteSection("A"));
    EXPECT_EQ(text.Text(), "[B]\nk=4\n");
    EXPECT_FALSE(text.DeleteSection("A"));
}

} // namespace
} // namespace scrivala
