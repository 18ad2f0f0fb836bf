/*
 * Starts the editor through the fixture's Main() and checks what the start leaves behind: the main
 * window holding the map window as its only MDI subwindow, the designed sizes of its panels, the
 * AppInfo.ini settings file, the shared state read from it, the overlay colours, the tip window,
 * and how closing or File > Exit ends the program. Settings are written into the fixture's program
 * folder before Main() so the start reads them. Tests that start more than once call
 * Forms::DestroyAll() and ResetEditorState() between the starts, so each Main() begins with no
 * forms and fresh globals. Message boxes and end requests are recorded by the fixture and checked
 * afterwards.
 */
#include "mapview/frmTopo.h"
#include "platform/LineControl.h"
#include "platform/PictureBox.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileText.h"
#include "platform/ShapeControl.h"
#include "shell/frmMain.h"
#include "shell/frmTip.h"
#include "shell/modMain.h"
#include "tests/support/ByteOrderMarks.h"
#include "tests/support/EditorFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <filesystem>
#include <regex>
#include <set>

namespace scrivala {
namespace {

using StartUp = test::EditorFixture;

// Searches the top-level widgets for a visible frmTip; false when none exists or every one is
// hidden.
bool TipWindowVisible()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<frmTip*>(window) && window->isVisible())
            return true;
    return false;
}

// The map form's parent cast to an MDI subwindow; null when the map form is not hosted in one.
QMdiSubWindow* MapFrame()
{
    return qobject_cast<QMdiSubWindow*>(Forms::Topo().parentWidget());
}

TEST_F(StartUp, OpensTheMainWindowWithTheMapWindowInside)
{
    Main();

    frmMain& main = Forms::Main();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.windowTitle(), "Scrivala (Alpha - Build 1118)");
    frmTopo& topo = Forms::Topo();
    EXPECT_TRUE(topo.isVisible());
    EXPECT_EQ(topo.windowTitle(), "Map - View All");
    ASSERT_NE(MapFrame(), nullptr);
    // The client area must hold exactly one subwindow, and it must be the map's frame.
    EXPECT_EQ(main.mdiClient->subWindowList(), QList<QMdiSubWindow*> {MapFrame()});
    EXPECT_TRUE(MapFrame()->isVisible());
}

TEST_F(StartUp, MainWindowHasItsDesignLayout)
{
    Main();
    frmMain& main = Forms::Main();

    EXPECT_EQ(main.tbrMain->height(), 30);
    EXPECT_EQ(main.PicTools->width(), 150);
    EXPECT_EQ(main.picDocProp->width(), 219);
    EXPECT_EQ(main.StatusBar1->height(), 17);
    EXPECT_EQ(main.width(), 794);
    // The menu bar's height is taken off, so only the area below it is compared with 553.
    EXPECT_EQ(main.height() - main.menuBar()->height(), 553);
    // The tool panel lies left of the client area, the property panel right of it,
    // both under the toolbar and above the status bar.
    EXPECT_LT(main.PicTools->mapTo(&main, QPoint(0, 0)).x(), main.mdiClient->mapTo(&main, QPoint(0, 0)).x());
    EXPECT_GT(main.picDocProp->mapTo(&main, QPoint(0, 0)).x(), main.mdiClient->mapTo(&main, QPoint(0, 0)).x());
    // The tool panel's top may not rise above the toolbar's bottom edge.
    EXPECT_GE(main.PicTools->mapTo(&main, QPoint(0, 0)).y(), main.tbrMain->geometry().bottom());
    EXPECT_EQ(main.mnuFile->title(), "File");
    EXPECT_EQ(main.mnuExit->text(), "Exit");
    EXPECT_FALSE(main.mnuSCIShow->isChecked());
}

TEST_F(StartUp, FirstStartLeavesOnlyTheProgramId)
{
    Main();

    // The file is read back from disk and parsed, so the test sees what was written rather than
    // the globals.
    const ProfileText file(test::TempFolder::Read(program.File("AppInfo.ini")));
    EXPECT_EQ(file.SectionNames(), std::vector<std::string> {"User Info"});
    EXPECT_EQ(file.KeyNames("User Info"), std::vector<std::string> {"AppID"});
    // The generated id must be exactly six capital letters, and the same value must be the one
    // stored.
    EXPECT_TRUE(std::regex_match(gAppID, std::regex("[A-Z]{6}"))) << gAppID;
    EXPECT_EQ(file.Value("User Info", "AppID"), gAppID);
}

TEST_F(StartUp, TwoStartsKeepTheProgramId)
{
    Main();
    const std::string id = gAppID;
    // With the forms torn down and the globals reset, the second Main() can get the id only from
    // the file the first start wrote.
    Forms::DestroyAll();
    ResetEditorState();

    Main();
    EXPECT_EQ(gAppID, id);
}

// As many text editors save it: the settings of the first section are found, and
// the name and address typed later join them.
TEST_F(StartUp, SettingsFileWithAByteOrderMarkKeepsItsFirstSection)
{
    // The text begins with a byte-order mark and uses CRLF line ends; "GridSnap= 1" has a space
    // after the equals sign and must still read as 1.
    const std::string saved = test::kBom + "[User Info]\r\nAppID=QWERTY\r\nName=Ada\r\n[GeneralSettings]\r\nGridSnap= 1\r\n";
    program.Write("AppInfo.ini", saved);
    Main();
    EXPECT_EQ(gAppID, "QWERTY");
    EXPECT_EQ(gUserName, "Ada");
    EXPECT_EQ(gGridSnap, 1);
    // Starting must leave the file byte for byte as it was, mark included.
    EXPECT_EQ(test::TempFolder::Read(program.File("AppInfo.ini")), saved);

    // The new key must land after the last key of the first section and keep the mark in front, as
    // the expected text shows.
    ProfileFile(program.File("AppInfo.ini")).WriteString("User Info", "EMail", "ada@example.org");
    EXPECT_EQ(test::TempFolder::Read(program.File("AppInfo.ini")),
        test::kBom + "[User Info]\r\nAppID=QWERTY\r\nName=Ada\r\nEMail=ada@example.org\r\n[GeneralSettings]\r\nGridSnap= 1\r\n");
}

TEST_F(StartUp, SharedStateStartsTheSameWhateverTheSettingsHold)
{
    program.Write("AppInfo.ini",
        "[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\nGridSnap= 1\r\nGridSpace= 5\r\nIconSize=Small\r\n");
    Main();

    // Count, selection, place type and zoom step start at fixed values whatever the file says,
    // while the id, grid and icon settings come from it.
    EXPECT_EQ(gObjCount, 0);
    EXPECT_EQ(gSelectedObject, 0);
    EXPECT_EQ(gPlaceType, 0);
    EXPECT_EQ(gZoomStep, 64);
    EXPECT_EQ(gAppPath, program.Path().string());
    EXPECT_EQ(gVersionText, "Scrivala Alpha - Build 1118");
    EXPECT_EQ(gAppID, "QWERTY");
    EXPECT_EQ(gGridSnap, 1);
    EXPECT_EQ(gGridSpace, 5.0);
    EXPECT_EQ(gIconSize, "Small");
}

TEST_F(StartUp, OverlayMarksShowTheColoursOfTheSettings)
{
    // Each case gives the text of a ToolColor section, or nullptr for none, and the four border
    // colours the overlay marks must then have; the second case expects the colours used when the
    // keys are missing.
    const struct {
        const char* colours; // the ToolColor section, nullptr for none
        uint32_t review, selected, zoomBox, guide;
    } cases[] = {
        {"Review= 11\r\nSelected= 22\r\nZoomBox= 33\r\nDirGuideLine= 44\r\n", 11, 22, 33, 44},
        {nullptr, 33023, 16744576, 10046272, 10046272},
    };
    for (const auto& c : cases) {
        std::string settings = "[User Info]\r\nAppID=QWERTY\r\n";
        if (c.colours)
            settings += std::string("[ToolColor]\r\n") + c.colours;
        program.Write("AppInfo.ini", settings);
        Main();

        frmTopo& topo = Forms::Topo();
        EXPECT_EQ(topo.shpLook->BorderColor(), c.review);
        EXPECT_EQ(topo.shpHot->BorderColor(), c.selected);
        EXPECT_EQ(topo.shpZoomBox->BorderColor(), c.zoomBox);
        EXPECT_EQ(topo.lineDirGuide->BorderColor(), c.guide);
        // Each case begins anew: forms are destroyed and state is reset, so the next Main() reads
        // the next settings.
        Forms::DestroyAll();
        ResetEditorState();
    }
}

// As root no folder is read-only, so the program folder here is a path under a
// plain file, which no one can write.
TEST_F(StartUp, UnwritableProgramFolderStillStarts)
{
    const std::string programFile = program.Write("scrivala", "a program file");
    SetProgramFolder(programFile);

    Main();

    EXPECT_TRUE(Forms::Main().isVisible());
    EXPECT_TRUE(Forms::Topo().isVisible());
    // The id is still generated even though nothing can be written under the program folder.
    EXPECT_TRUE(std::regex_match(gAppID, std::regex("[A-Z]{6}"))) << gAppID;
    // The plain file keeps its content, so the start did not write over it.
    EXPECT_EQ(test::TempFolder::Read(programFile), "a program file");
}

TEST_F(StartUp, TipsTurnedOffKeepTheTipWindowClosed)
{
    // The setting is made before Main() so the start reads it.
    ShowTipsAtStartup(false);
    Main();

    EXPECT_FALSE(TipWindowVisible());
    EXPECT_TRUE(Forms::Main().isVisible());
    EXPECT_TRUE(Forms::Topo().isVisible());
}

TEST_F(StartUp, TipsTurnedOnShowTheTipWindow)
{
    ShowTipsAtStartup(true);
    Main();

    EXPECT_TRUE(TipWindowVisible());
    EXPECT_EQ(Forms::Tip().windowTitle(), "Tip of the Day");
}

TEST_F(StartUp, ClosingTheMainWindowEndsTheProgramWithoutWriting)
{
    ShowTipsAtStartup(true);
    Main();
    // Both the write time and the content are kept, so the test can tell the file was not touched
    // at all rather than rewritten with the same bytes.
    const auto before = std::filesystem::last_write_time(program.File("AppInfo.ini"));
    const std::string settings = test::TempFolder::Read(program.File("AppInfo.ini"));

    Forms::Main().close();

    // Exactly one end request is recorded and no message box is shown.
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(test::TempFolder::Read(program.File("AppInfo.ini")), settings);
    EXPECT_EQ(std::filesystem::last_write_time(program.File("AppInfo.ini")), before);
}

TEST_F(StartUp, FileExitEndsTheProgram)
{
    Main();

    Forms::Main().mnuExit->trigger();

    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A picture of the started editor, kept in the build folder for people to look at.
TEST_F(StartUp, ScreenshotShowsTheMapWindowInsideTheMainWindow)
{
    Main();
    frmMain& main = Forms::Main();
    frmTopo& topo = Forms::Topo();
    // Pending events run first, so the windows have been laid out and painted before the grab.
    QApplication::processEvents();

    const QImage shot = main.grab().toImage();
    ASSERT_EQ(shot.size(), main.size());

    // Every third pixel in each direction is sampled; fewer than four distinct colours means
    // almost nothing was drawn.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GE(colours.size(), 4u) << "the screenshot is blank";

    // The map frame's rectangle in main-window coordinates, compared below with the client area's
    // rectangle.
    const QRect frame(MapFrame()->mapTo(&main, QPoint(0, 0)), MapFrame()->size());
    const QRect client(main.mdiClient->mapTo(&main, QPoint(0, 0)), main.mdiClient->size());
    EXPECT_EQ(frame.topLeft(), client.topLeft()) << "the map window starts at the corner of the client area";

    // The empty map box shows white, the client area around the map window does not.
    const QPoint mapCentre = topo.picMap->mapTo(&main, topo.picMap->rect().center());
    EXPECT_EQ(QColor(shot.pixel(mapCentre)), QColor(Qt::white));
    // A point 20 pixels right of the frame's left edge and 20 below its bottom; it is asserted to
    // lie in the client area, so its colour is the client background.
    const QPoint beside(frame.left() + 20, frame.bottom() + 20);
    ASSERT_TRUE(client.contains(beside));
    EXPECT_NE(QColor(shot.pixel(beside)), QColor(Qt::white));

    // The picture is saved only when SCRIVALA_BIN_DIR is set, into a screenshots folder beside
    // that folder.
    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    if (binDir) {
        const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(shot.save(QString::fromStdString((folder / "startup.png").string())));
    }
}

} // namespace
} // namespace scrivala
