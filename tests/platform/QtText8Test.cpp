#include "platform/QtText8.h"

#include "platform/Text8.h"
#include "tests/support/ByteOrderMarks.h"

#include <gtest/gtest.h>

#include <random>

namespace scrivala {
namespace {

// A QString of exactly these UTF-16 units: no decoder between, so no unit is
// read as a byte-order mark.
QString Units(std::u16string_view units)
{
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

TEST(QtText8, ShowsUtf8AsQtDoesAndKeepsEveryOtherByte)
{
    EXPECT_EQ(Text8ToQt("b\xC3\xA9t \xE2\x82\xAC \xF0\x9F\x98\x80"),
        QString::fromUtf8("b\xC3\xA9t \xE2\x82\xAC \xF0\x9F\x98\x80"));
    const QString latin = Text8ToQt("b\xE9t");
    EXPECT_EQ(latin.size(), 3);
    EXPECT_NE(latin.at(1), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(QtToText8(latin), "b\xE9t");
    EXPECT_EQ(QtToText8(QStringLiteral("caf\u00E9")), "caf\xC3\xA9");
}

// U+FEFF and U+FFFE are characters of the text wherever they stand: at the
// front, where a UTF-16 decoder would take them for a byte-order mark, too.
TEST(QtText8, ByteOrderMarksAreCharactersOfTheText)
{
    const struct {
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        { test::kBom, u"\uFEFF" },
        { test::kSwappedBom, u"\uFFFE" },
        { test::kBom + "bom.txt", u"\uFEFFbom.txt" },
        { test::kSwappedBom + "ab.txt", u"\uFFFEab.txt" },
        { "a" + test::kBom + "b", u"a\uFEFFb" },
        { "a" + test::kSwappedBom + "b", u"a\uFFFEb" },
        { "bom" + test::kBom, u"bom\uFEFF" },
        { test::kBom + test::kBom + "x", u"\uFEFF\uFEFFx" },
        { test::kSwappedBom + test::kBom + "x", u"\uFFFE\uFEFFx" },
        { test::kBom + test::kSwappedBom + "x", u"\uFEFF\uFFFEx" },
        // Truncated, they are bytes of their own.
        { test::kBom.substr(0, 2) + "x", u"\uF7EF\uF7BBx" },
        { test::kSwappedBom.substr(0, 2), u"\uF7EF\uF7BF" },
        // The byte-order marks of UTF-16 are not UTF-8: each byte stands alone.
        { std::string("\xFF\xFE") + "a", u"\uF7FF\uF7FEa" },
        { std::string("\xFE\xFF") + "a", u"\uF7FE\uF7FFa" },
        { std::string("\xFF\xFE") + "a" + '\0', std::u16string(u"\uF7FF\uF7FEa\0", 4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const QString shown = Text8ToQt(c.bytes);
        EXPECT_EQ(shown, Units(c.shown));
        EXPECT_EQ(QtToText8(shown), c.bytes);
        EXPECT_EQ(QtToText8(Units(c.shown)), c.bytes);
    }
}

TEST(QtText8, RandomBytesComeBackExactlyThroughAQString)
{
    const std::string marks[] = { "", test::kBom, test::kSwappedBom };
    std::mt19937 random(1411);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(random() % 16, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 256);
        bytes.insert(0, marks[random() % 3]);
        const QString shown = Text8ToQt(bytes);
        ASSERT_EQ(shown, Units(Text8ToUtf16(bytes))) << testing::PrintToString(bytes);
        ASSERT_EQ(QtToText8(shown), bytes) << testing::PrintToString(bytes);
    }
}

// Whatever a widget holds, lone surrogates included, the bytes taken from it
// show as the same text and come back as the same bytes.
TEST(QtText8, AnyQStringGivesBytesThatComeBackThroughAQString)
{
    const char16_t chosen[] = { u'a', 0xFEFF, 0xFFFE, 0xF7E9, 0xF700, 0xD800, 0xDC00, 0xD83D, 0xDE00, 0xFFFD, 0x00E9 };
    std::mt19937 random(2003);
    for (int round = 0; round < 5000; ++round) {
        std::u16string units(random() % 8, u'\0');
        for (char16_t& u : units)
            u = random() % 2 ? chosen[random() % std::size(chosen)] : static_cast<char16_t>(random());
        const std::string bytes = QtToText8(Units(units));
        ASSERT_EQ(QtToText8(Text8ToQt(bytes)), bytes) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace scrivala
