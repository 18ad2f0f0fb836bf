/*
 * Drives the main window's commands through the map-window fixture. It covers the main toolbar's
 * twelve places and their pictures, loading a height-map bitmap and a scene file through the
 * recorded file dialog, Build Script into the output window, Delete Object, Reset Objects, Update
 * Object from the property grid, Render Grid, zoom, refresh and the side-window toggles. The
 * MainCommands helpers act as a user would: they click toolbar buttons, show an object in the grid
 * and type into a row's value box. File choices and message-box answers are queued in `dialogs`
 * before each command, and the boxes a command shows are read back from there. Objects live in the
 * shared gObjects slots counted by gObjCount.
 */
#include "mapview/frmCurrentItem.h"
#include "mapview/frmMiniMap.h"
#include "platform/ProfileText.h"
#include "platform/QtText8.h"
#include "platform/ShapeControl.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/TopToolArt.h"
#include "shell/frmOutput.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/shell/HeightMapFile.h"
#include "tests/support/ByteOrderMarks.h"
#include "tests/support/EncoderMaps.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scrivala {
namespace {

// The helpers reach the forms through Forms, so they work on whichever main window the fixture
// started.
class MainCommands : public test::MapWindowFixture {
protected:
    static frmMain& MainWindow() { return Forms::Main(); }

    // A click on the main toolbar's button at place `index`.
    static void ClickTopButton(int16_t index)
    {
        // tbrMainButton takes a 1-based place; the toolbar test shows it gives null for 0 and 13.
        QAction* action = MainWindow().tbrMainButton(index);
        ASSERT_NE(action, nullptr);
        // A gap has no widget, so clicking place 3, 5, 8 or 11 stops at this assertion.
        QWidget* button = MainWindow().tbrMain->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Shows object `index` in the property grid, as a selection on the map does.
    static void ShowInGrid(int16_t index) { ShowCreateObjectProps(MainWindow().PropMain->Object(), index); }

    // Finds a row's value box by its object name, which is numbered by row.
    static QLineEdit* GridValueBox(int row)
    {
        return MainWindow().PropMain->ControlWindow()->findChild<QLineEdit*>(QStringLiteral("txtPropValue_%1").arg(row));
    }

    // The value box of the grid row with that name.
    static QLineEdit* GridValueBox(const std::string& name)
    {
        // Scans the grid's 30 rows for the first whose name box shows `name`; gives null when none
        // does, and callers assert against that.
        for (int row = 0; row < 30; ++row) {
            if (GridName(row) == name)
                return GridValueBox(row);
        }
        return nullptr;
    }

    // The user replaces the value of a grid row by typing; an empty text deletes it.
    static void TypeInGrid(const std::string& row, const std::string& text)
    {
        QLineEdit* box = GridValueBox(row);
        ASSERT_NE(box, nullptr) << row;
        // Selecting all first makes the typed text replace the old value, and a single Backspace
        // on the full selection empties the box.
        box->selectAll();
        if (text.empty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString::fromLatin1(text));
        // The box must hold exactly the text, so a later failure points at Update Object rather
        // than the typing.
        ASSERT_EQ(box->text().toStdString(), text);
    }

    // The warning of Update Object, naming the rows in the order given.
    static std::string KeptRowsWarning(const std::vector<std::string>& rows)
    {
        // The fixed sentence is followed by each row name, each one after a CRLF, in the order
        // given.
        std::string prompt = "These properties could not take the values typed and keep the ones they had:";
        for (const std::string& row : rows)
            prompt += "\r\n" + row;
        return prompt;
    }

    // A scene of objects of the given types at x = 10, 20, 30 ... metres.
    static void MakeScene(const std::vector<int16_t>& types)
    {
        // Each type takes the next slot, and its x is ten times its slot number: MakeScene({31,
        // 60}) on an empty scene puts slots 1 and 2 at 10 and 20; on a filled scene the positions
        // continue from the count.
        for (const int16_t type : types) {
            ++gObjCount;
            gObjects(gObjCount).TypeNum(type);
            gObjects(gObjCount).PosX(10.0 * gObjCount);
        }
    }

    // Puts the bytes into this editor's exchange file, behind the grid's back.
    static void WriteExchange(const std::string& bytes)
    {
        // The file must have a name; with an empty one the stream would not open and the test
        // would prove nothing.
        ASSERT_FALSE(PropMainFile().empty());
        // Truncating leaves only the given bytes in the file.
        std::ofstream(PropMainFile(), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string Settings() const { return test::TempFolder::Read(program.File("AppInfo.ini")); }
    // Reads GeneralSettings/LastPath from the settings file on disk; nullopt when the key is
    // absent.
    std::optional<std::string> LastPathKey() const { return ProfileText(Settings()).Value("GeneralSettings", "LastPath"); }

    // Multiplying by 0x010101 puts the same level in red, green and blue: 128 gives 0x808080.
    static uint32_t Grey(uint8_t level) { return level * 0x010101u; }
};

TEST_F(MainCommands, TheMainToolbarHasTwelvePlacesWithTheirPicturesAndTips)
{
    // Each place names its picture in imlTopTools, with 0 for a gap that has no button, and the
    // tool tip its button must show.
    const struct {
        int16_t picture; // 0 for a gap
        const char* tip;
    } places[] = {
        { 1, "Load Map File (BMP)" }, { 2, "Load Scene File (TXT)" }, { 0, "" }, { 3, "Build Script" }, { 0, "" },
        { 4, "Show Current Item" }, { 5, "Show Minimap" }, { 0, "" }, { 6, "Zoom Standard" }, { 7, "Refresh Map" },
        { 0, "" }, { 8, "Reset Objects (Kill All)" },
    };
    frmMain& main = MainWindow();
    ASSERT_EQ(main.tbrMain->actions().size(), 12);
    EXPECT_EQ(main.tbrMainButton(0), nullptr);
    EXPECT_EQ(main.tbrMainButton(13), nullptr);
    EXPECT_EQ(main.tbrMain->iconSize(), QSize(24, 24));
    EXPECT_EQ(main.imlTopTools.Count(), 8);
    // The mask colour is given as 0xRRGGBB.
    EXPECT_EQ(main.imlTopTools.MaskColor(), 0xFF00FFu);

    for (int16_t i = 1; i <= 12; ++i) {
        const auto& place = places[i - 1];
        QAction* action = main.tbrMainButton(i);
        ASSERT_NE(action, nullptr) << i;
        auto* button = qobject_cast<QToolButton*>(main.tbrMain->widgetForAction(action));
        // A gap's action has no tool button, so only the tip and picture of real buttons are
        // compared.
        if (place.picture == 0) {
            EXPECT_EQ(button, nullptr) << "place " << i << " is a gap";
            continue;
        }
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(action->toolTip().toStdString(), place.tip) << i;
        // Both icons are rendered at 24×24 and converted to ARGB, so the pixels are compared and
        // not the icon objects.
        EXPECT_EQ(action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32),
            main.imlTopTools.Icon(place.picture).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32))
            << i;
    }
}

TEST_F(MainCommands, RenderGridAndThePanelButtonsSitWhereDesigned)
{
    frmMain& main = MainWindow();
    QApplication::processEvents();

    EXPECT_EQ(main.Command1->text(), "Render Grid");
    EXPECT_EQ(main.Command1->parentWidget(), main.tbrMain);
    // Render Grid is a child of the toolbar at a fixed place, and the last toolbar button must end
    // to its left.
    EXPECT_EQ(main.Command1->geometry(), QRect(336, 8, 97, 17));
    const QWidget* last = main.tbrMain->widgetForAction(main.tbrMainButton(12));
    EXPECT_LT(last->geometry().right(), main.Command1->x()) << "the buttons end before Render Grid";

    EXPECT_EQ(main.cmdKillObj->text(), "Delete Object");
    EXPECT_EQ(main.cmdKillObj->parentWidget(), main.picDocProp);
    EXPECT_EQ(main.cmdKillObj->geometry(), QRect(8, 440, 89, 25));
    EXPECT_EQ(main.cmdUpdate->text(), "Update Object");
    EXPECT_EQ(main.cmdUpdate->geometry(), QRect(128, 440, 89, 25));
}

TEST_F(MainCommands, LoadMapPutsThePictureIntoTheMapAndTheMiniMapAndRemembersItsFolder)
{
    std::filesystem::create_directory(current.Path() / "maps");
    const std::string file = (current.Path() / "maps" / "valley.BMP").string();
    // WriteHeightMap writes the bitmap and returns the levels the map cells are expected to show.
    const PixelMap levels = test::WriteHeightMap(file);
    // A known start folder, so the dialog's initial directory can be checked.
    gLastPath = "/somewhere/";
    dialogs.files.push_back(file);

    ClickTopButton(1);

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    // An open dialog, not a save dialog, with the bitmap filter and the remembered folder.
    EXPECT_FALSE(dialogs.fileRequests[0].save);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Maps(*.BMP)|*.BMP");
    EXPECT_EQ(dialogs.fileRequests[0].initDir, "/somewhere/");
    frmTopo& topo = Topo();
    const PictureBox& mini = *Forms::MiniMap().picMiniMap;
    ASSERT_EQ(topo.picTopo->Picture().size(), QSize(161, 161));
    ASSERT_EQ(mini.Picture().size(), QSize(161, 161));
    // Corners and the centre of the 161×161 map are sampled in the map, the minimap and TopoColors
    // alike.
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 80, 80 }, { 160, 3 }, { 17, 160 } }) {
        EXPECT_EQ(static_cast<uint32_t>(topo.picTopo->Point(x, y)), Grey(levels.Pixel(x, y))) << x << "," << y;
        EXPECT_EQ(static_cast<uint32_t>(mini.Point(x, y)), Grey(levels.Pixel(x, y))) << x << "," << y;
        EXPECT_EQ(topo.TopoColors[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)], topo.picTopo->Point(x, y));
    }
    // The folder is remembered with a trailing slash, both in gLastPath and in the settings file.
    const std::string folder = (current.Path() / "maps").string() + "/";
    EXPECT_EQ(gLastPath, folder);
    EXPECT_EQ(LastPathKey(), folder);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A map cut short (an interrupted copy) is refused like any file that is no
// bitmap, instead of showing whatever the memory held where its rows are missing.
TEST_F(MainCommands, AFileThatIsNoWholeBitmapIsReportedAndTheMapStays)
{
    // A good map is loaded first, so there is a picture, colour table and folder that the failed
    // loads must keep.
    const std::string map = current.File("valley.bmp");
    test::WriteHeightMap(map);
    dialogs.files.push_back(map);
    MainWindow().mnuLoadMapBMP_Click();
    const QImage before = Topo().picTopo->Picture();
    const TopoColorTable colours = Topo().TopoColors;
    const std::string lastPath = gLastPath;

    test::WriteHeightMap(current.File("hills.bmp"), 9.0);
    const std::string other = test::TempFolder::Read(current.File("hills.bmp"));
    // The size is asserted so the cut lengths below are cut from a file of known length.
    ASSERT_EQ(other.size(), 27482u);
    // A PNG saved under a .bmp name.
    QImage png(161, 161, QImage::Format_RGB32);
    png.fill(Qt::darkGreen);
    ASSERT_TRUE(png.save(QString::fromStdString(current.File("green.bmp")), "PNG"));
    // Text, a missing file, three copies of the good bitmap cut short at different lengths, and
    // the PNG.
    const std::string files[] = {
        current.Write("notes.bmp", "CreateObject pos=1;1 type=Mine\r\n"),
        current.File("missing.bmp"),
        current.Write("first-5000.bmp", other.substr(0, 5000)),
        current.Write("one-short.bmp", other.substr(0, other.size() - 1)),
        current.Write("header.bmp", other.substr(0, 1078)),
        // Maps are bitmaps; a picture of another kind is not taken for one.
        current.File("green.bmp"),
    };
    for (const std::string& file : files) {
        // Boxes are cleared for each file, so exactly one message is counted per attempt.
        dialogs.boxes.clear();
        dialogs.files.push_back(file);
        MainWindow().mnuLoadMapBMP_Click();

        ASSERT_EQ(dialogs.boxes.size(), 1u) << file;
        EXPECT_EQ(dialogs.boxes[0].title, "Load Map");
        EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly + vbExclamation);
        EXPECT_EQ(dialogs.boxes[0].prompt,
            "The file \"" + file + "\" could not be loaded as a picture; the map stays as it was.");
        // The map, the minimap, TopoColors and gLastPath must all be as they were after the good
        // load.
        EXPECT_EQ(Topo().picTopo->Picture(), before) << file;
        EXPECT_EQ(Forms::MiniMap().picMiniMap->Picture(), before) << file;
        EXPECT_EQ(Topo().TopoColors, colours) << file;
        EXPECT_EQ(gLastPath, lastPath);
    }
}

// Maps as ImageMagick saves them load with every cell as saved; a copy of one cut
// short is refused like any other, and the map stays.
TEST_F(MainCommands, MapsThatImageMagickWritesLoadAndTheirCutCopiesAreRefused)
{
    // Each encoder map is written into the current folder, and its reference PNG is read through
    // Qt to give the expected cells.
    for (const test::EncoderMap& map : test::kEncoderMaps) {
        const std::string file = current.Write(map.bmp, test::EncoderMapBytes(map.bmp));
        const QImage saved(QString::fromStdString(test::EncoderMapPath(map.png)));
        ASSERT_FALSE(saved.isNull()) << map.png;
        dialogs.boxes.clear();
        dialogs.files.push_back(file);
        MainWindow().mnuLoadMapBMP_Click();

        EXPECT_TRUE(dialogs.boxes.empty()) << map.bmp;
        const PictureBox& topo = *Topo().picTopo;
        const PictureBox& mini = *Forms::MiniMap().picMiniMap;
        ASSERT_EQ(topo.Picture().size(), saved.size()) << map.bmp;
        ASSERT_EQ(mini.Picture().size(), saved.size()) << map.bmp;
        for (int y = 0; y < saved.height(); ++y) {
            for (int x = 0; x < saved.width(); ++x) {
                // The expected cell is Qt's grey of the reference pixel in all three channels;
                // ASSERT stops at the first wrong cell instead of reporting every one.
                const uint32_t grey = Grey(static_cast<uint8_t>(qGray(saved.pixel(x, y))));
                ASSERT_EQ(static_cast<uint32_t>(topo.Point(x, y)), grey) << map.bmp << " at " << x << "," << y;
                ASSERT_EQ(static_cast<uint32_t>(mini.Point(x, y)), grey) << map.bmp << " at " << x << "," << y;
            }
        }
    }

    const QImage before = Topo().picTopo->Picture();
    const std::string bytes = test::EncoderMapBytes(test::kEncoderMaps[0].bmp);
    // The offset where the closing bytes after the pixel data begin.
    const std::size_t lastPixelEnd = bytes.size() - test::kEncoderMapClosingBytes;
    // The first 5000 bytes, copies one and two bytes short of the pixel data's end, and the first
    // 1146 bytes; each must be refused.
    const std::string cuts[] = {
        current.Write("first-5000.bmp", bytes.substr(0, 5000)),
        current.Write("last-pixel-short.bmp", bytes.substr(0, lastPixelEnd - 1)),
        current.Write("last-run-short.bmp", bytes.substr(0, lastPixelEnd - 2)),
        current.Write("header.bmp", bytes.substr(0, 1146)),
    };
    for (const std::string& file : cuts) {
        dialogs.boxes.clear();
        dialogs.files.push_back(file);
        MainWindow().mnuLoadMapBMP_Click();

        ASSERT_EQ(dialogs.boxes.size(), 1u) << file;
        EXPECT_EQ(dialogs.boxes[0].prompt,
            "The file \"" + file + "\" could not be loaded as a picture; the map stays as it was.");
        EXPECT_EQ(Topo().picTopo->Picture(), before) << file;
        EXPECT_EQ(Forms::MiniMap().picMiniMap->Picture(), before) << file;
    }
}

TEST_F(MainCommands, ACancelledDialogChangesNothingAlsoAfterAnEarlierChoice)
{
    const std::string map = current.File("valley.bmp");
    test::WriteHeightMap(map);
    dialogs.files.push_back(map);
    MainWindow().mnuLoadMapBMP_Click();
    // Two objects in the scene, so a load that went ahead would change the count.
    MakeScene({ 31, 60 });
    const QImage picture = Topo().picTopo->Picture();

    // nullopt stands for a cancelled dialog and an empty string for an empty choice; neither may
    // change anything.
    dialogs.files.push_back(std::nullopt);
    dialogs.files.push_back(std::string());
    ClickTopButton(2);
    ClickTopButton(2);
    dialogs.files.push_back(std::nullopt);
    ClickTopButton(1);

    // Four requests: the earlier map load plus the three cancelled ones.
    EXPECT_EQ(dialogs.fileRequests.size(), 4u);
    EXPECT_EQ(dialogs.fileRequests[1].filter, "Scene(*.TXT)|*.TXT");
    // The scene dialog starts in the folder of the earlier map load.
    EXPECT_EQ(dialogs.fileRequests[1].initDir, current.Path().string() + "/");
    EXPECT_EQ(gObjCount, 2);
    EXPECT_EQ(Topo().picTopo->Picture(), picture);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The file opened is the one the dialog named: a name holding U+F7E9 is the
// UTF-8 of that character, not the byte E9 of the 8-bit text pair.
TEST_F(MainCommands, LoadMapAndLoadSceneFileOpenTheFileTheDialogNamed)
{
    const std::filesystem::path folder = current.Path() / "maps\xEF\x9F\xA9";
    std::filesystem::create_directory(folder);
    const QString shownFolder = QString::fromStdString(current.Path().string()) + QStringLiteral("/maps\uF7E9");
    const PixelMap levels = test::WriteHeightMap((folder / "valley\xEF\x9F\xA9.BMP").string());
    // A second map and a second scene whose names hold the single byte E9, with different
    // contents, so opening the wrong file shows.
    test::WriteHeightMap((folder / "valley\xE9.BMP").string(), 9.0);
    current.Write("maps\xEF\x9F\xA9/mission\xEF\x9F\xA9.txt", "CreateObject pos=1;2 type=Derrick\r\n");
    current.Write("maps\xEF\x9F\xA9/mission\xE9.txt", "CreateObject pos=3;4 type=Mine\r\n");

    // The dialog answers with a QString; the command must turn it back into the UTF-8 bytes of the
    // name.
    dialogs.files.push_back(shownFolder + QStringLiteral("/valley\uF7E9.BMP"));
    MainWindow().mnuLoadMapBMP_Click();
    dialogs.files.push_back(shownFolder + QStringLiteral("/mission\uF7E9.txt"));
    MainWindow().mnuLoadScene_Click();

    EXPECT_TRUE(dialogs.boxes.empty());
    const PictureBox& map = *Topo().picTopo;
    ASSERT_EQ(map.Picture().size(), QSize(161, 161));
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 80, 80 }, { 160, 3 }, { 17, 160 } })
        EXPECT_EQ(static_cast<uint32_t>(map.Point(x, y)), Grey(levels.Pixel(x, y))) << x << "," << y;
    // Only the Derrick from the UTF-8 named scene may arrive, not the Mine from the other file.
    ASSERT_EQ(gObjCount, 1);
    EXPECT_EQ(gObjects(1).TypeName(), "Derrick");
    // The next dialog starts in the folder, named by its bytes.
    EXPECT_EQ(gLastPath, folder.string() + "/");
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].initDir, folder.string() + "/");
}

TEST_F(MainCommands, LoadSceneFileAppendsTheObjectLinesSelectsTheLastAndDraws)
{
    MakeScene({ 31 });
    // The title line is no object, and the lower-case line and the one with a leading space are
    // not loaded; a lone CR ends the Derrick line, and the next two commands, joined by a lone LF,
    // form one line. One existing object plus three new ones gives 4.
    const std::string scene = current.Write("mission.txt",
        "title.text=\"A mission\"\r\n"
        "CreateObject pos=-20;30 dir=0.5 type=Mine\r\n"
        "createobject pos=1;1 type=Mine\r\n"
        " CreateObject pos=2;2 type=Mine\r\n"
        "CreateObject pos=40;-10 type=Derrick\rCreateObject pos=5;5 type=Mine\nCreateObject pos=6;6 type=Portico\r\n");
    dialogs.files.push_back(scene);

    MainWindow().mnuLoadScene_Click();

    EXPECT_EQ(gObjCount, 4);
    EXPECT_EQ(gSelectedObject, 4);
    EXPECT_EQ(gObjects(2).BuildLine(), "CreateObject pos=-20;30 dir=0.5 type=Mine");
    EXPECT_EQ(gObjects(3).TypeName(), "Derrick");
    // A lone line feed stays inside its line, whose last keys win.
    EXPECT_EQ(gObjects(4).BuildLine(), "CreateObject pos=6;6 dir=0 type=Portico run=0");
    EXPECT_EQ(gLastPath, current.Path().string() + "/");
    EXPECT_EQ(LastPathKey(), gLastPath);
    // The new objects are drawn: the Mine 20 m west and 30 m north of the centre.
    const clsMapInfo& view = Topo().MapInfo;
    // The view pixel of the Mine at -20;30; a 7×7 square around it is searched for the item
    // colour.
    const int x = static_cast<int>(std::lround(view.MetresToViewX(-20)));
    const int y = static_cast<int>(std::lround(view.MetresToViewY(30)));
    bool drawn = false;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            drawn = drawn || Map().Point(x + dx, y + dy) == gUnscaledItemColor;
    EXPECT_TRUE(drawn);

    dialogs.files.push_back(scene);
    MainWindow().mnuLoadScene_Click();
    // Loading again appends the same three objects: 4 + 3 = 7.
    EXPECT_EQ(gObjCount, 7) << "loading the same file again doubles its objects";
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainCommands, ASceneFileWithoutObjectLinesSelectsTheLastObjectAndStoresNoFolder)
{
    // Object 1 is selected before the load; afterwards the last object, 2, is selected, yet the
    // remembered folder stays and no LastPath key is written.
    MakeScene({ 31, 32 });
    gSelectedObject = 1;
    gLastPath = "/before/";
    std::filesystem::create_directory(current.Path() / "other");
    dialogs.files.push_back(current.Write("other/empty.txt", "// nothing here\r\n"));

    MainWindow().mnuLoadScene_Click();

    EXPECT_EQ(gObjCount, 2);
    EXPECT_EQ(gSelectedObject, 2);
    EXPECT_EQ(gLastPath, "/before/");
    EXPECT_EQ(ProfileText(Settings()).Value("GeneralSettings", "LastPath"), std::nullopt);
}

TEST_F(MainCommands, ASceneFileThatCannotBeReadIsReportedAndTheSceneStays)
{
    MakeScene({ 31, 32 });
    gSelectedObject = 1;
    // A folder named like a text file, which cannot be read as one any more than the missing file.
    std::filesystem::create_directory(current.Path() / "a folder.txt");
    for (const std::string& file : { current.File("missing.txt"), current.File("a folder.txt") }) {
        dialogs.boxes.clear();
        dialogs.files.push_back(file);

        MainWindow().mnuLoadScene_Click();

        ASSERT_EQ(dialogs.boxes.size(), 1u) << file;
        EXPECT_EQ(dialogs.boxes[0].title, "Load Scene File");
        EXPECT_NE(dialogs.boxes[0].prompt.find(file), std::string::npos);
        EXPECT_EQ(gObjCount, 2);
        EXPECT_EQ(gSelectedObject, 1);
    }
}

TEST_F(MainCommands, ASceneBeyond500ObjectsLoadsWhatFitsAndSaysSoOnce)
{
    MakeScene(std::vector<int16_t>(497, 31));
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "CreateObject pos=" + std::to_string(i) + ";0 type=Mine\r\n";
    dialogs.files.push_back(current.Write("big.txt", text));

    MainWindow().mnuLoadScene_Click();

    EXPECT_EQ(gObjCount, 500);
    EXPECT_EQ(gSelectedObject, 500);
    EXPECT_EQ(gObjects(497).TypeName(), "TitaniumOre");
    EXPECT_EQ(gObjects(500).BuildLine(), "CreateObject pos=2;0 dir=0 type=Mine");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Load Scene File");
    EXPECT_EQ(dialogs.boxes[0].prompt,
        "A scene holds no more than 500 objects. The object lines of the file from line 4 on were not loaded; "
        "the 3 objects before them were added.");
}

TEST_F(MainCommands, BuildScriptAppendsToTheOutputWindowAndShowsIt)
{
    // Build Script on an empty scene still shows the output window, with empty text.
    ClickTopButton(4);
    frmOutput& output = Forms::Output();
    EXPECT_TRUE(output.isVisible());
    EXPECT_EQ(output.Text(), "");

    MakeScene({ 60, 2 });
    // Text already in the window stays, and each build appends every object line once, so two
    // builds give the lines twice.
    output.Text("// my notes\r\n");
    MainWindow().mnuBuild_Click();
    MainWindow().mnuBuild_Click();

    // Type 60 builds as the Mine at x = 10 and type 2 as the Portico at x = 20.
    const std::string lines = "CreateObject pos=10;0 dir=0 type=Mine\r\n"
                              "CreateObject pos=20;0 dir=0 type=Portico run=0\r\n";
    EXPECT_EQ(output.Text(), "// my notes\r\n" + lines + lines);
}

TEST_F(MainCommands, DeleteObjectRemovesTheObjectTheGridShowsOnce)
{
    MakeScene({ 31, 32, 33 });
    ShowInGrid(2);
    // The selection mark is moved away, so the test can see the delete put it back at -10.
    Topo().shpHot->Left(50);

    QTest::mouseClick(MainWindow().cmdKillObj, Qt::LeftButton);

    // Slot 2 goes and the objects behind it move down, leaving types 31 and 33 in slots 1 and 2;
    // the grid then shows no object.
    EXPECT_EQ(gObjCount, 2);
    EXPECT_EQ(gObjects(1).TypeName(), "TitaniumOre");
    EXPECT_EQ(gObjects(2).TypeName(), "Titanium");
    EXPECT_EQ(Topo().shpHot->Left(), -10.0f);
    EXPECT_EQ(ShownIndex(), std::nullopt);
    EXPECT_EQ(GridName(0), "");

    QTest::mouseClick(MainWindow().cmdKillObj, Qt::LeftButton);
    EXPECT_EQ(gObjCount, 2) << "a second press finds no object in the grid";
}

TEST_F(MainCommands, BackspaceOnTheMapDeletesTheObjectTheGridShows)
{
    MakeScene({ 31, 32 });
    ShowInGrid(1);

    // Backspace on the map deletes the shown object 1, and the former second object moves into
    // slot 1.
    QTest::keyClick(&Map(), Qt::Key_Backspace);

    EXPECT_EQ(gObjCount, 1);
    EXPECT_EQ(gObjects(1).TypeName(), "UraniumOre");
}

// What the exchange file says does not make the grid show an object: only the
// editor showing one does.
TEST_F(MainCommands, DeleteObjectWithoutAnObjectShownChangesNothingWhateverTheExchangeFileNames)
{
    MakeScene({ 31, 32, 33 });
    // Indexes in range, one past the count, far out of range, zero and negative; none may delete
    // anything.
    for (const char* index : { "1", "3", "4", "500", "0", "-2" }) {
        WriteExchange(
            std::string("[FileData]\r\nClassType=CreateObject\r\nClassIndex=") + index + "\r\n");

        // No ShowInGrid call precedes this, so the grid shows no object.
        MainWindow().cmdKillObj_Click();

        EXPECT_EQ(gObjCount, 3) << index;
        EXPECT_EQ(gObjects(1).TypeName(), "TitaniumOre") << index;
        EXPECT_EQ(gObjects(3).TypeName(), "Titanium") << index;
    }
}

TEST_F(MainCommands, ResetObjectsAsksFirstAndKeepsTheSlots)
{
    MakeScene({ 31, 32 });
    gSelectedObject = 2;
    ShowInGrid(2);

    // The queued answer No leaves the count and the selection alone.
    dialogs.answers.push_back(vbNo);
    ClickTopButton(12);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Reset Objects");
    EXPECT_EQ(dialogs.boxes[0].style, vbYesNo + vbExclamation);
    EXPECT_EQ(dialogs.boxes[0].prompt,
        "This will remove ALL objects from the current project.\r\nAre you sure you want to do this?");
    EXPECT_EQ(gObjCount, 2);
    EXPECT_EQ(gSelectedObject, 2);

    dialogs.answers.push_back(vbYes);
    ClickTopButton(12);
    EXPECT_EQ(gObjCount, 0);
    EXPECT_EQ(gSelectedObject, 0);
    // Only the count drops to zero; the slots keep their objects.
    EXPECT_EQ(gObjects(2).TypeName(), "UraniumOre") << "the objects stay in their slots";
    // The redraw empties the grid, as every drawing of the objects does.
    EXPECT_EQ(GridName(0), "");
    EXPECT_EQ(ShownIndex(), std::nullopt);
}

// Values that begin with the UTF-8 of U+FEFF or U+FFFE pass through the grid,
// Update Object and Build Script as they are: nothing takes them for a
// byte-order mark.
TEST_F(MainCommands, ByteOrderMarksInAValueReachTheGridAndTheScriptUnchanged)
{
    // The two values start with the bytes of a byte-order mark and of a swapped one.
    const std::string script1 = test::kBom + "bom.txt";
    const std::string script2 = test::kSwappedBom + "ab.txt";
    const std::string line =
        "CreateObject pos=1;2 dir=0 type=WheeledShooter script1=\"" + script1 + "\" script2=\"" + script2 + "\"";
    dialogs.files.push_back(current.Write("mission.txt", line + "\r\n"));
    MainWindow().mnuLoadScene_Click();
    ASSERT_EQ(gObjCount, 1);
    ASSERT_EQ(gObjects(1).Scripts(1), script1);
    ASSERT_EQ(gObjects(1).Scripts(2), script2);
    const std::string built = gObjects(1).BuildLine();

    ShowInGrid(1);
    // The exchange file holds the values byte for byte.
    const ProfileText exchange(test::TempFolder::Read(PropMainFile()));
    EXPECT_EQ(exchange.Value("Properties", "Script1"), script1);
    EXPECT_EQ(exchange.Value("Properties", "Script2"), script2);
    // Rows 16 and 17 are Script1 and Script2 for this type, and each shows the mark's character as
    // its first character.
    EXPECT_EQ(GridValueBox(16)->text(), QStringView(u"\uFEFFbom.txt").toString());
    EXPECT_EQ(GridValueBox(17)->text(), QStringView(u"\uFFFEab.txt").toString());

    MainWindow().cmdUpdate_Click();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(gObjects(1).Scripts(1), script1);
    EXPECT_EQ(gObjects(1).Scripts(2), script2);
    // An update with nothing typed rebuilds the same line.
    EXPECT_EQ(gObjects(1).BuildLine(), built);

    MainWindow().mnuBuild_Click();
    EXPECT_EQ(Forms::Output().Text(), built + "\r\n");
    EXPECT_NE(built.find("script1=\"" + script1 + "\""), std::string::npos) << built;
    EXPECT_NE(built.find("script2=\"" + script2 + "\""), std::string::npos) << built;
}

TEST_F(MainCommands, UpdateObjectAppliesWhatWasTypedInTheGrid)
{
    MakeScene({ 60 });
    ShowInGrid(1);
    // Row 1 is Position, typed as x;y.
    QLineEdit* position = GridValueBox(1);
    ASSERT_NE(position, nullptr);
    position->selectAll();
    QTest::keyClicks(position, "-35.5;12");

    QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);

    EXPECT_EQ(gObjects(1).PosX(), -35.5);
    EXPECT_EQ(gObjects(1).PosY(), 12.0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// 8-bit text from a scene file through the grid, Update Object, Build Script and
// the clipboard: Latin-1 bytes, UTF-8 and a lone line feed inside a value.
TEST_F(MainCommands, SceneTextKeepsItsBytesThroughTheGridTheOutputWindowAndTheClipboard)
{
    // The first object holds the Latin-1 byte E9, the second the UTF-8 of é and of the euro sign,
    // and the third a script with a lone line feed.
    const std::string scene = current.Write("mission.txt",
        "CreateObject pos=1;2 dir=0 type=WheeledShooter script1=\"b\xE9t.txt\" cmdline=\xE9\r\n"
        "CreateObject pos=3;4 dir=0 type=WheeledShooter script1=\"b\xC3\xA9t.txt\" cmdline=\xE2\x82\xAC\r\n"
        "CreateObject pos=5;6 dir=0 type=WheeledShooter script1=\"one\ntwo.txt\"\r\n");
    dialogs.files.push_back(scene);
    MainWindow().mnuLoadScene_Click();
    ASSERT_EQ(gObjCount, 3);
    const struct {
        std::string script1;
        std::string cmdLine;
    } expected[] = {
        {"b\xE9t.txt", "\xE9"},
        {"b\xC3\xA9t.txt", "\xE2\x82\xAC"},
    };
    ASSERT_EQ(gObjects(3).Scripts(1), "one\ntwo.txt");
    std::string lines;
    for (int16_t i = 1; i <= 3; ++i)
        lines += gObjects(i).BuildLine() + "\r\n";
    // The profile file holds no line break inside a value, so the third object
    // stays out of the grid.
    for (int16_t i = 1; i <= 2; ++i) {
        const auto& e = expected[i - 1];
        SCOPED_TRACE(i);
        ASSERT_EQ(gObjects(i).Scripts(1), e.script1);
        const std::string line = gObjects(i).BuildLine();

        ShowInGrid(i);
        const ProfileText exchange(test::TempFolder::Read(PropMainFile()));
        EXPECT_EQ(exchange.Value("Properties", "Script1"), e.script1);
        EXPECT_EQ(exchange.Value("Properties", "Command Line"), e.cmdLine);
        // QtToText8 turns the grid text back into 8-bit bytes, which must be the original ones;
        // the Latin-1 byte must not become a replacement character.
        EXPECT_EQ(QtToText8(GridValueBox(16)->text()), e.script1);
        EXPECT_FALSE(GridValueBox(16)->text().contains(QChar(QChar::ReplacementCharacter)));

        // Updating with nothing typed must leave the object's line as it was.
        MainWindow().cmdUpdate_Click();
        EXPECT_EQ(gObjects(i).BuildLine(), line);
    }
    // UTF-8 shows as its characters.
    ShowInGrid(2);
    EXPECT_EQ(GridValueBox(16)->text(), QStringLiteral("b\u00E9t.txt"));
    // Row 14 is Command Line.
    EXPECT_EQ(GridValueBox(14)->text(), QStringLiteral("\u20AC"));

    MainWindow().mnuBuild_Click();
    frmOutput& output = Forms::Output();
    EXPECT_EQ(output.Text(), lines);
    // The output window's button copies its text to the clipboard; the plain-text bytes must equal
    // the lines, with the Latin-1 byte and the lone line feed.
    QTest::mouseClick(output.Command1, Qt::LeftButton);

    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    EXPECT_EQ(std::string(copied.constData(), static_cast<std::size_t>(copied.size())), lines);
    EXPECT_NE(lines.find("script1=\"b\xE9t.txt\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"one\ntwo.txt\"\r\n"), std::string::npos) << lines;
}

TEST_F(MainCommands, UpdateObjectNamesThePropertiesThatCouldNotTakeTheirValues)
{
    MakeScene({ 60 });
    ShowInGrid(1);
    // Set directly, not typed; Update Object reads the box either way.
    GridValueBox(1)->setText("no position");

    MainWindow().cmdUpdate_Click();

    // The x of 10 from MakeScene is kept.
    EXPECT_EQ(gObjects(1).PosX(), 10.0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Update Object");
    EXPECT_EQ(dialogs.boxes[0].prompt,
        "These properties could not take the values typed and keep the ones they had:\r\nPosition");
}

// Rows read as profile integers take the whole number their text begins with
// when it fits the row's 16 bits (32 for "Direction"); beyond that Update Object
// keeps what the object held and names the row.
TEST_F(MainCommands, UpdateObjectKeepsProfileIntegersBeyondTheirRangeAndNamesThem)
{
    constexpr int16_t kBot = 120; // WheeledShooter
    constexpr int16_t kMe = 300;
    constexpr int16_t kEgg = 501; // AlienEgg
    // Each case sets one row to the typed text and gives that row's expected value after the
    // update, and whether the warning names it.
    const struct {
        int16_t type;
        const char* row;
        const char* typed;
        const char* shown; // the row's value after Update Object
        bool named;
    } cases[] = {
        { kBot, "Run", "32767", "32767", false },
        { kBot, "Run", "-32768", "-32768", false },
        { kBot, "Run", "32768", "3", true },
        { kBot, "Run", "-32769", "3", true },
        { kBot, "Run", "40000", "3", true },
        { kBot, "Run", "99999999999999999999", "3", true },
        { kBot, "Run", "0000032767", "32767", false },
        { kBot, "Run", "", "0", false },
        { kBot, "Run", " 12 ", "12", false },
        { kBot, "Run", "+12", "12", false },
        { kBot, "Run", "-0", "0", false },
        { kBot, "Run", "- 5", "0", false },
        { kBot, "Run", "x7", "0", false },
        { kBot, "Run", "12.9", "12", false },
        { kBot, "Run", "32767.9", "32767", false },
        { kBot, "Run", "40000.5", "3", true },
        { kBot, "Run", "1e5", "1", false },
        { kBot, "Run", "4e4", "4", false },
        { kBot, "Trainer", "32768", "1", true },
        { kBot, "Trainer", "-32768", "0", false },
        { kBot, "Cliping", "70000", "0", true },
        { kBot, "Cliping", "-32768", "1", false },
        { kBot, "Cliping", "", "1", false },
        { kBot, "Selectable", "-40000", "0", true },
        { kBot, "Selectable", "32767", "1", false },
        { kBot, "Camera View", "99999", "1", true },
        { kBot, "Camera View", "-32768", "-1", false },
        { kBot, "Camera View", "", "-1", false },
        { kBot, "Camera Lock", "99999", "2", true },
        { kBot, "Camera Lock", "-32768", "-1", false },
        { kBot, "Camera Lock", "32767", "32767", false },
        { kBot, "Reset", "32768", "4", true },
        { kBot, "Reset", "32767", "32767", false },
        { kMe, "Option", "32768", "5", true },
        { kMe, "Option", "-32768", "-32768", false },
        { kEgg, "Hatch Delay", "-32769", "35", true },
        { kEgg, "Hatch Delay", "32767", "32767", false },
        { kEgg, "Hatch Delay", "", "20", false },
        { kEgg, "Run", "40000", "3", true },
        { kBot, "Direction", "99999999999", "90", true },
        { kBot, "Direction", "2147483648", "90", true },
        { kBot, "Direction", "-2147483649", "90", true },
        { kBot, "Direction", "2147483647", "127.8", false }, // 127 degrees
        { kBot, "Direction", "-2147483648", "232.2", false }, // 232 degrees
        { kBot, "Direction", "45.9", "45", false },
        { kBot, "Direction", " -90", "270", false },
        { kBot, "Direction", "", "0", false },
        { kMe, "Direction", "99999999999", "90", true },
    };
    // Each case refills slot 1 with known values, Run 3, Trainer 1, Cliping 0 and so on, so a kept
    // value is easy to see: Run typed as "32768" exceeds 16 bits and shows 3 with the row named,
    // "12.9" gives 12, "1e5" gives 1, and "x7" gives 0 unnamed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " typed as \"" + c.typed + "\"");
        gObjCount = 1;
        VelkObject& object = gObjects(1);
        object.TypeNum(c.type);
        object.PosX(10);
        object.PosY(0);
        object.Direction(90);
        object.Run(3);
        object.Trainer(1);
        object.Clip(0);
        object.Selectable(0);
        object.CameraView(1);
        object.CameraLock(2);
        object.Reset(4);
        object.tOption(5);
        object.EggAutoValue1(35);
        // The expected rows are the ones before typing with only the changed row's value replaced,
        // so every other row must come through unchanged.
        std::vector<PropRow> expected = CreateObjectRows(object);
        const auto row =
            std::find_if(expected.begin(), expected.end(), [&c](const PropRow& r) { return r.Label == c.row; });
        ASSERT_NE(row, expected.end());
        row->Value = c.shown;
        ShowInGrid(1);
        TypeInGrid(c.row, c.typed);
        dialogs.boxes.clear();

        QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);

        EXPECT_EQ(CreateObjectRows(object), expected);
        if (c.named) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].title, "Update Object");
            EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ c.row }));
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
        }
    }
}

TEST_F(MainCommands, UpdateObjectNamesEveryNumberBeyondItsRowAndAppliesTheOthers)
{
    MakeScene({ 120 });
    VelkObject& bot = gObjects(1);
    bot.Direction(90);
    bot.Run(3);
    bot.CameraLock(2);
    ShowInGrid(1);
    // Four values are out of range; the warning names them in its own order, which differs from
    // the order typed, while the other rows are applied.
    for (const auto& [row, typed] :
        { std::pair { "Position", "5;6" }, { "Direction", "99999999999" }, { "Trainer", "1" }, { "Cliping", "70000" },
            { "Range", "44" }, { "Camera Lock", "99999" }, { "Run", "40000" }, { "Reset", "7" } })
        TypeInGrid(row, typed);

    QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ "Direction", "Run", "Cliping", "Camera Lock" }));
    EXPECT_EQ(bot.Direction(), 90);
    EXPECT_EQ(bot.Run(), 3);
    // Cliping typed as 70000 is refused, so it keeps the 1 the object already held.
    EXPECT_EQ(bot.Clip(), 1);
    EXPECT_EQ(bot.CameraLock(), 2);
    EXPECT_EQ(bot.PosX(), 5);
    EXPECT_EQ(bot.PosY(), 6);
    EXPECT_EQ(bot.Trainer(), 1);
    EXPECT_EQ(bot.Range(), 44);
    EXPECT_EQ(bot.Reset(), 7);
}

// A value holding a line break cannot stand in the exchange file, so the grid
// shows its row without recording it; Update Object keeps the object's value.
TEST_F(MainCommands, UpdateObjectKeepsTheValuesTheGridCouldNotRecordAndNamesThem)
{
    // The WheeledShooter's command line and Script1 each hold a lone line feed, as does the
    // AlienEgg's hatched script.
    dialogs.files.push_back(current.Write("mission.txt",
        "CreateObject pos=5;6 dir=0 type=WheeledShooter run=2 cmdline=1\n2 script1=\"one\ntwo.txt\"\r\n"
        "CreateObject pos=7;8 dir=0 type=AlienEgg cmdline=c autoString=\"x\ny.txt\"\r\n"));
    MainWindow().mnuLoadScene_Click();
    ASSERT_EQ(gObjCount, 2);
    VelkObject& bot = gObjects(1);
    VelkObject& egg = gObjects(2);
    ASSERT_EQ(bot.Scripts(1), "one\ntwo.txt");
    ASSERT_EQ(bot.cmdLine(), "1\n2");
    ASSERT_EQ(egg.EggAutoString(), "x\ny.txt");
    const std::string eggLine = egg.BuildLine();
    // A copy with the typed position and run applied, to check that those were taken while the
    // values with line feeds were kept.
    VelkObject movedBot = bot;
    movedBot.PosX(-1);
    movedBot.PosY(-2);
    movedBot.Run(9);

    ShowInGrid(1);
    // The exchange file has no Script1 key, because the value holds a line feed.
    EXPECT_EQ(Exchange().Value("Properties", "Script1"), std::nullopt);
    TypeInGrid("Position", "-1;-2");
    TypeInGrid("Run", "9");
    QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);
    ShowInGrid(2);
    QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);

    ASSERT_EQ(dialogs.boxes.size(), 2u);
    // The WheeledShooter warning names Script1 and Command Line, and the egg warning names Hatched
    // Script, while the egg's command line "c" is kept.
    EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ "Script1", "Command Line" }));
    EXPECT_EQ(dialogs.boxes[1].prompt, KeptRowsWarning({ "Hatched Script" }));
    EXPECT_EQ(bot.Scripts(1), "one\ntwo.txt");
    EXPECT_EQ(bot.cmdLine(), "1\n2");
    EXPECT_EQ(egg.EggAutoString(), "x\ny.txt");
    EXPECT_EQ(egg.cmdLine(), "c");
    MainWindow().mnuBuild_Click();
    EXPECT_EQ(Forms::Output().Text(), movedBot.BuildLine() + "\r\n" + eggLine + "\r\n");

    // A value typed over it is recorded and taken.
    dialogs.boxes.clear();
    ShowInGrid(1);
    // A value without a line feed typed over Script1 is taken, and only Command Line is still
    // named.
    TypeInGrid("Script1", "one.txt");
    QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ "Command Line" }));
    EXPECT_EQ(bot.Scripts(1), "one.txt");
}

// A file name copied from a terminal brings its line end along. Pasted into a
// row, empty or not, the grid shows it but cannot record it: Update Object keeps
// the object's value and names the row.
TEST_F(MainCommands, UpdateObjectRefusesALineBreakPastedIntoARowEmptyOrNot)
{
    // The clipboard holds a text with a line feed, as a line copied from a terminal does.
    QGuiApplication::clipboard()->setText(QStringLiteral("two\nlines.txt"));
    // The scene line's script, which Update Object keeps.
    for (const std::string script2 : { "", "b.txt" }) {
        SCOPED_TRACE("Script2 shown as \"" + script2 + "\"");
        gObjCount = 1;
        VelkObject& bot = gObjects(1);
        // The slot is cleared and then filled from the scene line through InterprutLine.
        bot = VelkObject();
        bot.InterprutLine(std::string("CreateObject pos=5;6 dir=0 type=WheeledGrabber")
            + (script2.empty() ? "" : " script2=\"" + script2 + "\""));
        ASSERT_EQ(bot.Scripts(2), script2);
        const std::string line = bot.BuildLine();
        ShowInGrid(1);
        QLineEdit* box = GridValueBox("Script2");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // Ctrl+A then Ctrl+V replaces the row's text with the clipboard, line feed included.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box->text(), QStringLiteral("two\nlines.txt"));
        dialogs.boxes.clear();

        QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);

        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].title, "Update Object");
        EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ "Script2" }));
        EXPECT_EQ(bot.Scripts(2), script2);
        EXPECT_EQ(bot.BuildLine(), line);
        // After the update the box shows the kept value again.
        EXPECT_EQ(GridValueBox("Script2")->text().toStdString(), script2) << "the grid shows the value kept";
    }
}

TEST_F(MainCommands, UpdateObjectWithoutAnObjectInTheGridDoesNothing)
{
    MakeScene({ 60 });
    // The exchange file names object 1 and a new position, but no object was shown in the grid.
    WriteExchange(
        "[FileData]\r\nClassType=CreateObject\r\nClassIndex=1\r\n[Properties]\r\nPosition=5;5\r\n");

    MainWindow().cmdUpdate_Click();

    EXPECT_EQ(gObjects(1).PosX(), 10.0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainCommands, RenderGridDrawsTheDotsOverTheMapAsItIs)
{
    MakeScene({ 60 });
    // The grid is turned on with a spacing of 50 in pure green, so its dots can be counted by
    // colour.
    gGridShow = 1;
    gGridSpace = 50;
    gGridColor = 0x00FF00;
    // Counts the map pixels that have the grid colour.
    const auto dots = [] {
        int count = 0;
        const QImage& shown = Map().Picture();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += Map().Point(x, y) == 0x00FF00 ? 1 : 0;
        return count;
    };
    // Before Render Grid the map shows no dot.
    ASSERT_EQ(dots(), 0);

    QTest::mouseClick(MainWindow().Command1, Qt::LeftButton);

    EXPECT_GT(dots(), 100);
}

TEST_F(MainCommands, RefreshMapAndZoomStandardRedrawTheWholeMap)
{
    MakeScene({ 60 });
    // Zooming in first gives Zoom Standard something to undo, so its zoom must come out lower.
    Topo().picZoomIn_Click();
    const float zoomed = Topo().MapInfo.Zoom();

    ClickTopButton(9);
    EXPECT_LT(Topo().MapInfo.Zoom(), zoomed);

    // The object is moved, and Refresh must draw it at its new place.
    gObjects(1).PosX(-100);
    ClickTopButton(10);
    const clsMapInfo& view = Topo().MapInfo;
    const int x = static_cast<int>(std::lround(view.MetresToViewX(-100)));
    const int y = static_cast<int>(std::lround(view.MetresToViewY(0)));
    bool drawn = false;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            drawn = drawn || Map().Point(x + dx, y + dy) == gUnscaledItemColor;
    EXPECT_TRUE(drawn);
}

TEST_F(MainCommands, TheSideWindowButtonsRunTheirShowToggles)
{
    // Place 6 shows the current-item window and checks its menu item, and place 7 toggles the
    // minimap on and then off with its menu check.
    ClickTopButton(6);
    EXPECT_TRUE(Forms::CurrentItem().isVisible());
    EXPECT_TRUE(MainWindow().mnuSCIShow->isChecked());
    ClickTopButton(7);
    EXPECT_TRUE(Forms::MiniMap().isVisible());
    EXPECT_TRUE(MainWindow().mnuMiniShow->isChecked());
    ClickTopButton(7);
    EXPECT_FALSE(Forms::MiniMap().isVisible());
    EXPECT_FALSE(MainWindow().mnuMiniShow->isChecked());
}

} // namespace
} // namespace scrivala
