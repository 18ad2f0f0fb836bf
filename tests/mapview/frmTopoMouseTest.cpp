/*
 * Drives the map window's mouse handling through the fixture's Press, Move, Release and Drag, then
 * checks the global object list, the selection, the guide line, the zoom box, the view and the
 * status read-out. A left press places an object into the next slot and shows the guide line. A
 * move stretches the guide line, and the release gives the object its heading. A right press
 * selects the nearest object. A middle drag or a shift-left drag zooms to the box drawn.
 * Pixel-to-metre examples below take metres as 5 × cell − 400 across and 400 − 5 × cell down.
 */
#include "mapview/frmTopo.h"

#include "platform/LineControl.h"
#include "platform/ShapeControl.h"
#include "platform/StatusBarControl.h"
#include "scene/VelkObject.h"
#include "tests/mapview/MapWindowFixture.h"

#include <QLocale>

namespace scrivala {
namespace {

// Every test starts with a palette choice made, so a left press places an object unless the test
// clears gPlaceType first.
class MapMouse : public test::MapWindowFixture {
protected:
    void SetUp() override
    {
        MapWindowFixture::SetUp();
        gPlaceType = 120; // "WheeledShooter", as a palette click sets it
        // Slot 0 serves as the template: the first test shows a placed object carrying this image
        // list and index.
        gObjects(0).ImageList("imlBots");
        gObjects(0).ImageIndex(3);
    }

    // Tests call this before pressing, so the pixel-to-cell conversion of the press uses this
    // multiplier and start.
    static void SetView(double m, double xs, double ys, double xe, double ye)
    {
        clsMapInfo& view = Topo().MapInfo;
        view.Multiplyer(m);
        view.XStart(xs);
        view.YStart(ys);
        view.Xend(xe);
        view.Yend(ye);
    }

    // Fills a slot but leaves gObjCount alone; callers set the count themselves to match the slots
    // they filled.
    static VelkObject& Put(int16_t slot, const std::string& type, double x, double y)
    {
        VelkObject& o = gObjects(slot);
        o.TypeName(type);
        o.PosX(x);
        o.PosY(y);
        return o;
    }

    // Panel 1 of the status bar is the coordinate read-out.
    static std::string ReadOut() { return Topo().stbTopoMain->PanelText(1); }
};

TEST_F(MapMouse, PressDragAndReleasePlaceAnObjectWithItsHeading)
{
    frmTopo& topo = Topo();
    // In the default view pixel (206, 196) is 12 m east and 8 m north.
    Press(Qt::LeftButton, QPoint(206, 196));

    // The press alone already places the object in slot 1 and selects it; its heading is set only
    // at the release.
    EXPECT_EQ(gObjCount, 1);
    EXPECT_EQ(gSelectedObject, 1);
    EXPECT_FALSE(topo.lineDirGuide->isHidden());
    EXPECT_EQ(topo.lineDirGuide->X1(), 206.0f);
    EXPECT_EQ(topo.lineDirGuide->Y1(), 196.0f);
    EXPECT_EQ(topo.lineDirGuide->X2(), 206.0f);
    EXPECT_EQ(topo.DownX, 206);
    EXPECT_EQ(topo.DownY, 196);

    // With the left button held, each move puts the guide line's far end at the pointer.
    Move(QPoint(216, 206), Qt::LeftButton);
    EXPECT_EQ(topo.lineDirGuide->X2(), 216.0f);
    EXPECT_EQ(topo.lineDirGuide->Y2(), 206.0f);
    Release(Qt::LeftButton, QPoint(216, 206));

    const VelkObject& placed = gObjects(1);
    // The line writes the heading of a drag 10 right and 10 down as 0.25, while the grid shows the
    // same heading as 45.
    EXPECT_EQ(placed.BuildLine(), "CreateObject pos=12;8 dir=0.25 type=WheeledShooter");
    EXPECT_EQ(placed.ImageList(), "imlBots");
    EXPECT_EQ(placed.ImageIndex(), 3);
    EXPECT_TRUE(topo.lineDirGuide->isHidden());

    // Drawn as a small footprint: a circle of 3 pixels in the unscaled colour.
    EXPECT_EQ(Map().Point(209, 196), gUnscaledItemColor);
    // And shown in the grid.
    EXPECT_EQ(GridName(0), "Type");
    EXPECT_EQ(GridValue(0), "WheeledShooter");
    EXPECT_EQ(GridValue(1), "12;8");
    EXPECT_EQ(GridValue(2), "45");
    EXPECT_EQ(ShownIndex(), "1");
}

TEST_F(MapMouse, DragDirectionsGiveTheirHeadings)
{
    const struct {
        int dx;
        int dy;
        double heading;
    } cases[] = {
        { 10, 0, 0 }, { 0, 10, 90 }, { -10, 0, 180 }, { -10, 10, 135 }, { -10, -10, 225 }, { 10, -10, 315 },
    };
    int16_t slot = 0;
    for (const auto& c : cases) {
        // Screen y grows downward, so a drag straight down gives 90.
        Drag(Qt::LeftButton, QPoint(200, 150), QPoint(200 + c.dx, 150 + c.dy));
        ++slot;
        // ASSERT stops the loop once a drag places nothing, so later slot numbers cannot
        // misreport.
        ASSERT_EQ(gObjCount, slot);
        // Headings below 0 are kept as their turn clockwise from screen right.
        EXPECT_EQ(gObjects(slot).Direction(), c.heading) << c.dx << "," << c.dy;
    }
}

TEST_F(MapMouse, PlacementSnapsToTheGrid)
{
    // 10 pixels a cell from cell 80 across and cell 70 down: pixel (25, 85) is
    // the game position (12.5, 7.5).
    const struct {
        int16_t snap;
        double space;
        double x, y;
        float lineX, lineY;
    } cases[] = {
        { 1, 1, 13, 7, 26, 86 },
        { 0, 1, 12.5, 7.5, 25, 85 },
        { 1, 0, 12.5, 7.5, 25, 85 }, // no spacing to snap to: placed where pressed
        { 1, -2, 12.5, 7.5, 25, 85 },
    };
    // Guide start for snapped (13; 7): across (400 + 13) / 5 = 82.6 cells, minus 80, times 10 =
    // 26; down (400 − 7) / 5 = 78.6, minus 70, times 10 = 86.
    for (const auto& c : cases) {
        // Each pass starts from the same view.
        SetView(10, 80, 70, 120, 100);
        gGridSnap = c.snap;
        gGridSpace = c.space;
        Press(Qt::LeftButton, QPoint(25, 85));

        // The newest placement sits at slot gObjCount.
        const VelkObject& placed = gObjects(gObjCount);
        EXPECT_EQ(placed.PosX(), c.x) << c.snap << " " << c.space;
        EXPECT_EQ(placed.PosY(), c.y) << c.snap << " " << c.space;
        // The guide line starts at the stored position.
        EXPECT_EQ(Topo().lineDirGuide->X1(), c.lineX);
        EXPECT_EQ(Topo().lineDirGuide->Y1(), c.lineY);
        // The release ends the placement, so the next pass presses afresh.
        Release(Qt::LeftButton, QPoint(35, 85));
    }
}

TEST_F(MapMouse, ReleaseAtThePressPointKeepsTheSlotsHeading)
{
    // A release at the press point sets no heading, so the 45 stored in slot 1 beforehand stays
    // and no dialog appears.
    gObjects(1).Direction(45);
    Press(Qt::LeftButton, QPoint(100, 100));
    Release(Qt::LeftButton, QPoint(100, 100));

    EXPECT_EQ(gObjCount, 1);
    EXPECT_EQ(gObjects(1).Direction(), 45);
    EXPECT_TRUE(Topo().lineDirGuide->isHidden());
    EXPECT_EQ(Map().Point(103, 100), gUnscaledItemColor);
    EXPECT_EQ(ShownIndex(), "1");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MapMouse, WithoutAPaletteChoiceNothingIsPlaced)
{
    // A palette value of 0 means no choice: the drag neither places nor turns the selected object,
    // and slot 2 stays unused.
    gPlaceType = 0;
    gSelectedObject = 1;
    Put(1, "Mine", 0, 0).Direction(90);
    gObjCount = 1;

    Drag(Qt::LeftButton, QPoint(100, 100), QPoint(120, 100));

    EXPECT_EQ(gObjCount, 1);
    EXPECT_EQ(gObjects(1).Direction(), 90);
    EXPECT_TRUE(Topo().lineDirGuide->isHidden());
    EXPECT_FALSE(gObjects.Holds(2));
}

TEST_F(MapMouse, AFullObjectListPlacesNothingAndSaysSoOnce)
{
    for (int16_t i = 1; i <= 500; ++i)
        Put(i, "Mine", -300 + i, 0);
    gObjCount = 500;
    gSelectedObject = 7;
    const std::string seventh = gObjects(7).BuildLine();

    // With 500 slots full, the drag shows a single box and leaves the count, the selection and
    // slot 7 untouched.
    Drag(Qt::LeftButton, QPoint(100, 100), QPoint(110, 120));

    EXPECT_EQ(gObjCount, 500);
    EXPECT_EQ(gSelectedObject, 7);
    EXPECT_EQ(gObjects(7).BuildLine(), seventh);
    EXPECT_TRUE(Topo().lineDirGuide->isHidden());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Object List Full");
    EXPECT_EQ(dialogs.boxes[0].prompt,
        "The scene already holds 500 objects, as many as it can hold.\r\nDelete an object before placing another one.");
    EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly + vbExclamation);

    // The next press tells again; one below the limit places as usual.
    gObjCount = 499;
    Drag(Qt::LeftButton, QPoint(100, 100), QPoint(110, 100));
    EXPECT_EQ(gObjCount, 500);
    // Slot 500 receives the palette's type 120 from the fixture's SetUp.
    EXPECT_EQ(gObjects(500).TypeNum(), 120);
    // Still one box: the placement at 499 showed no message.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(MapMouse, RightPressSelectsTheNearestObjectTheLowerSlotOnATie)
{
    Put(1, "Mine", -100, 0);
    Put(2, "Mine", 10, 0);
    Put(3, "PowerStation", 30, 0);
    gObjCount = 3;
    gSelectedObject = 1;

    // Pixel (210, 200) is 20 m east: 10 m from objects 2 and 3.
    Press(Qt::RightButton, QPoint(210, 200));
    Release(Qt::RightButton, QPoint(210, 200));

    EXPECT_EQ(gSelectedObject, 2);
    // The marker's 8 pixels are centred on the object at pixel (205, 200).
    EXPECT_EQ(Topo().shpHot->Left(), 201.0f);
    EXPECT_EQ(Topo().shpHot->Top(), 196.0f);
    EXPECT_EQ(ShownIndex(), "2");
    EXPECT_EQ(GridValue(0), "Mine");

    // 216 / 2.5 = 86.4 cells is 32 m east, so object 3 at 30 m is nearest.
    Press(Qt::RightButton, QPoint(216, 200));
    Release(Qt::RightButton, QPoint(216, 200));
    EXPECT_EQ(gSelectedObject, 3);
    EXPECT_EQ(GridValue(0), "PowerStation");
}

TEST_F(MapMouse, RightPressBeyondEveryObjectsReachSelectsNone)
{
    Put(1, "Mine", -400, 400);
    gObjCount = 1;
    gSelectedObject = 1;
    gObjects(0).PosX(-20);
    gObjects(0).PosY(40);
    SetView(0.5, 0, 0, 160, 160);

    // Pixel (399, 299) at half a pixel a cell lies 3590 m east.
    Press(Qt::RightButton, QPoint(399, 299));
    Release(Qt::RightButton, QPoint(399, 299));

    EXPECT_EQ(gSelectedObject, 0);
    // The marker goes to the template slot's position, pixel (38, 36).
    EXPECT_EQ(Topo().shpHot->Left(), 34.0f);
    EXPECT_EQ(Topo().shpHot->Top(), 32.0f);
    EXPECT_EQ(ShownIndex(), "0");

    // With no current object a right press does nothing.
    Topo().shpHot->Left(-10);
    Press(Qt::RightButton, QPoint(1, 1));
    Release(Qt::RightButton, QPoint(1, 1));
    EXPECT_EQ(gSelectedObject, 0);
    EXPECT_EQ(Topo().shpHot->Left(), -10.0f);
}

TEST_F(MapMouse, AMiddleDragZoomsToTheBox)
{
    frmTopo& topo = Topo();
    Press(Qt::MiddleButton, QPoint(100, 100));
    EXPECT_FALSE(topo.shpZoomBox->isHidden());
    Move(QPoint(200, 150), Qt::MiddleButton);
    // Box (100,100)–(200,150) at 2.5 pixels a cell spans cells 40–80 across. The view takes that
    // width at 10 pixels a cell and centres the 40–60 rows in 35–65. The zoom panel shows 10
    // pixels over 5 m a cell as 2p/1m.
    EXPECT_EQ(topo.shpZoomBox->Left(), 100.0f);
    EXPECT_EQ(topo.shpZoomBox->Top(), 100.0f);
    EXPECT_EQ(topo.shpZoomBox->Width(), 100.0f);
    EXPECT_EQ(topo.shpZoomBox->Height(), 50.0f);
    Release(Qt::MiddleButton, QPoint(200, 150));

    const clsMapInfo& view = topo.MapInfo;
    EXPECT_EQ(view.Multiplyer(), 10);
    EXPECT_EQ(view.XStart(), 40);
    EXPECT_EQ(view.YStart(), 35);
    EXPECT_EQ(view.Xend(), 80);
    EXPECT_EQ(view.Yend(), 65);
    EXPECT_TRUE(topo.shpZoomBox->isHidden());
    EXPECT_EQ(topo.stbTopoMain->PanelText(2), "Zoom: 2p/1m");
}

TEST_F(MapMouse, AShiftLeftDragTheOtherWayZoomsTheSame)
{
    frmTopo& topo = Topo();
    Press(Qt::LeftButton, QPoint(200, 150), Qt::ShiftModifier);
    Move(QPoint(100, 100), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(topo.shpZoomBox->Left(), 100.0f);
    EXPECT_EQ(topo.shpZoomBox->Width(), 100.0f);
    // A shift-left drag runs the zoom box in place of the guide line and places nothing. Dragged
    // up and left, it still yields the same box and view as the middle drag.
    EXPECT_TRUE(topo.lineDirGuide->isHidden());
    Release(Qt::LeftButton, QPoint(100, 100), Qt::ShiftModifier);

    EXPECT_EQ(gObjCount, 0);
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 10);
    EXPECT_EQ(topo.MapInfo.XStart(), 40);
    EXPECT_EQ(topo.MapInfo.YStart(), 35);
}

TEST_F(MapMouse, AMiddleClickWithoutMovingLeavesTheView)
{
    Put(1, "Mine", 0, 0);
    gObjCount = 1;
    gSelectedObject = 1;
    Press(Qt::MiddleButton, QPoint(100, 100));
    Release(Qt::MiddleButton, QPoint(100, 100));

    // A click that does not move keeps the default 2.5 multiplier.
    EXPECT_EQ(Topo().MapInfo.Multiplyer(), 2.5);
    EXPECT_EQ(Topo().MapInfo.Xend(), 160);
    EXPECT_TRUE(Topo().shpZoomBox->isHidden());
    // The release is recovered: the objects drawn, the current object shown.
    EXPECT_EQ(Map().Point(200, 197), gUnscaledItemColor);
    EXPECT_EQ(ShownIndex(), "1");
}

TEST_F(MapMouse, EveryMovementShowsThePointerPosition)
{
    gShowBmpCord = 1;
    Move(QPoint(201, 199), Qt::NoButton);
    // 201 / 2.5 = 80.4 cells is 2 m east; 199 / 2.5 = 79.6 cells is 2 m north. The bracket shows
    // whole cells, and only while gShowBmpCord is set.
    EXPECT_EQ(ReadOut(), "(2;2) [80;79]");
    gShowBmpCord = 0;
    // Moves with a button held update the read-out too.
    Move(QPoint(201, 199), Qt::RightButton);
    EXPECT_EQ(ReadOut(), "(2;2)");
    gShowBmpCord = 1;
    Move(QPoint(0, 0), Qt::NoButton);
    EXPECT_EQ(ReadOut(), "(-400;400) [0;0]");
}

TEST_F(MapMouse, TheReadOutWritesTheUsersDecimalSeparator)
{
    // The locale in force is kept here and restored at the end, so later tests keep their
    // separator.
    const QLocale before;
    gShowBmpCord = 1;
    SetView(10, 20, 30, 60, 60);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Move(QPoint(37, 52), Qt::NoButton);
    // 20 + 37 / 10 = 23.7 cells is −281.5 m; 30 + 52 / 10 = 35.2 cells is 224 m north. The decimal
    // point comes from QLocale's default.
    EXPECT_EQ(ReadOut(), "(-281.5;224) [23;35]");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Move(QPoint(37, 52), Qt::NoButton);
    EXPECT_EQ(ReadOut(), "(-281,5;224) [23;35]");
    QLocale::setDefault(before);
}

} // namespace
} // namespace scrivala
