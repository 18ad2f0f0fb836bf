#include "platform/QtFileName.h"

#include "platform/QtText8.h"
#include "tests/support/ByteOrderMarks.h"

#include <QFile>

#include <gtest/gtest.h>

namespace scrivala {
namespace {

// A name is the string Qt's own file-name encoding gives for its bytes, which is
// what its dialogs show and its readers open; the way back gives the bytes again.
TEST(QtFileName, NamesAreQtsFileNamesAndComeBackAsTheirBytes)
{
    const struct {
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        { "", u"" },
        { "/tmp/valley.BMP", u"/tmp/valley.BMP" },
        { "/m/b\xC3\xA9t \xE2\x82\xAC.txt", u"/m/b\u00E9t \u20AC.txt" },
        { "/m/\xF0\x9F\x98\x80.txt", u"/m/\U0001F600.txt" },
        // A character of the range the 8-bit text pair uses for single bytes is a
        // character of the name here.
        { "/m/b\xEF\x9F\xA9se.txt", u"/m/b\uF7E9se.txt" },
        { "\xEF\x9C\x80", u"\uF700" },
        // Byte-order marks are characters of the name, at the front as well.
        { test::kBom + "bom.txt", u"\uFEFFbom.txt" },
        { test::kSwappedBom + "ab.txt", u"\uFFFEab.txt" },
        { test::kBom + test::kBom, u"\uFEFF\uFEFF" },
        { "/m/" + test::kBom + "bom.txt", u"/m/\uFEFFbom.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(FileNameToQt(c.bytes), QStringView(c.shown).toString());
        EXPECT_EQ(QtToFileName(QStringView(c.shown).toString()), c.bytes);
        // Qt itself opens a name by the same bytes.
        const QByteArray encoded = QFile::encodeName(QStringView(c.shown).toString());
        EXPECT_EQ(std::string(encoded.constData(), static_cast<std::size_t>(encoded.size())), c.bytes);
    }
    // The 8-bit text pair would take U+F7E9 for the single byte E9: another file.
    EXPECT_EQ(QtToText8(QStringLiteral("b\uF7E9se.txt")), "b\xE9se.txt");
}

// Bytes that are not UTF-8 name a file Qt cannot name: they show as U+FFFD, as
// in Qt's dialogs, and do not come back.
TEST(QtFileName, BytesThatAreNotUtf8ShowAsQtShowsThem)
{
    for (const std::string bytes : { "b\xE9se.txt", "\xFF", "\xC0\xAF", "\xED\xA0\x80" }) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const QString shown = FileNameToQt(bytes);
        EXPECT_EQ(shown, QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
        EXPECT_TRUE(shown.contains(QChar(QChar::ReplacementCharacter)));
    }
}

} // namespace
} // namespace scrivala
