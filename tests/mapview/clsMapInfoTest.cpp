/*
 * Checks clsMapInfo, which holds the map window's visible cell range and its pixels-per-cell
 * scale, Multiplyer, and converts between view pixels, cells and metres. Zoom is the scale divided
 * by 5 and rounded to two decimals. ZoomIn adds its step to the scale, floors the scale at 0.5 and
 * refits the range to the box around the old centre. The setters and the refit clamp starts at 0
 * and ends at 160.
 */
#include "mapview/clsMapInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scrivala {
namespace {

PicBox BoxOf(float width, float height)
{
    return {width, height};
}

// EXPECT_DOUBLE_EQ allows a few units in the last place, for ranges built from float half extents.
void ExpectRange(const clsMapInfo& map, double xStart, double xEnd, double yStart, double yEnd)
{
    EXPECT_DOUBLE_EQ(map.XStart(), xStart);
    EXPECT_DOUBLE_EQ(map.Xend(), xEnd);
    EXPECT_DOUBLE_EQ(map.YStart(), yStart);
    EXPECT_DOUBLE_EQ(map.Yend(), yEnd);
}

TEST(clsMapInfo, StartsAndResetsToTheWholeMapAtHalfAPixelPerMetre)
{
    clsMapInfo map;
    ExpectRange(map, 0, 160, 0, 160);
    EXPECT_EQ(map.Multiplyer(), 2.5);
    EXPECT_EQ(map.Zoom(), 0.5f);

    // Disturbs the scale and the range so that Reset has something to undo.
    map.ZoomIn(BoxOf(400, 300), 64);
    map.XStart(12.5);
    map.Reset();
    ExpectRange(map, 0, 160, 0, 160);
    EXPECT_EQ(map.Multiplyer(), 2.5);
    EXPECT_EQ(map.Zoom(), 0.5f);
}

TEST(clsMapInfo, ZoomInFitsTheBoxAroundTheCentreInSingleSteps)
{
    clsMapInfo map;
    map.ZoomIn(BoxOf(400, 300), 64);
    // 2.5 plus the step of 64; the zoom is 66.5 / 5 = 13.3. The half width is 400 / 66.5 / 2 ≈
    // 3.008 cells around centre 80, and the half height is 300 / 66.5 / 2 ≈ 2.256.
    EXPECT_EQ(map.Multiplyer(), 66.5);
    EXPECT_EQ(map.Zoom(), 13.3f);
    // The half extents are 32-bit floats, hence these exact figures.
    EXPECT_EQ(map.XStart(), 76.99248123168945);
    EXPECT_EQ(map.Xend(), 83.00751876831055);
    EXPECT_EQ(map.YStart(), 77.74436092376709);
    EXPECT_EQ(map.Yend(), 82.25563907623291);

    // Back out: the height follows the box, not the earlier default range.
    map.ZoomIn(BoxOf(400, 300), -64);
    // 2.5 again: a half width of 400 / 2.5 / 2 = 80 fills 0..160, and a half height of 60 gives
    // 20..140.
    EXPECT_EQ(map.Multiplyer(), 2.5);
    ExpectRange(map, 0, 160, 20, 140);
}

TEST(clsMapInfo, ZoomInNeverGoesBelowHalfAPixelPerCell)
{
    clsMapInfo map;
    // 2.5 - 64 is floored at 0.5; the half width of 400 cells overshoots both ends and is clamped
    // to 0..160.
    map.ZoomIn(BoxOf(400, 300), -64);
    EXPECT_EQ(map.Multiplyer(), 0.5);
    EXPECT_EQ(map.Zoom(), 0.1f);
    ExpectRange(map, 0, 160, 0, 160);
}

TEST(clsMapInfo, ZoomInByZeroOnlyRefitsTheRange)
{
    clsMapInfo map;
    map.Multiplyer(10);
    map.XStart(40);
    map.Xend(60);
    map.YStart(100);
    map.Yend(110);
    // Centre 50 with a half width of 400 / 10 / 2 = 20 gives 30..70; centre 105 with a half height
    // of 15 gives 90..120.
    map.ZoomIn(BoxOf(400, 300), 0);
    EXPECT_EQ(map.Multiplyer(), 10);
    ExpectRange(map, 30, 70, 90, 120);
}

TEST(clsMapInfo, ZoomAtAnEdgeMovesTheCentreInwards)
{
    clsMapInfo map;
    map.XStart(0);
    map.Xend(20);
    map.Multiplyer(10);
    map.ZoomIn(BoxOf(400, 300), 0); // centre 10, half width 20: cut at 0
    EXPECT_EQ(map.XStart(), 0);
    // Only the start is clamped and the end keeps 30, so the next centre moves inward to 15.
    EXPECT_EQ(map.Xend(), 30);
    map.ZoomIn(BoxOf(400, 300), 0); // centre now 15
    EXPECT_EQ(map.XStart(), 0);
    EXPECT_EQ(map.Xend(), 35);
}

TEST(clsMapInfo, SettersClampOnlyTheSideTheyGuard)
{
    // Each row passes one value to every setter and gives the start, end and scale it must leave.
    // Starts are floored at 0, ends capped at 160 and the scale floored at 0.5. NaN leaves the
    // start at 0, the end at 160 and the scale at 0.5.
    const struct {
        double value;
        double xStart, xEnd, multiplyer;
    } cases[] = {
        {-3, 0, -3, 0.5},
        {170, 170, 160, 170},
        {0.25, 0.25, 0.25, 0.5},
        {160, 160, 160, 160},
        {0.5, 0.5, 0.5, 0.5},
        {std::numeric_limits<double>::quiet_NaN(), 0, 160, 0.5},
    };
    for (const auto& c : cases) {
        clsMapInfo map;
        map.XStart(c.value);
        map.YStart(c.value);
        map.Xend(c.value);
        map.Yend(c.value);
        map.Multiplyer(c.value);
        EXPECT_EQ(map.XStart(), c.xStart) << c.value;
        EXPECT_EQ(map.YStart(), c.xStart) << c.value;
        EXPECT_EQ(map.Xend(), c.xEnd) << c.value;
        EXPECT_EQ(map.Yend(), c.xEnd) << c.value;
        EXPECT_EQ(map.Multiplyer(), c.multiplyer) << c.value;
    }
}

TEST(clsMapInfo, ZoomRoundsTheScaleToTwoDecimalsHalvesToEven)
{
    // For example, 0.625 / 5 = 0.125 rounds to 0.12 and 1.875 / 5 = 0.375 rounds to 0.38, each
    // time to the even digit.
    const struct {
        double multiplyer;
        float zoom;
    } cases[] = {
        {0.625, 0.12f}, {1.875, 0.38f}, {2.5, 0.5f}, {66.5, 13.3f}, {5, 1.0f}, {12.3456, 2.47f},
    };
    for (const auto& c : cases) {
        clsMapInfo map;
        map.Multiplyer(c.multiplyer);
        EXPECT_EQ(map.Zoom(), c.zoom) << c.multiplyer;
    }
}

TEST(clsMapInfo, AScaleBeyondTheFloatRangeIsInfiniteNotAFault)
{
    clsMapInfo map;
    // 1e300 / 5 overflows float to infinity; half extents of 400 / 1e300 come to nothing, so the
    // range shrinks onto centre 80.
    map.Multiplyer(1e300);
    EXPECT_TRUE(std::isinf(map.Zoom()));
    map.ZoomIn(BoxOf(400, 300), 0);
    ExpectRange(map, 80, 80, 80, 80);
}

TEST(clsMapInfo, ConvertsBetweenViewCellsAndMetres)
{
    clsMapInfo map;
    // At scale 2.5 and start 0, pixel 200 is cell 200 / 2.5 = 80. Metres are 5 per cell from
    // centre cell 80, with y metres falling as cells go down, so cell 80 gives -0 on y.
    EXPECT_EQ(map.ViewToCellX(200), 80);
    EXPECT_EQ(clsMapInfo::CellToMetresX(80), 0);
    EXPECT_EQ(map.ViewToCellY(0), 0);
    EXPECT_EQ(clsMapInfo::CellToMetresY(0), 400);
    EXPECT_EQ(clsMapInfo::CellToMetresX(0), -400);
    EXPECT_EQ(clsMapInfo::CellToMetresX(160), 400);
    EXPECT_EQ(clsMapInfo::CellToMetresY(160), -400);
    EXPECT_TRUE(std::signbit(clsMapInfo::CellToMetresY(80)));

    map.Multiplyer(10);
    map.XStart(20);
    map.YStart(30);
    // A cell is pixel / scale + start: 37 / 10 + 20 = 23.7. Going back, (23.5 - 20) * 10 = 35.
    EXPECT_DOUBLE_EQ(map.ViewToCellX(37), 23.7);
    EXPECT_DOUBLE_EQ(map.ViewToCellY(52), 35.2);
    EXPECT_EQ(map.CellToViewX(23.5), 35);
    EXPECT_EQ(map.CellToViewY(35), 50);
    // Metres to view pixels: cell 23.5 is -282.5 m east, cell 35 is 225 m north.
    EXPECT_DOUBLE_EQ(map.MetresToViewX(-282.5), 35);
    EXPECT_DOUBLE_EQ(map.MetresToViewY(225), 50);
}

} // namespace
} // namespace scrivala
