/*
 * Tests of INI and IniResult, run against PropMain.ini in a temporary folder that the IniTest
 * fixture binds and Write fills. They cover the error value, the buffer-length limits of string
 * and list reads, blank stripping, and boolean and integer parsing. They also cover writes shared
 * by instances on one file, deletions, and behavior with no file name or with a refused value.
 */
#include "scene/INI.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace scrivala {
namespace {

class IniTest : public ::testing::Test {
protected:
    // Binding the file in the constructor gives every TEST_F its own fresh file.
    IniTest() { ini.FileName(folder.File("PropMain.ini")); }

    void Write(const std::string& content) const { folder.Write("PropMain.ini", content); }

    test::TempFolder folder;
    INI ini;
};

IniResult text(const std::string& s)
{
    return IniResult(s);
}

TEST(IniResultTest, ErrorValueDiffersFromEveryText)
{
    // The error value has empty Text, yet compares unequal to empty text. Only the error value
    // makes ValueOr return the fallback.
    EXPECT_TRUE(IniResult::Error().IsError());
    EXPECT_NE(IniResult::Error(), text(""));
    EXPECT_EQ(IniResult::Error().Text(), "");
    EXPECT_EQ(IniResult::Error().ValueOr("fallback"), "fallback");
    EXPECT_EQ(text("x").ValueOr("fallback"), "x");
    EXPECT_EQ(IniResult::kErrorCode, 1);
}

TEST_F(IniTest, GetStringGivesTheErrorValueWhenTheValueFillsTheBuffer)
{
    Write("[S]\nsix=123456\nseven=1234567\neight=12345678\nempty=\n");
    // With bufferLen 8, a value of up to 6 characters comes back and one of 7 gives the error
    // value, so at most bufferLen less 2 characters fit. A default obeys the same limit ("default"
    // has 7). A length of 1, 0 or below fails even for empty text.
    const struct {
        const char* key;
        int16_t bufferLen;
        const char* def;
        IniResult result;
    } cases[] = {
        { "six", 8, "", text("123456") },
        { "seven", 8, "", IniResult::Error() },
        { "eight", 8, "", IniResult::Error() },
        { "seven", 9, "", text("1234567") },
        { "missing", 8, "dflt", text("dflt") },
        { "missing", 8, "sixsix", text("sixsix") },
        { "missing", 8, "default", IniResult::Error() },
        { "empty", 8, "dflt", text("") },
        { "empty", 1, "", IniResult::Error() },
        { "missing", 1, "", IniResult::Error() },
        { "six", 0, "", IniResult::Error() },
        { "six", -5, "", IniResult::Error() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.INIGetString("S", c.key, c.bufferLen, c.def), c.result) << c.key << " " << c.bufferLen;
}

TEST_F(IniTest, GetStringStripsTheBlanksAroundAValue)
{
    Write("[GeneralSettings]\nGridSpace= .25\nShowBmpCord= 1\nLastPath=/maps/with blank /\n");
    // The blank after = is stripped, while blanks inside the value are kept.
    EXPECT_EQ(ini.INIGetString("GeneralSettings", "GridSpace", 50, "1"), text(".25"));
    EXPECT_EQ(ini.INIGetString("GeneralSettings", "LastPath", 512, ""), text("/maps/with blank /"));
    EXPECT_EQ(ini.INIGetInt("GeneralSettings", "ShowBmpCord", 0), 1);
}

TEST_F(IniTest, ListsGiveTheErrorValueAtBufferLengthLessTwo)
{
    Write("[A]\nX=1\nY=2\n[B]\n");
    // Each name ends in a NUL, giving 4 characters for two names.
    const std::string list("A\0B\0", 4);
    const std::string keys("X\0Y\0", 4);
    const struct {
        int16_t bufferLen;
        bool error;
    } cases[] = { { -1, true }, { 0, true }, { 1, true }, { 2, true }, { 3, true }, { 4, true }, { 5, false },
        { 6, true }, { 7, false }, { 40, false } };
    // The 4-character lists come back at lengths 5, 7 and 40. They give the error value at 4 and
    // below, and at 6, where the length less 2 equals the list length.
    for (const auto& c : cases) {
        EXPECT_EQ(ini.INIEnumSections(c.bufferLen), c.error ? IniResult::Error() : text(list)) << c.bufferLen;
        EXPECT_EQ(ini.INIEnumKeys("A", c.bufferLen), c.error ? IniResult::Error() : text(keys)) << c.bufferLen;
    }
    // A section reads as its key=value lines, each ending in a NUL, and its 8 characters fail at
    // length 10. An empty section or a missing one gives empty text, not the error value.
    EXPECT_EQ(ini.INIGetSection("A", 40), text(std::string("X=1\0Y=2\0", 8)));
    EXPECT_EQ(ini.INIGetSection("A", 10), IniResult::Error());
    EXPECT_EQ(ini.INIGetSection("B", 40), text(""));
    EXPECT_EQ(ini.INIEnumKeys("Missing", 40), text(""));
}

TEST_F(IniTest, GetBooleanKnowsMinusOneOneAndTrue)
{
    Write("[S]\nupper=TRUE\nmixed=True\none=1\nminus=-1\nyes=yes\ntwo=2\nfalse=false\nzero=0\n"
          "long=true                         \nlongtext=trueXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n");
    // TRUE in any case, 1 and -1 read as -1. Anything else, and a missing key, reads as 0 whatever
    // the default. Trailing blanks are stripped, but extra letters make the value false.
    const struct {
        const char* key;
        int32_t value;
    } cases[] = {
        { "upper", -1 },
        { "mixed", -1 },
        { "one", -1 },
        { "minus", -1 },
        { "yes", 0 },
        { "two", 0 },
        { "false", 0 },
        { "zero", 0 },
        { "missing", 0 },
        { "long", -1 },
        { "longtext", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.INIGetBoolean("S", c.key, "ignored"), c.value) << c.key;
}

TEST_F(IniTest, IntegerReadsKeepToTheirWidth)
{
    Write("[ToolColor]\nReview= 33023\nBig=70000\nNeg=-32768\nHuge=99999999999\nText=abc\n");
    // INIGetLong skips a leading blank and reads 70000, but a number too large for it gives the
    // default.
    EXPECT_EQ(ini.INIGetLong("ToolColor", "Review", 0), 33023);
    EXPECT_EQ(ini.INIGetLong("ToolColor", "Big", 0), 70000);
    EXPECT_EQ(ini.INIGetLong("ToolColor", "Huge", 255), 255);
    EXPECT_EQ(ini.INIGetLong("ToolColor", "Missing", 255), 255);
    // INIGetInt gives the default for 70000, above 32767, and reads -32768. For text that is no
    // number it gives 0, not the default.
    EXPECT_EQ(ini.INIGetInt("ToolColor", "Big", 7), 7);
    EXPECT_EQ(ini.INIGetInt("ToolColor", "Neg", 7), -32768);
    EXPECT_EQ(ini.INIGetInt("ToolColor", "Text", 7), 0);
    EXPECT_EQ(ini.INIGetInt("ToolColor", "Missing", 7), 7);
}

TEST_F(IniTest, WriteCreatesSectionAndFileAndIsSeenByOtherInstances)
{
    // Writing returns 1 and creates both the file and the section. The file is written with CR LF
    // line ends.
    EXPECT_EQ(ini.INIWriteString("Properties", "Type", "Portico"), 1);
    INI other;
    other.FileName(ini.FileName());
    // A second INI on the same file sees the value, and the first sees the second's change, so
    // each read follows the file's current content.
    EXPECT_EQ(other.INIGetString("Properties", "Type", 255, ""), text("Portico"));
    EXPECT_EQ(other.INIWriteString("Properties", "Type", "Home"), 1);
    EXPECT_EQ(ini.INIGetString("Properties", "Type", 255, ""), text("Home"));
    EXPECT_EQ(test::TempFolder::Read(ini.FileName()), "[Properties]\r\nType=Home\r\n");
}

TEST_F(IniTest, DeleteSectionAndDeleteKey)
{
    Write("[FileData]\nObject=3\n[Properties]\nType=Portico\nRun #=1\n");
    // Deleting a section returns nonzero and leaves the other lines with their original line ends.
    EXPECT_NE(ini.INIDeleteSection("Properties"), 0);
    EXPECT_EQ(test::TempFolder::Read(ini.FileName()), "[FileData]\nObject=3\n");

    // The key goes from the file named by the call, not from FileName.
    const std::string otherFile = folder.Write("Other.ini", "[FileData]\nObject=4\nKind=CreateObject\n");
    EXPECT_TRUE(ini.INIDeleteKey("FileData", "Object", otherFile));
    EXPECT_EQ(test::TempFolder::Read(otherFile), "[FileData]\nKind=CreateObject\n");
    // PropMain.ini is untouched by the key deletion.
    EXPECT_EQ(ini.INIGetInt("FileData", "Object", 0), 3);
}

TEST_F(IniTest, EmptyFileNameReadsDefaultsAndRefusesWrites)
{
    INI unbound;
    EXPECT_EQ(unbound.FileName(), "");
    // With no file name, reads give their defaults, and writes and deletes return 0.
    EXPECT_EQ(unbound.INIGetString("S", "k", 10, "d"), text("d"));
    EXPECT_EQ(unbound.INIGetInt("S", "k", 5), 5);
    EXPECT_EQ(unbound.INIWriteString("S", "k", "v"), 0);
    EXPECT_EQ(unbound.INIDeleteSection("S"), 0);
}

TEST_F(IniTest, FailedWriteReportsZero)
{
    Write("[S]\nk=1\n");
    // A value holding a line break is refused with 0, and the old value stays.
    EXPECT_EQ(ini.INIWriteString("S", "k", "two\r\nlines"), 0);
    EXPECT_EQ(ini.INIGetString("S", "k", 10, ""), text("1"));
}

} // namespace
} // namespace scrivala
