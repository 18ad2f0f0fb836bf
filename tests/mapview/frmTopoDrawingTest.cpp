/*
 * Tests how the map window draws: terrain cells from the loaded height picture at the current
 * scale, white beyond the map, FastTopo over picTopo's picture, the zoom buttons, grid dots and
 * objects, and a mini map kept in step on each redraw. The height maps are built so that each
 * pixel's value names its cell, which lets the drawn box be checked pixel by pixel through
 * Map().Point. Globals such as gZoomStep, gGridShow and gObjects feed the drawing, and the tests
 * set them directly.
 */
#include "mapview/frmTopo.h"

#include "mapview/frmMiniMap.h"
#include "platform/ShapeControl.h"
#include "platform/StatusBarControl.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "tests/mapview/MapWindowFixture.h"

#include <QLocale>
#include <QSlider>

namespace scrivala {
namespace {

// The colour of cell (x, y) in the height maps of these tests: red from the
// column, green from the row.
int32_t CellColour(int x, int y)
{
    // The value Point returns for a BGR888 pixel QColor(x, y, 7): red in the low byte, green next
    // and blue 7 above; it holds only for x and y below 256.
    return x | y << 8 | 0x070000;
}

QImage HeightMap(int width, int height)
{
    QImage image(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, 7));
    return image;
}

class MapDrawing : public test::MapWindowFixture {
protected:
    // Load Map puts the picture into picTopo; its change redraws the map.
    static void LoadMap(const QImage& image) { Topo().picTopo->Picture(image); }

    static frmMiniMap& Mini() { return Forms::MiniMap(); }
    // The map window sits in an MDI subwindow, and closing that frame closes the map window.
    static QMdiSubWindow& Frame() { return *qobject_cast<QMdiSubWindow*>(Topo().parentWidget()); }
};

TEST_F(MapDrawing, BeforeAnyMapTheVisibleCellsAreBlack)
{
    Topo().ResetPic();
    EXPECT_EQ(Map().Point(0, 0), 0);
    EXPECT_EQ(Map().Point(399, 299), 0);
}

TEST_F(MapDrawing, ALoadedMapShowsEachCellAtTheDefaultZoom)
{
    // Loading a map resets the scale, so the 20 set here must not survive.
    Topo().MapInfo.Multiplyer(20);
    LoadMap(HeightMap(161, 161));

    EXPECT_EQ(Topo().MapInfo.Multiplyer(), 2.5);
    // TopoColors is indexed [x][y].
    EXPECT_EQ(Topo().TopoColors[17][33], CellColour(17, 33));
    // Cells of 3 x 3 pixels at floor(2.5 c), a later one covering the overlap.
    EXPECT_EQ(Map().Point(0, 0), CellColour(0, 0));
    EXPECT_EQ(Map().Point(1, 1), CellColour(0, 0));
    EXPECT_EQ(Map().Point(2, 2), CellColour(1, 1));
    EXPECT_EQ(Map().Point(5, 7), CellColour(2, 3));
    // Cell 159 starts at floor(397.5) = 397 and cell 119 at floor(297.5) = 297, each reaching 3
    // pixels.
    EXPECT_EQ(Map().Point(399, 299), CellColour(159, 119));
}

TEST_F(MapDrawing, AWideBoxIsWhiteBeyondTheMapAndASmallPictureLeavesWhiteCells)
{
    // A box of 500 by 450: at 2.5 pixels a cell, the 161 cells end at pixel 402, which leaves a
    // white margin.
    SetMapBox(500, 450);
    LoadMap(HeightMap(100, 120));

    EXPECT_EQ(Map().Point(402, 402), kMapWhite); // cell 160 lies beyond the picture
    // Pixel 247 is floor(2.5 * 99); column 100 starts at pixel 250, past the 100-column picture.
    EXPECT_EQ(Map().Point(247, 10), CellColour(99, 4));
    EXPECT_EQ(Map().Point(250, 10), kMapWhite); // column 100
    EXPECT_EQ(Map().Point(403, 0), kMapWhite);
    EXPECT_EQ(Map().Point(0, 449), kMapWhite);
}

// FastTopo lies over the picture picTopo holds, the whole of it and nothing
// beyond: after each picture change, and after a Load Map into a window shown again.
TEST_F(MapDrawing, FastTopoCoversEachNewPictureOfPicTopo)
{
    frmTopo& topo = Topo();
    const auto covers = [&topo](int width, int height) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const PictureBox& box = *topo.picTopo;
        ASSERT_EQ(box.Picture().size(), QSize(width, height));
        for (const QPoint at : { QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1),
                 QPoint(width - 1, height - 1), QPoint(width / 2, height / 3) }) {
            const auto x = static_cast<int16_t>(at.x());
            const auto y = static_cast<int16_t>(at.y());
            EXPECT_EQ(topo.FastTopo.FPoint(x, y), CellColour(at.x(), at.y())) << at.x() << "," << at.y();
        }
        // Reads just past the picture's width or height return 0.
        EXPECT_EQ(topo.FastTopo.FPoint(static_cast<int16_t>(width), 0), 0);
        EXPECT_EQ(topo.FastTopo.FPoint(0, static_cast<int16_t>(height)), 0);
        // The surface addresses the picture's own memory, not a copy of it.
        topo.FastTopo.FPset(1, 2, 0x123456);
        EXPECT_EQ(box.Point(1, 2), 0x123456);
    };

    EXPECT_EQ(topo.FastTopo.FPoint(0, 0), 0);
    LoadMap(HeightMap(161, 161));
    covers(161, 161);
    LoadMap(HeightMap(100, 120));
    covers(100, 120);

    // Closes the map window and reopens it from the menu; FastTopo reads empty again until a map
    // is loaded.
    Frame().close();
    Forms::Main().mnuShowmap_Click();
    EXPECT_EQ(topo.FastTopo.FPoint(0, 0), 0);
    const std::string file = current.File("valley.bmp");
    ASSERT_TRUE(HeightMap(161, 161).save(QString::fromStdString(file), "BMP"));
    // The saved file is queued in the fixture's dialogs.files for the Load Map menu to open.
    dialogs.files.push_back(file);
    Forms::Main().mnuLoadMapBMP_Click();
    covers(161, 161);
}

TEST_F(MapDrawing, ZoomButtonsChangeTheZoomByTheZoomStep)
{
    LoadMap(HeightMap(161, 161));
    frmTopo& topo = Topo();
    // Moved first so that the zoom's placement of shpHot shows.
    topo.shpHot->Left(50);

    QTest::mouseClick(topo.picZoomIn, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));

    // 2.5 plus the step of 64; the status text shows 66.5 / 5 = 13.3.
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 66.5);
    EXPECT_EQ(topo.shpHot->Left(), -10.0f);
    EXPECT_EQ(topo.stbTopoMain->PanelText(2), "Zoom: 13.3p/1m");
    // Cells of 67 pixels; cell 80, at the centre, reaches from about pixel 200 to 266.
    EXPECT_EQ(Map().Point(200, 150), CellColour(80, 80));
    EXPECT_EQ(Map().Point(198, 150), CellColour(79, 80));
    EXPECT_EQ(Map().Point(265, 150), CellColour(80, 80));
    EXPECT_EQ(Map().Point(267, 150), CellColour(81, 80));

    // A step of 128 takes 66.5 below the floor, so the scale stops at 0.5, and a further zoom-out
    // keeps it there.
    gZoomStep = 128;
    QTest::mouseClick(topo.picZoomOut, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 0.5);
    EXPECT_EQ(topo.stbTopoMain->PanelText(2), "Zoom: 0.1p/1m");
    QTest::mouseClick(topo.picZoomOut, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 0.5);
}

TEST_F(MapDrawing, TheMiniMapFollowsEveryRedrawWhileHidden)
{
    frmTopo& topo = Topo();
    topo.ResetPic();
    EXPECT_FALSE(Mini().isVisible());
    EXPECT_EQ(Mini().txtZoom->text(), "0.5p/1m");
    EXPECT_EQ(Mini().sdrZoom->value(), 0);
    EXPECT_EQ(Mini().shpGuide->Left(), 0.0f);
    EXPECT_EQ(Mini().shpGuide->Width(), 160.0f);
    EXPECT_EQ(Mini().shpGuide->Height(), 160.0f);

    topo.picZoomIn_Click();
    EXPECT_EQ(Mini().txtZoom->text(), "13.3p/1m");
    EXPECT_EQ(Mini().sdrZoom->value(), 13);
    EXPECT_EQ(Mini().shpGuide->Left(), static_cast<float>(topo.MapInfo.XStart()));
    EXPECT_EQ(Mini().shpGuide->Top(), static_cast<float>(topo.MapInfo.YStart()));

    // Far in, the box keeps two cells each way; the slider stops at 50.
    topo.picZoomIn_Click();
    topo.picZoomIn_Click();
    topo.picZoomIn_Click();
    // 66.5 plus three more steps of 64.
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 258.5);
    EXPECT_EQ(Mini().shpGuide->Width(), 2.0f);
    EXPECT_EQ(Mini().shpGuide->Height(), 2.0f);
    EXPECT_EQ(Mini().sdrZoom->value(), 50);

    const QLocale before;
    // Decimal text follows the default QLocale, so the German comma appears; the old default is
    // restored for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    topo.ResetPic();
    EXPECT_EQ(Mini().txtZoom->text(), "0,5p/1m");
    EXPECT_EQ(topo.stbTopoMain->PanelText(2), "Zoom: 0,5p/1m");
    QLocale::setDefault(before);
}

TEST_F(MapDrawing, SetNewCordsCentresTheRangeAsFarAsTheMapReaches)
{
    frmTopo& topo = Topo();
    topo.MapInfo.Multiplyer(5);
    topo.MapInfo.XStart(40);
    topo.MapInfo.YStart(40);
    topo.MapInfo.Xend(120);
    topo.MapInfo.Yend(120);

    // Centre cell 0 with a half width of 40 gives -40..40, raised to 0..40; the end is not pushed
    // out to keep 80 cells.
    topo.SetNewCords(0, 0);

    EXPECT_EQ(topo.MapInfo.XStart(), 0);
    EXPECT_EQ(topo.MapInfo.YStart(), 0);
    EXPECT_EQ(topo.MapInfo.Xend(), 40);
    EXPECT_EQ(topo.MapInfo.Yend(), 40);
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 5);
    // 40 cells of 5 pixels leave the rest of the box white.
    EXPECT_EQ(Map().Point(206, 10), kMapWhite);
}

TEST_F(MapDrawing, GridDotsLieOverTerrainAndObjects)
{
    frmTopo& topo = Topo();
    topo.MapInfo.Multiplyer(20);
    gGridShow = 1;
    gGridSpace = 1;
    gGridColor = 0x00FF00;
    topo.ResetPic();
    EXPECT_EQ(Map().Point(0, 0), 0); // the standard zoom puts the lines 0.5 pixels apart

    // At 20 pixels a cell, 4 pixels a metre, a spacing of 1 puts dots every 4 pixels; ranges of 20
    // and 15 cells fill the 400 by 300 box.
    topo.MapInfo.Multiplyer(20);
    topo.MapInfo.Xend(20);
    topo.MapInfo.Yend(15);
    topo.RenderMain();
    topo.RenderObjects();
    // The grid is drawn last, so its dots lie over terrain and objects.
    topo.RenderGrid();
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 4, 0 }, { 8, 12 }, { 396, 296 } })
        EXPECT_EQ(Map().Point(x, y), 0x00FF00) << x << "," << y;
    // Dots appear only at crossings, so (2, 0) and (4, 2) stay black.
    EXPECT_EQ(Map().Point(2, 0), 0);
    EXPECT_EQ(Map().Point(4, 2), 0);

    gGridShow = 0;
    // RenderMain repaints the terrain; with gGridShow at 0, RenderGrid adds nothing.
    topo.RenderMain();
    topo.RenderGrid();
    EXPECT_EQ(Map().Point(4, 0), 0);
}

TEST_F(MapDrawing, ObjectsAreDrawnAndTheGridEmptiedOnEveryObjectRedraw)
{
    frmTopo& topo = Topo();
    VelkObject& bot = gObjects(1);
    bot.TypeName("WheeledShooter");
    // Only the first gObjCount objects are drawn.
    gObjCount = 1;
    gObjects(2).TypeName("PowerStation"); // beyond the scene: not drawn
    gObjects(2).PosX(40);

    // Shows object 1's properties and moves shpZoomBox, so that the redraw can be seen to clear
    // both.
    ShowCreateObjectProps(Forms::Main().PropMain->Object(), 1);
    ASSERT_EQ(ShownIndex(), "1");
    topo.shpZoomBox->Left(30);

    topo.ResetPic();

    // Position 0 metres is cell 80, which is pixel 80 * 2.5 = 200 each way; the unscaled mark lies
    // just above it and the heading tick to its right.
    EXPECT_EQ(Map().Point(200, 197), gUnscaledItemColor);
    EXPECT_EQ(Map().Point(204, 200), gScaledItemColor); // the heading tick, to the right
    EXPECT_EQ(Map().Point(217, 200), 0);
    EXPECT_EQ(topo.shpZoomBox->Left(), -10.0f);
    EXPECT_EQ(ShownIndex(), std::nullopt);
    EXPECT_EQ(GridName(0), "");
}

} // namespace
} // namespace scrivala
