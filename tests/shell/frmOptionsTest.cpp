/*
 * Tests the Options dialog through EditorFixture. Each test writes an AppInfo.ini into the program
 * folder, or none, and starts the main form. It then opens the dialog with Open, drives its
 * buttons, tabs and colour field, and checks four things: the controls, the global settings
 * variables, the map marks on frmTopo, and the file text read back byte for byte. Tests that loop
 * call Forms::DestroyAll and ResetEditorState between cases, so each case opens a new dialog on
 * its own file. The default locale is US English during each test and C afterwards, because the
 * spacing box shows and reads numbers in the default locale.
 */
#include "shell/frmOptions.h"

#include "mapview/frmTopo.h"
#include "platform/LineControl.h"
#include "platform/PictureBox.h"
#include "platform/ProfileText.h"
#include "platform/ShapeControl.h"
#include "platform/UserSettingsStore.h"
#include "shell/frmMain.h"
#include "tests/support/EditorFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace scrivala {
namespace {

// Settings that differ from every default, in the file's own number form.
const std::string kCustomSettings = "[User Info]\r\nAppID=QWERTY\r\n"
                                    "[ToolColor]\r\nReview= 11\r\nSelected= 22\r\nZoomBox= 33\r\nDirGuideLine= 44\r\n"
                                    "UnscaledItem= 55\r\nScaledItem= 66\r\n"
                                    "[GeneralSettings]\r\nIconSize=Small\r\nShowBmpCord= 1\r\nGridSpace= .25\r\n"
                                    "GridSnap= 1\r\nGridShow= 1\r\nGridColor= 65280\r\n";

// Pure blue in the 0x00BBGGRR order the colour field uses; the field gives it at (85, 127), and
// tests compare chosen tool colours with it.
constexpr uint32_t kBlue = 0xFF0000;

class OptionsDialog : public test::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // With this locale the spacing appears as "0.25"; a test that needs another locale sets it
        // after SetUp.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        // Resetting after the fixture's own teardown keeps a German locale set by one test out of
        // the next.
        QLocale::setDefault(QLocale::c());
    }

    // Starts the editor on the settings file (none when empty) and opens the dialog.
    frmOptions& Open(const std::string& settings = "")
    {
        // An empty argument writes no file, so such tests see the dialog's defaults.
        if (!settings.empty())
            program.Write("AppInfo.ini", settings);
        // The main form is started before the dialog, so the editor has read the settings the
        // dialog then shows.
        Forms::Main();
        // Opening and reopening share one path, so a test can cancel and call Reopen to see what a
        // fresh opening loads.
        return Reopen();
    }

    static frmOptions& Reopen()
    {
        // While the dialog is loaded this returns the same object each time;
        // EachOpeningStartsAgainFromTheSettings checks that by address.
        frmOptions& dialog = Forms::Options();
        dialog.Show();
        return dialog;
    }

    // The raw text is compared, so spaces before numbers, key order and CR LF line ends all count.
    std::string Settings() const { return test::TempFolder::Read(program.File("AppInfo.ini")); }

    std::optional<std::string> Stored(const char* section, const char* key) const
    {
        // An empty optional means the section or key is absent.
        return ProfileText(Settings()).Value(section, key);
    }

    // "none" as the fallback keeps a missing value apart from a stored "0".
    static std::string StoredTipsValue() { return GetSetting(kProgramName, "Options", "Show Tips at Startup", "none"); }

    static void ChooseColour(frmOptions& dialog, int tool, int x, int y)
    {
        // The tool option must be checked first, because a release over the field colours
        // whichever tool is checked.
        dialog.optTool[static_cast<std::size_t>(tool)]->click();
        // Calls the release handler directly with button 1 and shift 0, and passes the coordinates
        // as floats the way the handler takes them.
        dialog.picHue_MouseUp(1, 0, static_cast<float>(x), static_cast<float>(y));
    }

    static std::vector<uint32_t> MapMarkColours()
    {
        frmTopo& topo = Forms::Topo();
        // The order is look, hot, zoom box, guide line; with kCustomSettings that gives {11, 22,
        // 33, 44}, the Review, Selected, ZoomBox and DirGuideLine values.
        return {topo.shpLook->BorderColor(), topo.shpHot->BorderColor(), topo.shpZoomBox->BorderColor(),
            topo.lineDirGuide->BorderColor()};
    }
};

// Every colour of the field is within a step of its description.
void ExpectNear(int32_t colour, uint32_t expected, const char* where)
{
    // A negative value is the -1 that Point gives off the field; the assertion stops before the
    // channels are read.
    ASSERT_GE(colour, 0) << where;
    // Shifts 0, 8 and 16 pick red, green and blue from 0x00BBGGRR. A tolerance of 4 per channel
    // allows for rounding in the gradient; for example, 0x7E81FF passes for 0x8080FF.
    for (int shift : {0, 8, 16}) {
        const int got = (colour >> shift) & 0xFF;
        const int want = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_NEAR(got, want, 4) << where << ": channel " << shift / 8 << " of " << std::hex << colour;
    }
}

TEST_F(OptionsDialog, HasItsTabsControlsAndCaptions)
{
    frmOptions& dialog = Open();

    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_EQ(dialog.size(), QSize(523, 362));
    EXPECT_TRUE(dialog.isVisible());
    // Asserted first so the tabText calls below cannot index a missing tab.
    ASSERT_EQ(dialog.SSTab1->count(), 3);
    EXPECT_EQ(dialog.SSTab1->tabText(0), "General");
    EXPECT_EQ(dialog.SSTab1->tabText(1), "Map Tool Colors");
    EXPECT_EQ(dialog.SSTab1->tabText(2), "Map Options");
    EXPECT_EQ(dialog.cmdOK->geometry(), QRect(270, 329, 73, 25));
    EXPECT_EQ(dialog.cmdCancel->geometry(), QRect(352, 329, 73, 25));
    EXPECT_EQ(dialog.cmdApply->geometry(), QRect(432, 329, 73, 25));

    const std::vector<std::pair<QAbstractButton*, const char*>> buttons = {
        {dialog.cmdOK, "OK"}, {dialog.cmdCancel, "Cancel"}, {dialog.cmdApply, "Apply"},
        {dialog.optIconSize[0], "Use Small Icons"}, {dialog.optIconSize[1], "Use Medium Icons"},
        {dialog.optIconSize[2], "Use Large Icons"}, {dialog.chkShowBmpCord, "Show Bitmap Cord's"},
        {dialog.chkTips, "Show Tips At Start Up"}, {dialog.optTool[0], "Guide Line"}, {dialog.optTool[1], "Zoom Box"},
        {dialog.optTool[2], "Current Item"}, {dialog.optTool[3], "Review Item"}, {dialog.optTool[4], "Under Scale"},
        {dialog.optTool[5], "Scale Item"}, {dialog.cmdResetDefColo, "Defaults"}, {dialog.chkGridSnap, "Snap to Grid"},
        {dialog.chkGridShow, "Show Grid"}, {dialog.chkWater, "Show Water Level"}};
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(dialog.fraIconSize->title(), "Tool Icon Size");
    EXPECT_EQ(dialog.fraPref->title(), "Preferences");
    EXPECT_EQ(dialog.fraGrid->title(), "Grid Settings");
    EXPECT_EQ(dialog.lblPreview->text(), "Preview:");
    EXPECT_EQ(dialog.lblSpacing->text(), "Spacing (meters):");
    EXPECT_EQ(dialog.lblGridColor->text(), "Color:");
    EXPECT_EQ(dialog.lblRed->text(), "R:");
    EXPECT_EQ(dialog.lblGreen->text(), "G:");
    EXPECT_EQ(dialog.lblBlue->text(), "B:");
    EXPECT_EQ(dialog.chkShowBmpCord->toolTip(), "Shows the 0 to 160 range of the Map for editing reference.");
    EXPECT_EQ(
        dialog.chkGridShow->toolTip(), "Grid will only show if there is at least 4 pixels between the grid points");
    EXPECT_EQ(dialog.txtGridSpaceing->toolTip(), "Must be less than 0.5 or in whole number increments.");

    EXPECT_EQ(dialog.picHue->size(), QSize(256, 256));
    EXPECT_EQ(dialog.picExample->size(), QSize(128, 64));
    EXPECT_EQ(dialog.Picture1->size(), QSize(128, 64));
    // A plain opening checks medium icons and the first tool, the guide line.
    EXPECT_TRUE(dialog.optIconSize[1]->isChecked());
    EXPECT_TRUE(dialog.optTool[0]->isChecked());
}

TEST_F(OptionsDialog, ShowsTheSettings)
{
    frmOptions& dialog = Open(kCustomSettings);

    // Loading the stored icon size does not count as a change; only a click sets this flag.
    EXPECT_EQ(dialog.IconSizeChanged, 0);
    EXPECT_TRUE(dialog.optIconSize[0]->isChecked());
    EXPECT_TRUE(dialog.chkShowBmpCord->isChecked());
    // The stored " .25" is shown with its leading zero, in the English form set in SetUp.
    EXPECT_EQ(dialog.txtGridSpaceing->text(), "0.25");
    EXPECT_TRUE(dialog.chkGridSnap->isChecked());
    EXPECT_TRUE(dialog.chkGridShow->isChecked());
    EXPECT_EQ(dialog.picGridColo->BackColor(), 65280u);
    // ToolColors follows the optTool order: guide line (DirGuideLine 44), zoom box (ZoomBox 33),
    // current item (Selected 22), review (Review 11), under scale (UnscaledItem 55), scaled
    // (ScaledItem 66).
    EXPECT_EQ(dialog.ToolColors, (std::array<int32_t, 6> {44, 33, 22, 11, 55, 66}));
    // Indices 0 to 2 are the three previews of each tool.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.shpGLine[i]->BorderColor(), 44u);
        EXPECT_EQ(dialog.shpZoom[i]->BorderColor(), 33u);
        EXPECT_EQ(dialog.shpCitem[i]->BorderColor(), 22u);
        EXPECT_EQ(dialog.shpRitem[i]->BorderColor(), 11u);
        EXPECT_EQ(dialog.shpSItem[i]->BorderColor(), 55u);
        EXPECT_EQ(dialog.shpSDir[i]->BorderColor(), 66u);
        // The scaled item's shape and both direction lines all take the ScaledItem colour.
        EXPECT_EQ(dialog.shpBItem[i]->BorderColor(), 66u);
        EXPECT_EQ(dialog.shpBDir[i]->BorderColor(), 66u);
    }
    // The legend beside the tool list keeps the colours it was designed with.
    EXPECT_EQ(dialog.shpSItem[3]->BorderColor(), 8421631u);
    EXPECT_EQ(dialog.shpBItem[3]->BorderColor(), 8454016u);
}

TEST_F(OptionsDialog, IconSizeOptionFollowsTheSettingExactly)
{
    const struct {
        const char* stored;
        int selected;
    } cases[] = {{"Small", 0}, {"Med", 1}, {"Large", 2}, {"small", 1}, {"Huge", 1}};
    for (const auto& c : cases) {
        frmOptions& dialog = Open("[GeneralSettings]\r\nIconSize=" + std::string(c.stored) + "\r\n");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.optIconSize[static_cast<std::size_t>(i)]->isChecked(), i == c.selected) << c.stored;
        // Destroying the forms and resetting the editor lets the next case start the main form and
        // dialog again on its own file.
        Forms::DestroyAll();
        ResetEditorState();
    }
}

TEST_F(OptionsDialog, SpacingAboveHalfAMetreBecomesAWholeNumber)
{
    const struct {
        const char* typed;
        const char* shown;
        double spacing;
        const char* stored;
    } cases[] = {
        {"2.5", "2", 2, " 2"},
        {"3.5", "4", 4, " 4"},
        {"1.5", "2", 2, " 2"},
        {"0.75", "1", 1, " 1"},
        {"0.5", "0.5", 0.5, " .5"},
        {"0.25", "0.25", 0.25, " .25"},
        {" 7 ", "7", 7, " 7"},
        {"0", "0", 0, " 0"},
        {"-3.5", "-3.5", -3.5, "-3.5"},
    };
    // One dialog serves every case, because Apply leaves it open and loaded.
    frmOptions& dialog = Open();
    for (const auto& c : cases) {
        dialog.txtGridSpaceing->setText(QString::fromLatin1(c.typed));
        dialog.cmdApply->click();

        EXPECT_EQ(dialog.txtGridSpaceing->text(), c.shown) << c.typed;
        EXPECT_EQ(gGridSpace, c.spacing) << c.typed;
        // The CR LF on both sides keeps " 2" from matching inside " 25" or another key.
        EXPECT_NE(Settings().find("\r\nGridSpace=" + std::string(c.stored) + "\r\n"), std::string::npos)
            << c.typed << "\n" << Settings();
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsLoaded());
}

TEST_F(OptionsDialog, SpacingIsShownAndReadInTheUsersLocale)
{
    // Set after SetUp, so the dialog opens in German number form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmOptions& dialog = Open(kCustomSettings);
    EXPECT_EQ(dialog.txtGridSpaceing->text(), "0,25");

    // Both the locale's comma and a point are accepted: "2,5" and "2.5" each round half to even to
    // 2.
    for (const char* typed : {"2,5", "2.5"}) {
        dialog.txtGridSpaceing->setText(QString::fromLatin1(typed));
        dialog.cmdApply->click();
        EXPECT_EQ(dialog.txtGridSpaceing->text(), "2") << typed;
        EXPECT_EQ(gGridSpace, 2.0) << typed;
    }
    dialog.txtGridSpaceing->setText("0,5");
    dialog.cmdApply->click();
    EXPECT_EQ(gGridSpace, 0.5);
    // The file keeps the point form whatever the locale, so ".5" is stored even though "0,5" was
    // typed.
    EXPECT_EQ(Stored("GeneralSettings", "GridSpace"), ".5");
}

TEST_F(OptionsDialog, SpacingThatIsNoNumberIsRefusedAndNothingIsStored)
{
    // These cases cover an empty box, letters, two separators, a unit, and "1e999", which
    // overflows a double.
    for (const char* typed : {"", "abc", "1,2,3", "2 m", "1e999"}) {
        frmOptions& dialog = Open(kCustomSettings);
        const std::string before = Settings();
        // Other controls are changed first, to show that a refused spacing keeps every change, not
        // only the spacing, from being stored.
        dialog.optIconSize[1]->click();
        dialog.chkShowBmpCord->click();
        dialog.chkTips->click();
        ChooseColour(dialog, 0, 85, 127);
        dialog.txtGridSpaceing->setText(QString::fromLatin1(typed));
        // Clearing the recorded boxes leaves only the message this press raises.
        dialogs.boxes.clear();

        dialog.cmdOK->click();

        ASSERT_EQ(dialogs.boxes.size(), 1u) << typed;
        EXPECT_EQ(dialogs.boxes[0].title, "Options");
        EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly + vbExclamation);
        EXPECT_EQ(dialogs.boxes[0].prompt, "The grid spacing must be a number of meters.");
        EXPECT_TRUE(dialog.IsLoaded()) << typed;
        EXPECT_TRUE(dialog.isVisible()) << typed;
        // The dialog turns to the Map Options tab, where the spacing box is.
        EXPECT_EQ(dialog.SSTab1->currentIndex(), 2);
        // Nothing is applied: the file, the globals, the tips value and the map marks all still
        // hold what was loaded.
        EXPECT_EQ(Settings(), before) << typed;
        EXPECT_EQ(gIconSize, "Small");
        EXPECT_EQ(gShowBmpCord, 1);
        EXPECT_EQ(gGridSpace, 0.25);
        EXPECT_EQ(gDirGuideLineColor, 44);
        EXPECT_EQ(StoredTipsValue(), "0");
        EXPECT_EQ(MapMarkColours(), (std::vector<uint32_t> {11, 22, 33, 44}));

        // Mended, the same press stores everything.
        dialog.txtGridSpaceing->setText("3");
        dialog.cmdOK->click();
        EXPECT_FALSE(dialog.IsLoaded());
        EXPECT_EQ(gIconSize, "Med");
        EXPECT_EQ(gShowBmpCord, 0);
        EXPECT_EQ(gGridSpace, 3.0);
        // Tool 0 is the guide line, so its colour goes to gDirGuideLineColor.
        EXPECT_EQ(gDirGuideLineColor, static_cast<int32_t>(kBlue));
        EXPECT_EQ(StoredTipsValue(), "1");
        Forms::DestroyAll();
        ResetEditorState();
        // Each case expects the tips value to start at "0", so it is turned back off here.
        ShowTipsAtStartup(false);
    }
}

TEST_F(OptionsDialog, TheIconSizeIsStoredOnlyAfterAnOptionWasClicked)
{
    const struct {
        const char* stored; // nullptr: no key
        int clicked;
        const char* iconSize;
    } cases[] = {
        {nullptr, 0, "Small"},
        {"Small", 1, "Med"},
        {"Med", 1, "Med"},
        // "Use Large Icons" keeps the icon size as it was and writes it again.
        {"Small", 2, "Small"},
        {nullptr, 2, "Med"},
        {"Huge", 2, "Huge"},
    };
    for (const auto& c : cases) {
        // The User Info section is written in each case, whether or not an IconSize key follows.
        std::string settings = "[User Info]\r\nAppID=QWERTY\r\n";
        if (c.stored)
            settings += std::string("[GeneralSettings]\r\nIconSize=") + c.stored + "\r\n";
        frmOptions& dialog = Open(settings);
        dialog.optIconSize[static_cast<std::size_t>(c.clicked)]->click();
        EXPECT_EQ(dialog.IconSizeChanged, 1);

        dialog.cmdApply->click();

        // Apply clears the flag, so a later Apply writes the icon size only after another click.
        EXPECT_EQ(dialog.IconSizeChanged, 0);
        EXPECT_EQ(gIconSize, c.iconSize);
        EXPECT_EQ(Stored("GeneralSettings", "IconSize"), c.iconSize);
        Forms::DestroyAll();
        ResetEditorState();
    }
}

TEST_F(OptionsDialog, ApplyWritesTheIconSizeAgainOnlyAfterAnotherClick)
{
    frmOptions& dialog = Open();
    dialog.optIconSize[0]->click();
    dialog.cmdApply->click();
    EXPECT_EQ(Stored("GeneralSettings", "IconSize"), "Small");

    ProfileText changed(Settings());
    changed.SetValue("GeneralSettings", "IconSize", "Elsewhere");
    // The file is edited behind the open dialog to show whether the next Apply writes IconSize.
    program.Write("AppInfo.ini", changed.Text());
    dialog.cmdApply->click();
    // Without a new click the outside value survives the Apply.
    EXPECT_EQ(Stored("GeneralSettings", "IconSize"), "Elsewhere");

    dialog.optIconSize[0]->click();
    dialog.cmdApply->click();
    EXPECT_EQ(Stored("GeneralSettings", "IconSize"), "Small");
}

TEST_F(OptionsDialog, OkWithoutChangesRewritesTheSameValues)
{
    SaveSetting(kProgramName, "Options", "Show Tips at Startup", "1");
    frmOptions& dialog = Open(kCustomSettings);
    // The file is emptied after the dialog has loaded, so the text afterwards is exactly what OK
    // writes: GeneralSettings and then ToolColor, in this key order. There is no IconSize, because
    // no option was clicked, and no User Info.
    program.Write("AppInfo.ini", "");
    dialog.cmdOK->click();

    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Settings(),
        "[GeneralSettings]\r\nShowBmpCord= 1\r\nGridSpace= .25\r\nGridSnap= 1\r\nGridShow= 1\r\nGridColor= 65280\r\n"
        "[ToolColor]\r\nDirGuideLine= 44\r\nZoomBox= 33\r\nSelected= 22\r\nReview= 11\r\nUnscaledItem= 55\r\n"
        "ScaledItem= 66\r\n");
    EXPECT_EQ(StoredTipsValue(), "1");
    // No message is raised, so the empty file was written without complaint.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(OptionsDialog, OkWithoutChangesLeavesAFileInItsOwnFormAsItWas)
{
    frmOptions& dialog = Open(kCustomSettings);
    dialog.cmdOK->click();
    // Values are rewritten in place, so a file already in this form keeps its section and key
    // order and its User Info and IconSize entries byte for byte.
    EXPECT_EQ(Settings(), kCustomSettings);
}

TEST_F(OptionsDialog, OkOnAFirstStartStoresTheDefaultsAndTipsOff)
{
    DeleteSetting(kProgramName, "Options", "Show Tips at Startup");
    frmOptions& dialog = Open();
    // With no stored tips value the box starts unchecked.
    EXPECT_FALSE(dialog.chkTips->isChecked());
    dialog.cmdOK->click();

    EXPECT_TRUE(Settings().ends_with(
        "\r\n[GeneralSettings]\r\nShowBmpCord= 0\r\nGridSpace= 1\r\nGridSnap= 0\r\nGridShow= 0\r\nGridColor= 255\r\n"
        "[ToolColor]\r\nDirGuideLine= 10046272\r\nZoomBox= 10046272\r\nSelected= 16744576\r\nReview= 33023\r\n"
        "UnscaledItem= 8421631\r\nScaledItem= 8454016\r\n"))
        << Settings();
    EXPECT_EQ(ProfileText(Settings()).KeyNames("User Info"), std::vector<std::string> {"AppID"});
    EXPECT_EQ(StoredTipsValue(), "0");
}

TEST_F(OptionsDialog, TipsBoxShowsTheStoredValue)
{
    const struct {
        const char* stored; // nullptr: no value
        bool checked;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"5", true}, {"on", true}};
    for (const auto& c : cases) {
        if (c.stored)
            SaveSetting(kProgramName, "Options", "Show Tips at Startup", c.stored);
        else
            DeleteSetting(kProgramName, "Options", "Show Tips at Startup");
        frmOptions& dialog = Open();
        EXPECT_EQ(dialog.chkTips->isChecked(), c.checked) << (c.stored ? c.stored : "no value");
        dialog.cmdOK->click();
        EXPECT_EQ(StoredTipsValue(), c.checked ? "1" : "0");
        Forms::DestroyAll();
        ResetEditorState();
    }
}

TEST_F(OptionsDialog, CheckBoxesOpenWhateverNumberIsStored)
{
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{" 0", false}, {" 1", true}, {" 2", false}, {"-1", false}, {" 32767", false}, {"x", false}};
    for (const auto& c : cases) {
        const std::string value = c.stored;
        frmOptions& dialog = Open("[GeneralSettings]\r\nShowBmpCord=" + value + "\r\nGridSnap=" + value
            + "\r\nGridShow=" + value + "\r\n");
        EXPECT_TRUE(dialog.isVisible()) << c.stored;
        EXPECT_EQ(dialog.chkShowBmpCord->isChecked(), c.checked) << c.stored;
        EXPECT_EQ(dialog.chkGridSnap->isChecked(), c.checked) << c.stored;
        EXPECT_EQ(dialog.chkGridShow->isChecked(), c.checked) << c.stored;
        Forms::DestroyAll();
        ResetEditorState();
    }
}

TEST_F(OptionsDialog, ColourFieldRunsThroughTheHuesFromWhiteToBlack)
{
    frmOptions& dialog = Open();
    const PictureBox& hue = *dialog.picHue;
    const struct {
        int x, y;
        uint32_t colour; // 0x00BBGGRR
        const char* what;
    } cases[] = {
        {0, 127, 0x0000FF, "red at the left edge"},
        {43, 127, 0xFF00FF, "magenta"},
        {85, 127, 0xFF0000, "blue a third across"},
        {128, 128, 0xFFFF00, "cyan half across"},
        {170, 127, 0x00FF00, "green two thirds across"},
        {213, 128, 0x00FFFF, "yellow"},
        {255, 128, 0x0000FF, "red at the right edge"},
        {0, 64, 0x8080FF, "light red halfway up"},
        {170, 191, 0x008000, "dark green halfway down"},
    };
    for (const auto& c : cases)
        ExpectNear(hue.Point(c.x, c.y), c.colour, c.what);
    // Steps of 15 from 0 reach 255, so the last sample is the right column.
    for (int x = 0; x < 256; x += 15) {
        EXPECT_EQ(hue.Point(x, 0), 0xFFFFFF) << x;
        EXPECT_EQ(hue.Point(x, 255), 0) << x;
    }
    // Coordinates of 256 are one past the field and give -1.
    EXPECT_EQ(hue.Point(256, 0), -1);
    EXPECT_EQ(hue.Point(0, 256), -1);
}

TEST_F(OptionsDialog, PointerOverTheFieldPreviewsItsColour)
{
    frmOptions& dialog = Open();
    // Turning to the colour tab and processing events lays out and shows the field, so the real
    // mouse event below reaches it.
    dialog.SSTab1->setCurrentIndex(1);
    QApplication::processEvents();

    QTest::mouseMove(dialog.picHue, QPoint(85, 127));
    ExpectNear(static_cast<int32_t>(dialog.picColor->BackColor()), kBlue, "preview");

    // The handler truncates fractional coordinates: 170.4 and 127.6 land on pixel (170, 127), not
    // (170, 128).
    dialog.picHue_MouseMove(0, 0, 170.4f, 127.6f);
    EXPECT_EQ(dialog.picColor->BackColor(), static_cast<uint32_t>(dialog.picHue->Point(170, 127)));
    // Moving previews only; the guide line keeps its default colour.
    EXPECT_EQ(dialog.ToolColors[0], 10046272);
}

TEST_F(OptionsDialog, ReleaseOverTheFieldSetsTheChosenToolsColourOnly)
{
    const std::array<int32_t, 6> before = {44, 33, 22, 11, 55, 66};
    for (int tool = 0; tool < 6; ++tool) {
        frmOptions& dialog = Open(kCustomSettings);
        // Tool 0 to 5 each get blue in turn from the same point, while the other five colours stay
        // as loaded.
        ChooseColour(dialog, tool, 85, 127);

        std::array<int32_t, 6> expected = before;
        expected[static_cast<std::size_t>(tool)] = static_cast<int32_t>(kBlue);
        EXPECT_EQ(dialog.ToolColors, expected) << tool;
        // The expected colour of tool i, as the unsigned value BorderColor returns.
        const auto colour = [&](int i) { return static_cast<uint32_t>(expected[static_cast<std::size_t>(i)]); };
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.shpGLine[i]->BorderColor(), colour(0)) << tool;
            EXPECT_EQ(dialog.shpZoom[i]->BorderColor(), colour(1)) << tool;
            EXPECT_EQ(dialog.shpCitem[i]->BorderColor(), colour(2)) << tool;
            EXPECT_EQ(dialog.shpRitem[i]->BorderColor(), colour(3)) << tool;
            EXPECT_EQ(dialog.shpSItem[i]->BorderColor(), colour(4)) << tool;
            // The direction line of an under-scale item shows the scaled colour.
            EXPECT_EQ(dialog.shpSDir[i]->BorderColor(), colour(5)) << tool;
            EXPECT_EQ(dialog.shpBItem[i]->BorderColor(), colour(5)) << tool;
            EXPECT_EQ(dialog.shpBDir[i]->BorderColor(), colour(5)) << tool;
        }
        // Nothing is stored before Apply or OK.
        EXPECT_EQ(Settings(), kCustomSettings);
        EXPECT_EQ(gGridSpace, 0.25);
        Forms::DestroyAll();
        ResetEditorState();
    }
}

// A real event on the field sets the colour too, and a right-button click counts.
TEST_F(OptionsDialog, ARealPressAndReleaseOnTheFieldSetsTheColour)
{
    frmOptions& dialog = Open();
    dialog.SSTab1->setCurrentIndex(1);
    dialog.optTool[3]->click();
    QApplication::processEvents();

    QTest::mouseClick(dialog.picHue, Qt::RightButton, Qt::NoModifier, QPoint(170, 127));

    ExpectNear(dialog.ToolColors[3], 0x00FF00, "review item");
    EXPECT_EQ(dialog.shpRitem[0]->BorderColor(), static_cast<uint32_t>(dialog.ToolColors[3]));
}

TEST_F(OptionsDialog, PositionsOffTheFieldAreIgnored)
{
    frmOptions& dialog = Open(kCustomSettings);
    // A marker colour shows whether a move off the field touched the preview.
    dialog.picColor->BackColor(0x123456);
    dialog.optTool[2]->click();
    const struct {
        float x, y;
    } outside[] = {{-1, 10}, {256, 0}, {10, 256}, {-0.5f, -0.5f}, {1e9f, 1e9f}, {-1e9f, 5}};
    for (const auto& at : outside) {
        dialog.picHue_MouseMove(1, 0, at.x, at.y);
        dialog.picHue_MouseUp(1, 0, at.x, at.y);
        EXPECT_EQ(dialog.picColor->BackColor(), 0x123456u) << at.x << ", " << at.y;
        EXPECT_EQ(dialog.ToolColors[2], 22) << at.x << ", " << at.y;
    }
}

TEST_F(OptionsDialog, GridColourComesFromTheColourDialog)
{
    frmOptions& dialog = Open(kCustomSettings);
    dialog.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();

    // The recording dialogs answer in turn: first 0x123456, then no colour, which stands for
    // Cancel.
    dialogs.colors = {0x123456, std::nullopt};
    QTest::mouseClick(dialog.picGridColo, Qt::LeftButton);
    EXPECT_EQ(dialogs.colorRequests, 1);
    EXPECT_EQ(dialog.picGridColo->BackColor(), 0x123456u);

    // A cancelled dialog keeps the swatch.
    dialog.picGridColo_Click();
    EXPECT_EQ(dialogs.colorRequests, 2);
    EXPECT_EQ(dialog.picGridColo->BackColor(), 0x123456u);
    // The swatch changes at once, but the grid colour used by the editor waits for OK or Apply.
    EXPECT_EQ(gGridColor, 65280);

    dialog.cmdOK->click();
    EXPECT_EQ(gGridColor, 0x123456);
    // Colours are stored in decimal; 0x123456 is 1193046.
    EXPECT_EQ(Stored("GeneralSettings", "GridColor"), "1193046");
}

TEST_F(OptionsDialog, DefaultsAskFirst)
{
    frmOptions& dialog = Open(kCustomSettings);

    // The first answer is No, so the tool colours must stay as loaded.
    dialogs.answers = {vbNo};
    dialog.cmdResetDefColo->click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Are you sure you want to restore the default colors?");
    EXPECT_EQ(dialogs.boxes[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(dialogs.boxes[0].title, "Restore Default");
    EXPECT_EQ(dialog.ToolColors, (std::array<int32_t, 6> {44, 33, 22, 11, 55, 66}));

    dialogs.answers = {vbYes};
    dialog.cmdResetDefColo->click();
    // Yes restores the defaults for the six tool colours and their previews in the same press.
    EXPECT_EQ(dialog.ToolColors, (std::array<int32_t, 6> {10046272, 10046272, 16744576, 33023, 8421631, 8454016}));
    EXPECT_EQ(dialog.shpGLine[1]->BorderColor(), 10046272u);
    EXPECT_EQ(dialog.shpRitem[2]->BorderColor(), 33023u);
    EXPECT_EQ(dialog.shpSItem[0]->BorderColor(), 8421631u);
    EXPECT_EQ(dialog.shpSDir[0]->BorderColor(), 8454016u);
    // The grid colour is no tool colour.
    EXPECT_EQ(dialog.picGridColo->BackColor(), 65280u);
}

TEST_F(OptionsDialog, DefaultsThenCancelChangeNothing)
{
    frmOptions& dialog = Open(kCustomSettings);
    const auto marks = MapMarkColours();
    dialogs.answers = {vbYes};
    dialog.cmdResetDefColo->click();

    // Cancel discards the restored defaults, because nothing was applied.
    dialog.cmdCancel->click();

    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Settings(), kCustomSettings);
    EXPECT_EQ(gDirGuideLineColor, 44);
    EXPECT_EQ(gScaledItemColor, 66);
    EXPECT_EQ(MapMarkColours(), marks);
    // The reopened dialog reads the stored colours again, not the defaults it showed last time.
    EXPECT_EQ(Reopen().ToolColors, (std::array<int32_t, 6> {44, 33, 22, 11, 55, 66}));
}

TEST_F(OptionsDialog, ApplyRecoloursTheMapMarksAtOnceAndKeepsTheDialogOpen)
{
    frmOptions& dialog = Open(kCustomSettings);
    EXPECT_EQ(MapMarkColours(), (std::vector<uint32_t> {11, 22, 33, 44}));
    dialogs.answers = {vbYes};
    dialog.cmdResetDefColo->click();
    ChooseColour(dialog, 3, 85, 127);

    dialog.cmdApply->click();

    EXPECT_TRUE(dialog.isVisible());
    // Marks in look, hot, zoom box, guide line order: review is now blue, and the other three are
    // the restored Selected, ZoomBox and DirGuideLine defaults.
    EXPECT_EQ(MapMarkColours(), (std::vector<uint32_t> {kBlue, 16744576, 10046272, 10046272}));
    EXPECT_EQ(gReviewColor, static_cast<int32_t>(kBlue));
    EXPECT_EQ(gUnscaledItemColor, 8421631);
    // 16711680 is kBlue written in decimal.
    EXPECT_EQ(Stored("ToolColor", "Review"), "16711680");

    // What Apply stored stays when the dialog is then cancelled.
    dialog.cmdCancel->click();
    EXPECT_EQ(gReviewColor, static_cast<int32_t>(kBlue));
    EXPECT_EQ(MapMarkColours()[0], kBlue);
}

TEST_F(OptionsDialog, EscapeAndTheCloseBoxStoreNothing)
{
    for (const bool escape : {true, false}) {
        frmOptions& dialog = Open(kCustomSettings);
        dialog.chkGridSnap->click();
        dialog.txtGridSpaceing->setText("9");
        // The spacing box's tab is shown, and events are processed, so the Escape key reaches a
        // visible widget.
        dialog.SSTab1->setCurrentIndex(2);
        QApplication::processEvents();

        // Both ways unload the dialog without storing or applying the snap and spacing changes.
        if (escape)
            QTest::keyClick(dialog.txtGridSpaceing, Qt::Key_Escape);
        else
            dialog.close();

        EXPECT_FALSE(dialog.IsLoaded()) << escape;
        EXPECT_FALSE(dialog.isVisible()) << escape;
        EXPECT_EQ(Settings(), kCustomSettings) << escape;
        EXPECT_EQ(gGridSnap, 1);
        EXPECT_EQ(gGridSpace, 0.25);
        Forms::DestroyAll();
        ResetEditorState();
    }
}

TEST_F(OptionsDialog, EachOpeningStartsAgainFromTheSettings)
{
    frmOptions& dialog = Open("[GeneralSettings]\r\nIconSize=Huge\r\n");
    // Large is clicked on a file holding "Huge", together with changes to every other control that
    // can differ on opening.
    dialog.optIconSize[2]->click();
    dialog.optTool[4]->click();
    dialog.txtGridSpaceing->setText("12");
    dialog.picColor->BackColor(0x123456);
    dialog.SSTab1->setCurrentIndex(2);
    dialog.cmdCancel->click();

    frmOptions& again = Reopen();
    EXPECT_EQ(&again, &dialog);
    // After Cancel the reopened dialog drops every change: no icon click, medium icons since
    // "Huge" matches no option, the first tool, the default spacing 1 because the file has no
    // GridSpace, a white preview and the first tab.
    EXPECT_EQ(again.IconSizeChanged, 0);
    EXPECT_TRUE(again.optIconSize[1]->isChecked());
    EXPECT_TRUE(again.optTool[0]->isChecked());
    EXPECT_EQ(again.txtGridSpaceing->text(), "1");
    EXPECT_EQ(again.picColor->BackColor(), 0xFFFFFFu);
    EXPECT_EQ(again.SSTab1->currentIndex(), 0);

    // Referring to the open dialog again leaves it as it is.
    again.txtGridSpaceing->setText("5");
    EXPECT_EQ(Forms::Options().txtGridSpaceing->text(), "5");
}

TEST_F(OptionsDialog, AnUnwritableSettingsFileIsReportedAndTheSettingsStillApply)
{
    frmOptions& dialog = Open();
    // gAppPath now names a plain file, so no AppInfo.ini can be created beneath it.
    const std::string programFile = program.Write("scrivala", "a program file");
    gAppPath = programFile;
    dialog.chkGridSnap->click();

    dialog.cmdOK->click();

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Options");
    // The message shows the full path it tried, with "/AppInfo.ini" added to gAppPath.
    EXPECT_EQ(dialogs.boxes[0].prompt,
        "The settings could not be written to\r\n" + programFile + "/AppInfo.ini\r\nThey apply until the editor is "
                                                                   "closed.");
    // The dialog still closes, the snap setting still takes effect, and the plain file is left
    // unchanged.
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(gGridSnap, 1);
    EXPECT_EQ(test::TempFolder::Read(programFile), "a program file");
}

// Pictures of the three tabs, kept in the build folder for people to look at.
TEST_F(OptionsDialog, Screenshots)
{
    frmOptions& dialog = Open(kCustomSettings);
    // A colour is chosen for the scaled tool so its previews differ from the loaded ones in the
    // pictures.
    ChooseColour(dialog, 5, 200, 100);
    // The variable must be set, and the pictures go to a screenshots folder beside the folder it
    // names.
    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    for (int tab = 0; tab < 3; ++tab) {
        dialog.SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        // grab captures the whole dialog, so the picture has the dialog's size.
        EXPECT_EQ(shot.size(), dialog.size());
        const auto file = folder / ("options-" + std::to_string(tab + 1) + ".png");
        EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
    }
}

} // namespace
} // namespace scrivala
