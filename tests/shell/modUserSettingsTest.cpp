/*
 * Tests how the user settings file fills the editor's globals, how they are written back, and how
 * AppID is made and kept. ReadUserSettings takes each global from the file or a default. On a
 * first start, or when the stored id cannot be used, it stores a new id of six capital letters.
 * SaveUserSettings writes the globals in a fixed order and form that ReadUserSettings reads back.
 * Each test writes its starting file as AppInfo.ini in a temporary folder named by gAppPath, and
 * ResetUserSettings between reads stands for a new start.
 */
#include "shell/modUserSettings.h"

#include "platform/ProfileText.h"
#include "shell/EditorState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

namespace scrivala {
namespace {

class UserSettings : public ::testing::Test {
protected:
    void SetUp() override { gAppPath = folder.Path().string(); }
    void TearDown() override { ResetEditorState(); }

    // The tests rely on UserSettingsFile() naming the AppInfo.ini that WriteSettings writes.
    std::string Settings() const { return test::TempFolder::Read(UserSettingsFile()); }
    void WriteSettings(const std::string& text) const { folder.Write("AppInfo.ini", text); }

    test::TempFolder folder;
};

bool IsProgramId(const std::string& id)
{
    // Exactly six capital letters, nothing before or after.
    return std::regex_match(id, std::regex("[A-Z]{6}"));
}

TEST_F(UserSettings, FirstStartWritesOnlyTheProgramId)
{
    ReadUserSettings();

    const ProfileText file(Settings());
    // A first start writes one section holding one key.
    EXPECT_EQ(file.SectionNames(), std::vector<std::string> {"User Info"});
    EXPECT_EQ(file.KeyNames("User Info"), std::vector<std::string> {"AppID"});
    EXPECT_TRUE(IsProgramId(gAppID)) << gAppID;
    EXPECT_EQ(file.Value("User Info", "AppID"), gAppID);
}

TEST_F(UserSettings, FirstStartGivesEveryDefault)
{
    ReadUserSettings();

    EXPECT_EQ(gUserEMail, "");
    EXPECT_EQ(gUserName, "");
    EXPECT_EQ(gReviewColor, 33023);
    EXPECT_EQ(gSelectedColor, 16744576);
    EXPECT_EQ(gZoomBoxColor, 10046272);
    EXPECT_EQ(gDirGuideLineColor, 10046272);
    EXPECT_EQ(gUnscaledItemColor, 8421631);
    EXPECT_EQ(gScaledItemColor, 8454016);
    EXPECT_EQ(gIconSize, "Med");
    EXPECT_EQ(gShowBmpCord, 0);
    EXPECT_EQ(gLastPath, "");
    EXPECT_EQ(gGridSpace, 1.0);
    EXPECT_EQ(gGridSnap, 0);
    EXPECT_EQ(gGridShow, 0);
    EXPECT_EQ(gGridColor, 255);
}

TEST_F(UserSettings, TwoStartsKeepTheId)
{
    ReadUserSettings();
    const std::string id = gAppID;
    const std::string written = Settings();

    ResetUserSettings();
    ReadUserSettings();

    EXPECT_EQ(gAppID, id);
    // The second start finds the id and leaves the file byte for byte as it was.
    EXPECT_EQ(Settings(), written);
}

TEST_F(UserSettings, StoredIdOfOneToEightCharactersIsKeptAsItIs)
{
    // A stored id of one to eight characters, of any kind, is kept and the file is not rewritten.
    for (const std::string id : {"a", "x-1 y", "ABCDEFGH"}) {
        const std::string text = "[User Info]\r\nAppID=" + id + "\r\n";
        WriteSettings(text);
        ReadUserSettings();
        EXPECT_EQ(gAppID, id);
        EXPECT_EQ(Settings(), text) << "the id is never rewritten";
    }
}

// An empty id, and one too long to be read back whole, count as no id: a new one
// is made and stored in its place.
TEST_F(UserSettings, EmptyOrUnreadableIdIsReplaced)
{
    // An empty id or one of nine or more characters is replaced, and other keys such as Name
    // survive the rewrite.
    for (const std::string stored : {"", "ABCDEFGHI", "LONGER-THAN-ANY-ID"}) {
        WriteSettings("[User Info]\r\nAppID=" + stored + "\r\nName=Ada\r\n");
        ReadUserSettings();
        EXPECT_TRUE(IsProgramId(gAppID)) << stored;
        const ProfileText file(Settings());
        EXPECT_EQ(file.Value("User Info", "AppID"), gAppID);
        EXPECT_EQ(file.Value("User Info", "Name"), "Ada");
    }
}

TEST_F(UserSettings, StoredValuesReachTheirGlobals)
{
    // Numbers may carry a leading space, as saving writes them.
    WriteSettings("[User Info]\r\nAppID=QWERTY\r\nEMail=ada@example.org\r\nName=Ada Byron\r\n"
                  "[ToolColor]\r\nReview= 1\r\nSelected= 2\r\nZoomBox= 3\r\nDirGuideLine= 4\r\n"
                  "UnscaledItem= 5\r\nScaledItem=-6\r\n"
                  "[GeneralSettings]\r\nIconSize=Small\r\nShowBmpCord= 1\r\nLastPath=/maps/tarvisk/\r\n"
                  "GridSpace= .25\r\nGridSnap= 1\r\nGridShow= 1\r\nGridColor= 65280\r\n");
    ReadUserSettings();

    EXPECT_EQ(gAppID, "QWERTY");
    EXPECT_EQ(gUserEMail, "ada@example.org");
    EXPECT_EQ(gUserName, "Ada Byron");
    EXPECT_EQ(gReviewColor, 1);
    EXPECT_EQ(gSelectedColor, 2);
    EXPECT_EQ(gZoomBoxColor, 3);
    EXPECT_EQ(gDirGuideLineColor, 4);
    EXPECT_EQ(gUnscaledItemColor, 5);
    EXPECT_EQ(gScaledItemColor, -6);
    EXPECT_EQ(gIconSize, "Small");
    EXPECT_EQ(gShowBmpCord, 1);
    EXPECT_EQ(gLastPath, "/maps/tarvisk/");
    EXPECT_EQ(gGridSpace, 0.25);
    EXPECT_EQ(gGridSnap, 1);
    EXPECT_EQ(gGridShow, 1);
    EXPECT_EQ(gGridColor, 65280);
}

TEST_F(UserSettings, GridSpaceIsReadLeniently)
{
    const struct {
        const char* stored; // nullptr: no key
        double spacing;
    } cases[] = {
        {nullptr, 1.0},
        {" .25", 0.25},
        {"2.5m", 2.5},
        {"1E1", 10.0},
        {"-3", -3.0},
        {"0", 0.0},
        {"fine", 0.0},
        {"", 0.0},
    };
    for (const auto& c : cases) {
        std::string text = "[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\n";
        if (c.stored)
            text += std::string("GridSpace=") + c.stored + "\r\n";
        WriteSettings(text);
        ReadUserSettings();
        EXPECT_EQ(gGridSpace, c.spacing) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(UserSettings, IconSizeKeepsAnyWord)
{
    // Any word is kept as written, lower case included.
    for (const std::string size : {"Large", "Huge", "med"}) {
        WriteSettings("[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\nIconSize=" + size + "\r\n");
        ReadUserSettings();
        EXPECT_EQ(gIconSize, size);
    }
}

// The longest text each key reads back whole is its buffer less two; a longer one
// takes the key's default and the editor goes on.
TEST_F(UserSettings, TextTooLongForItsBufferTakesTheDefault)
{
    // Each key's buffer holds its text plus two characters. EMail of 254 characters is read whole,
    // while 255 or 294 fall back to the default.
    const struct {
        const char* section;
        const char* key;
        std::size_t longest;
        const std::string* global;
        std::string fallback;
    } cases[] = {
        {"User Info", "EMail", 254, &gUserEMail, ""},
        {"User Info", "Name", 254, &gUserName, ""},
        {"GeneralSettings", "IconSize", 18, &gIconSize, "Med"},
        {"GeneralSettings", "LastPath", 510, &gLastPath, ""},
    };
    for (const auto& c : cases) {
        for (const std::size_t length : {c.longest, c.longest + 1, c.longest + 40}) {
            const std::string value(length, 'x');
            const std::string entry = std::string(c.key) + "=" + value + "\r\n";
            if (c.section == std::string("User Info"))
                WriteSettings("[User Info]\r\nAppID=QWERTY\r\n" + entry);
            else
                WriteSettings(std::string("[User Info]\r\nAppID=QWERTY\r\n[") + c.section + "]\r\n" + entry);
            ReadUserSettings();
            EXPECT_EQ(*c.global, length == c.longest ? value : c.fallback) << c.key << " of " << length;
        }
    }

    // GridSpace follows the same rule with a longest of 48: 47 zeros and a 5 read as 5, and one
    // more zero gives the default 1.
    WriteSettings("[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\nGridSpace=" + std::string(47, '0') + "5\r\n");
    ReadUserSettings();
    EXPECT_EQ(gGridSpace, 5.0);
    WriteSettings("[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\nGridSpace=" + std::string(48, '0') + "5\r\n");
    ReadUserSettings();
    EXPECT_EQ(gGridSpace, 1.0);
}

TEST_F(UserSettings, SixteenBitKeyOutOfRangeTakesTheDefault)
{
    // Values outside -32768 to 32767 take the default 0; the limits themselves, and " 7", are read
    // as they stand.
    WriteSettings("[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\n"
                  "ShowBmpCord=32768\r\nGridSnap=-32769\r\nGridShow=70000\r\n");
    ReadUserSettings();
    EXPECT_EQ(gShowBmpCord, 0);
    EXPECT_EQ(gGridSnap, 0);
    EXPECT_EQ(gGridShow, 0);

    WriteSettings("[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\n"
                  "ShowBmpCord=32767\r\nGridSnap=-32768\r\nGridShow= 7\r\n");
    ReadUserSettings();
    EXPECT_EQ(gShowBmpCord, 32767);
    EXPECT_EQ(gGridSnap, -32768);
    EXPECT_EQ(gGridShow, 7);
}

// A program folder that cannot be written: the id is made but cannot be kept.
TEST_F(UserSettings, UnwritableFolderStillGivesAnId)
{
    // gAppPath names an existing file, so no settings file can be made under it.
    const std::string notAFolder = folder.Write("scrivala", "a program file");
    gAppPath = notAFolder;

    ReadUserSettings();

    EXPECT_TRUE(IsProgramId(gAppID)) << gAppID;
    EXPECT_EQ(gIconSize, "Med");
    EXPECT_EQ(test::TempFolder::Read(notAFolder), "a program file");
}

TEST_F(UserSettings, SavedSettingsTakeTheFileFormInTheirOrder)
{
    WriteSettings("[User Info]\r\nAppID=QWERTY\r\n");
    gIconSize = "Small";
    gShowBmpCord = 1;
    gGridSpace = 0.25;
    gGridSnap = 0;
    gGridShow = 1;
    gGridColor = 255;
    gDirGuideLineColor = 1;
    gZoomBoxColor = 2;
    gSelectedColor = 3;
    gReviewColor = 4;
    gUnscaledItemColor = -5;
    gScaledItemColor = 16777215;

    EXPECT_TRUE(SaveUserSettings(true));

    // The stored User Info is kept, then GeneralSettings and ToolColor follow in this order. A
    // number not below zero gets a leading space and a negative one none, and 0.25 is written as
    // .25 with no leading zero.
    EXPECT_EQ(Settings(),
        "[User Info]\r\nAppID=QWERTY\r\n"
        "[GeneralSettings]\r\nIconSize=Small\r\nShowBmpCord= 1\r\nGridSpace= .25\r\nGridSnap= 0\r\n"
        "GridShow= 1\r\nGridColor= 255\r\n"
        "[ToolColor]\r\nDirGuideLine= 1\r\nZoomBox= 2\r\nSelected= 3\r\nReview= 4\r\nUnscaledItem=-5\r\n"
        "ScaledItem= 16777215\r\n");

    // What was saved is what the next start reads.
    ResetUserSettings();
    // Reading after a reset gives back what was saved.
    ReadUserSettings();
    EXPECT_EQ(gIconSize, "Small");
    EXPECT_EQ(gGridSpace, 0.25);
    EXPECT_EQ(gUnscaledItemColor, -5);
    EXPECT_EQ(gScaledItemColor, 16777215);
}

TEST_F(UserSettings, SavingWithoutTheIconSizeLeavesItsKeyAlone)
{
    WriteSettings("[GeneralSettings]\r\nIconSize=Large\r\n");
    gIconSize = "Small";

    // With false, the stored IconSize is left as it was even though the global differs.
    EXPECT_TRUE(SaveUserSettings(false));

    EXPECT_EQ(ProfileText(Settings()).Value("GeneralSettings", "IconSize"), "Large");
}

TEST_F(UserSettings, SavingIntoAnUnwritableFolderReportsIt)
{
    const std::string notAFolder = folder.Write("scrivala", "a program file");
    gAppPath = notAFolder;

    // Saving returns false and leaves the file in place of the folder untouched.
    EXPECT_FALSE(SaveUserSettings(true));
    EXPECT_EQ(test::TempFolder::Read(notAFolder), "a program file");
}

TEST_F(UserSettings, OnlyAPositiveSpacingReachesTheGridRounding)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double spacing;
        std::optional<double> snap;
    } cases[] = {
        {1.0, 1.0},
        {0.25, 0.25},
        {0.0, std::nullopt},
        {-2.0, std::nullopt},
        {inf, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        gGridSpace = c.spacing;
        EXPECT_EQ(SnapSpacing(), c.snap) << c.spacing;
    }
}

} // namespace
} // namespace scrivala
