/*
 * Checks the 8-bit text conversion. Text8ToUtf16 decodes well-formed UTF-8 and turns every other
 * byte into its own escape unit, given by Text8EscapeOf, and Utf16ToText8 writes the escapes back
 * as their bytes, so any bytes come back exactly. Sequences that encode a character of the escape
 * range are escaped byte by byte too, so an escape unit in the text always stands for one byte.
 */
#include "platform/Text8.h"

#include <gtest/gtest.h>

#include <random>

namespace scrivala {
namespace {

using namespace std::string_literals;

// The text that bytes decoding to no character must give: each byte's escape, in order.
std::u16string escaped(std::string_view bytes)
{
    std::u16string out;
    for (char c : bytes)
        out += Text8EscapeOf(static_cast<unsigned char>(c));
    return out;
}

// Each case is checked both ways. Overlong forms, encoded surrogates, values above U+10FFFF and
// cut-off sequences give one escape per byte, while a cut-off lead byte lets the byte after it
// start afresh, as with E2 followed by C3 A9.
TEST(Text8, DecodesWellFormedUtf8AndEscapesEveryOtherByte)
{
    const struct {
        const char* what;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        { "empty", "", u"" },
        { "ASCII", "CreateObject pos=1;2", u"CreateObject pos=1;2" },
        { "NUL", "a\0b"s, u"a\0b"s },
        { "two bytes", "b\xC3\xA9t", u"b\u00E9t" },
        { "three bytes", "\xE2\x82\xAC", u"\u20AC" },
        { "four bytes", "\xF0\x9F\x98\x80", u"\U0001F600" },
        { "highest character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF" },
        { "last before the surrogates", "\xED\x9F\xBF", u"\uD7FF" },
        { "the replacement character itself", "\xEF\xBF\xBD", u"\uFFFD" },
        { "Latin-1", "b\xE9t.txt", u"b"s + Text8EscapeOf(0xE9) + u"t.txt" },
        { "Latin-1 then UTF-8", "\xE9\xC3\xA9", Text8EscapeOf(0xE9) + u"\u00E9"s },
        { "stray continuation bytes", "\x80\xBF", escaped("\x80\xBF") },
        { "truncated three", "\xE2\x82", escaped("\xE2\x82") },
        { "truncated four", "\xF0\x9F\x98", escaped("\xF0\x9F\x98") },
        { "truncated before ASCII",
            "\xC3"
            "A",
            Text8EscapeOf(0xC3) + u"A"s },
        { "truncated before a sequence", "\xE2\xC3\xA9", Text8EscapeOf(0xE2) + u"\u00E9"s },
        { "overlong two", "\xC0\xAF", escaped("\xC0\xAF") },
        { "overlong three", "\xE0\x80\xAF", escaped("\xE0\x80\xAF") },
        { "overlong four", "\xF0\x80\x80\xAF", escaped("\xF0\x80\x80\xAF") },
        { "encoded surrogate", "\xED\xA0\x80", escaped("\xED\xA0\x80") },
        { "above U+10FFFF", "\xF4\x90\x80\x80", escaped("\xF4\x90\x80\x80") },
        { "F5 lead", "\xF5\x80\x80\x80", escaped("\xF5\x80\x80\x80") },
        { "FF", "\xFF", escaped("\xFF") },
        { "escape range, first byte escape", "\xEF\x9E\x80", escaped("\xEF\x9E\x80") },
        { "escape range, last", "\xEF\x9F\xBF", escaped("\xEF\x9F\xBF") },
        { "escape range, first", "\xEF\x9C\x80", escaped("\xEF\x9C\x80") },
        { "just below the escape range", "\xEF\x9B\xBF", u"\uF6FF" },
        { "just above the escape range", "\xEF\xA0\x80", u"\uF800" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text8ToUtf16(c.bytes), c.text) << c.what;
        EXPECT_EQ(Utf16ToText8(c.text), c.bytes) << c.what;
    }
}

TEST(Text8, EverySingleByteComesBack)
{
    for (int b = 0; b < 256; ++b) {
        const std::string bytes(1, static_cast<char>(b));
        const std::u16string text = Text8ToUtf16(bytes);
        ASSERT_EQ(text.size(), 1u) << b;
        // A byte below 0x80 is ASCII and stands for itself; any other byte on its own is no UTF-8
        // sequence, so it gives its escape.
        EXPECT_EQ(text[0], b < 0x80 ? static_cast<char16_t>(b) : Text8EscapeOf(static_cast<unsigned char>(b))) << b;
        EXPECT_EQ(Utf16ToText8(text), bytes) << b;
    }
}

// A lone surrogate has no UTF-8 form and no escape, so it is written as the replacement character,
// and such text does not come back unchanged.
TEST(Text8, WritesLoneSurrogatesAsTheReplacementCharacter)
{
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        { u"a\xD800"
          "b",
            "a\xEF\xBF\xBD"
            "b" },
        { u"\xDC00", "\xEF\xBF\xBD" },
        { u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { u"\xD83D", "\xEF\xBF\xBD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16ToText8(c.text), c.bytes);
}

TEST(Text8, AnEscapedAsciiByteComesBackAsThatByte)
{
    EXPECT_EQ(Utf16ToText8(u"one"s + Text8EscapeOf('\n') + u"two"), "one\ntwo");
    // The escape of byte 0 gives a NUL byte, which the literal with the s suffix keeps.
    EXPECT_EQ(Utf16ToText8(std::u16string(1, Text8EscapeOf(0))), "\0"s);
    // No bytes decode to the escape of an ASCII byte: ASCII stands for itself.
    EXPECT_EQ(Text8ToUtf16("\xEF\x9C\x8A"), escaped("\xEF\x9C\x8A"));
}

TEST(Text8, RandomBytesComeBackExactly)
{
    // A fixed seed makes each round's bytes the same on every run.
    std::mt19937 random(20261214);
    // Bytes drawn mostly from lead and continuation bytes, so that well-formed,
    // truncated and overlong sequences all turn up.
    const unsigned char interesting[] = { 0x00, 0x0A, 0x0D, 'a', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xC3,
        0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x9C, 0x9E };
    for (int round = 0; round < 20000; ++round) {
        const std::size_t length = random() % 12;
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>(random() % 2 ? interesting[random() % sizeof interesting] : random() % 256);
        const std::u16string text = Text8ToUtf16(bytes);
        // The bytes must come back exactly, and the text they give must come back as the same
        // text.
        ASSERT_EQ(Utf16ToText8(text), bytes) << testing::PrintToString(bytes);
        ASSERT_EQ(Text8ToUtf16(Utf16ToText8(text)), text) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace scrivala
