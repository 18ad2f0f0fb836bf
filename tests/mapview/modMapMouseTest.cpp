/*
 * Tests the helpers that turn pointer positions on the map view into game metres, placement
 * points, drag headings, zoom views, nearest objects and readout text. Each test builds a
 * clsMapInfo, either the default one or one made by View. It then checks one free function against
 * numbers worked out by hand.
 */
#include "mapview/modMapMouse.h"

#include "scene/VelkObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace scrivala {
namespace {

// Builds a view that starts at cell (xs, ys) at m pixels a cell; a pixel then spans 5 / m metres,
// so 2 m at the default 2.5 and 10 m at 0.5.
clsMapInfo View(double xs, double ys, double m)
{
    clsMapInfo view;
    view.Multiplyer(m);
    view.XStart(xs);
    view.YStart(ys);
    return view;
}

// In the default view (2.5 pixels a cell) pixel X is 2 X - 400 m east and pixel
// Y is 400 - 2 Y m north; these pixels give the game position (12.5, 7.5).
constexpr float AtX = 206.25f;
constexpr float AtY = 196.25f;

// On a 1 m grid the ties at 12.5 and 7.5 go to 13 and 7; without a grid the point is kept as
// computed.
TEST(PlacementPosition, SnapsTiesEastAndSouth)
{
    const clsMapInfo view;
    const GamePoint snapped = PlacementPosition(view, AtX, AtY, 1.0);
    EXPECT_EQ(snapped.X, 13);
    EXPECT_EQ(snapped.Y, 7);

    const GamePoint free = PlacementPosition(view, AtX, AtY, std::nullopt);
    EXPECT_EQ(free.X, 12.5);
    EXPECT_EQ(free.Y, 7.5);
}

TEST(PlacementPosition, RoundsToTwoDecimalsHalvesToEven)
{
    const clsMapInfo view;
    // 200.3125 is 0.625 m east, 199.6875 is 0.625 m north.
    const GamePoint at = PlacementPosition(view, 200.3125f, 199.6875f, std::nullopt);
    // 0.625 rounds to 0.62 on both axes, the even second decimal.
    EXPECT_EQ(at.X, 0.62);
    EXPECT_EQ(at.Y, 0.62);

    // 37.5 m lies halfway between multiples of the 5 m grid: east goes up to 40 and north goes
    // down to 35, as with the ties on the 1 m grid.
    const GamePoint grid5 = PlacementPosition(view, 218.75f, 181.25f, 5.0); // 37.5 m east, 37.5 m north
    EXPECT_EQ(grid5.X, 40);
    EXPECT_EQ(grid5.Y, 35);
}

TEST(PlacementPosition, PressesBeyondTheMapAreStoredAsComputed)
{
    // At 10 m a pixel, 1000 × 10 − 400 = 9600 east and 400 − 900 × 10 = −8600 north, both far
    // outside the map.
    const GamePoint at = PlacementPosition(View(0, 0, 0.5), 1000, 900, std::nullopt);
    EXPECT_EQ(at.X, 9600);
    EXPECT_EQ(at.Y, -8600);
}

// The heading is the angle of (dx, dy) in degrees; screen y grows downward, so a drag down gives
// +90 and (3, 4) gives 53.13.
TEST(DragHeading, FollowsTheDragClockwiseFromScreenRight)
{
    const struct {
        float dx;
        float dy;
        float heading;
    } cases[] = {
        { 10, 0, 0 },
        { 0, 10, 90 },
        { 0, -10, -90 },
        { -10, 0, 180 },
        { -10, 10, 135 },
        { -10, -10, -135 },
        { 10, -10, -45 },
        { 3, 4, 53.1301f },
    };
    for (const auto& c : cases) {
        const auto heading = DragHeading(c.dx, c.dy);
        ASSERT_TRUE(heading) << c.dx << "," << c.dy;
        EXPECT_NEAR(*heading, c.heading, 1e-4) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(DragHeading(0, 0), std::nullopt);
}

TEST(NearestObject, TheFirstOfEquallyNearObjectsWins)
{
    std::vector<VelkObject> objects(3);
    objects[0].PosX(100);
    objects[1].PosX(-10);
    objects[2].PosX(10);
    const std::vector<const VelkObject*> scene { &objects[0], &objects[1], &objects[2] };

    // The result is the 1-based index, with 0 for none. From x = 0 the objects at −10 and 10 are
    // both 10 m away, and the first listed one (2) wins. From 9 the object at 10 is 1 m away,
    // giving 3.
    EXPECT_EQ(NearestObject(0, 0, scene), 2);
    EXPECT_EQ(NearestObject(9, 0, scene), 3);
    EXPECT_EQ(NearestObject(90, 0, scene), 1);
}

TEST(NearestObject, ReachesNoFartherThan1132Metres)
{
    std::vector<VelkObject> objects(1);
    objects[0].PosX(-400);
    objects[0].PosY(-400);
    const std::vector<const VelkObject*> scene { &objects[0] };

    // From one corner of the map to the other is about 1131.4 m.
    EXPECT_EQ(NearestObject(400, 400, scene), 1);
    // 731.9 lies 1131.9 m from the object and is found; at exactly 1132 m it is not, nor in an
    // empty scene.
    EXPECT_EQ(NearestObject(-400, 731.9, scene), 1);
    EXPECT_EQ(NearestObject(-400, 732, scene), 0); // exactly 1132 m away
    EXPECT_EQ(NearestObject(2000, 2000, scene), 0);
    EXPECT_EQ(NearestObject(0, 0, {}), 0);
}

// The pixel where the press began, the pixel where it ended, the window size in pixels, and the
// multiplier and cell bounds the fitted view should have.
struct FitCase {
    const char* name;
    int16_t downX, downY;
    float x, y;
    float width, height;
    double multiplyer;
    int16_t left, top, right, bottom;
};

TEST(FitZoomBox, FitsTheBoxAndMovesItBackInsideTheMap)
{
    // Fit width: pixels 100..200 by 100..150 are cells 40..80 by 40..60. 400 / 40 = 10 beats 300 /
    // 20 = 15, so 10 is kept. The 300 pixels then show 30 rows, centred on row 50 as 35..65.
    const FitCase cases[] = {
        { "fit width", 100, 100, 200, 150, 400, 300, 10, 40, 35, 80, 65 },
        { "dragged the other way", 200, 150, 100, 100, 400, 300, 10, 40, 35, 80, 65 },
        { "top row shifted down", 0, 0, 100, 20, 400, 400, 10, 0, 0, 40, 40 },
        { "fit height, right column shifted left", 300, 100, 400, 150, 400, 150, 7.5, 106, 40, 160, 60 },
        // Both directions fill at 12.5 pixels a cell; the width branch, which
        // moves only rows, leaves the right column past the map's edge.
        { "equal scales", 350, 100, 450, 180, 500, 400, 12.5, 140, 40, 180, 72 },
    };
    // Fit height: 150 / 20 = 7.5, so 400 pixels span 53.3 columns. Centred on column 140 these
    // would pass 160, so the view ends at 160 and starts at 106.
    for (const FitCase& c : cases) {
        const auto view = FitZoomBox(clsMapInfo(), c.downX, c.downY, c.x, c.y, c.width, c.height);
        ASSERT_TRUE(view) << c.name;
        EXPECT_EQ(view->Multiplyer, c.multiplyer) << c.name;
        EXPECT_EQ(view->LeftColumn, c.left) << c.name;
        EXPECT_EQ(view->TopRow, c.top) << c.name;
        EXPECT_EQ(view->RightColumn, c.right) << c.name;
        EXPECT_EQ(view->BottomRow, c.bottom) << c.name;
    }
}

TEST(FitZoomBox, ABoxWithoutWidthOrHeightGivesNoView)
{
    const clsMapInfo view;
    // A press and release on the same pixel, row or column give no view, and so does a width of
    // only 0.4 m.
    EXPECT_EQ(FitZoomBox(view, 100, 100, 100, 100, 400, 300), std::nullopt);
    EXPECT_EQ(FitZoomBox(view, 100, 100, 100.2f, 150, 400, 300), std::nullopt); // 0.4 m wide
    EXPECT_EQ(FitZoomBox(view, 100, 100, 150, 100, 400, 300), std::nullopt);
    // At half a pixel a cell a pointer far off the map lies beyond 16-bit metres.
    EXPECT_EQ(FitZoomBox(View(0, 0, 0.5), 0, 0, 4000, 100, 400, 300), std::nullopt);
}

TEST(PointerReadOut, GameMetresAndOptionallyTheMapCell)
{
    const clsMapInfo view;
    // Pixel (201, 199) is 2 × 201 − 400 = 2 east and 400 − 398 = 2 north. It lies in cells 80.4
    // and 79.6, written cut down as 80 and 79.
    EXPECT_EQ(PointerReadOut(view, 201, 199, true, '.'), "(2;2) [80;79]");
    EXPECT_EQ(PointerReadOut(view, 201, 199, false, '.'), "(2;2)");
    EXPECT_EQ(PointerReadOut(view, 0, 0, true, '.'), "(-400;400) [0;0]");
    // Cell 20 + 37 / 10 = 23.7 gives 23.7 × 5 − 400 = −281.5 m. Cell 30 + 5.2 = 35.2 gives 400 −
    // 176 = 224 m.
    EXPECT_EQ(PointerReadOut(View(20, 30, 10), 37, 52, true, '.'), "(-281.5;224) [23;35]");
    EXPECT_EQ(PointerReadOut(View(20, 30, 10), 37, 52, true, ','), "(-281,5;224) [23;35]");
    // Row 80 lies at 0 m, written without a sign.
    EXPECT_EQ(PointerReadOut(view, 200, 200, false, '.'), "(0;0)");
}

TEST(ZoomText, ShowsPixelsPerMetre)
{
    // The multiplier is written with the given decimal separator and without trailing zeros.
    EXPECT_EQ(ZoomText(0.5f, '.'), "0.5p/1m");
    EXPECT_EQ(ZoomText(13.3f, ','), "13,3p/1m");
    EXPECT_EQ(ZoomText(50, '.'), "50p/1m");
}

TEST(PointerPixel, RoundsHalvesToEvenWithinSixteenBits)
{
    // Halves round to even (2.5 to 2, 3.5 to 4, −0.5 to 0), and results are clamped to the 16-bit
    // range.
    EXPECT_EQ(PointerPixel(2.5f), 2);
    EXPECT_EQ(PointerPixel(3.5f), 4);
    EXPECT_EQ(PointerPixel(-0.5f), 0);
    EXPECT_EQ(PointerPixel(1e9f), 32767);
    EXPECT_EQ(PointerPixel(-1e9f), -32768);
}

TEST(MiniMapCell, HoldsThePointerToTheMapsCells)
{
    // The value is clamped to cells 0..160; infinity goes to 160 and NaN to 0.
    EXPECT_EQ(MiniMapCell(10.5f), 10.5f);
    EXPECT_EQ(MiniMapCell(0), 0);
    EXPECT_EQ(MiniMapCell(160), 160);
    EXPECT_EQ(MiniMapCell(-0.25f), 0);
    EXPECT_EQ(MiniMapCell(160.5f), 160);
    EXPECT_EQ(MiniMapCell(-1e30f), 0);
    EXPECT_EQ(MiniMapCell(1e30f), 160);
    EXPECT_EQ(MiniMapCell(std::numeric_limits<float>::infinity()), 160);
    EXPECT_EQ(MiniMapCell(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
} // namespace scrivala
