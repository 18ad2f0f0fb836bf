#include "mapview/modMapDrawing.h"

#include "scene/VelkObject.h"
#include "tests/mapview/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace scrivala {
namespace {

using testsupport::Canvas;
using testsupport::Pixels;

constexpr int32_t Unscaled = 0x8080FF;
constexpr int32_t Scaled = 0x80FF80;
constexpr int32_t GridInk = 0x0000FF;
constexpr int32_t Stale = 0x123456;

// A map box of the given size with its surface, its pixels first set to a
// colour no drawing uses, so that whatever a drawing leaves alone shows.
struct MapBox {
    MapBox(int w, int h)
        : canvas(w, h, true)
        , width(w)
        , height(h)
    {
        pic.SetToPicBox(canvas.Box());
        pic.FPsetBox(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h), Stale);
    }

    int32_t At(int x, int y) const
    {
        const uint8_t* p = canvas.At(x, y);
        return p[2] | p[1] << 8 | p[0] << 16;
    }

    void Terrain(const clsMapInfo& view, const TopoColorTable& colors)
    {
        DrawTerrain(pic, view, colors, static_cast<float>(width), static_cast<float>(height));
    }

    Canvas canvas;
    clsFastPic pic;
    int width;
    int height;
};

// Every cell a colour of its own: red from the column, green from the row.
const TopoColorTable& Distinct()
{
    static const TopoColorTable colors = [] {
        TopoColorTable table {};
        for (int c = 0; c < kMapCells; ++c)
            for (int r = 0; r < kMapCells; ++r)
                table[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = (c + 1) | (r + 1) << 8 | 0x400000;
        return table;
    }();
    return colors;
}

int32_t Cell(int column, int row)
{
    return Distinct()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

clsMapInfo View(double xs, double ys, double xe, double ye, double m)
{
    clsMapInfo view;
    view.Multiplyer(m);
    view.XStart(xs);
    view.YStart(ys);
    view.Xend(xe);
    view.Yend(ye);
    return view;
}

// The cell that shows at pixel p of the default view: cells lie 3 pixels wide at
// floor(2.5 c), and a later cell covers the pixel it shares with the one before.
int DefaultOwner(int p)
{
    int owner = -1;
    for (int c = 0; c < kMapCells; ++c)
        if (static_cast<int>(std::floor(2.5 * c)) <= p && p <= static_cast<int>(std::floor(2.5 * c)) + 2)
            owner = c;
    return owner;
}

TEST(DrawTerrain, BeforeAnyMapEveryVisibleCellIsBlack)
{
    MapBox box(400, 300);
    const TopoColorTable black {};
    box.Terrain(clsMapInfo(), black);

    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(box.At(x, y), 0) << x << "," << y;
}

TEST(DrawTerrain, DefaultViewInAWideBoxPaintsThreePixelCellsOnWhite)
{
    MapBox box(500, 450);
    box.Terrain(clsMapInfo(), Distinct());

    for (int y = 0; y < 450; ++y) {
        for (int x = 0; x < 500; ++x) {
            const int column = DefaultOwner(x);
            const int row = DefaultOwner(y);
            const int32_t expected = column < 0 || row < 0 ? kMapWhite : Cell(column, row);
            ASSERT_EQ(box.At(x, y), expected) << x << "," << y;
        }
    }
    // Cells start at 0, 2, 5, 7, 10 ...; cell 160 ends at pixel 402.
    EXPECT_EQ(box.At(1, 0), Cell(0, 0));
    EXPECT_EQ(box.At(2, 0), Cell(1, 0));
    EXPECT_EQ(box.At(5, 0), Cell(2, 0));
    EXPECT_EQ(box.At(7, 0), Cell(3, 0));
    EXPECT_EQ(box.At(402, 402), Cell(160, 160));
    EXPECT_EQ(box.At(403, 0), kMapWhite);
}

TEST(DrawTerrain, APartlyVisibleFirstColumnShowsAsFarAsItReaches)
{
    const struct {
        double xStart;
        int partial;      // column painted from x = 0, or -1 for none
        int partialLast;  // its last pixel
        int firstWhole;   // the first whole column and where it starts
        int firstWholeAt;
    } cases[] = {
        { 10.5, 10, 4, 11, 5 },
        { 11.5, 11, 4, 12, 5 },
        { 10.95, -1, -1, 11, 0 },
    };
    for (const auto& c : cases) {
        MapBox box(300, 200);
        box.Terrain(View(c.xStart, 0, c.xStart + 30, 20, 10), Distinct());
        for (int x = 0; x <= c.partialLast; ++x)
            EXPECT_EQ(box.At(x, 3), Cell(c.partial, 0)) << c.xStart << " x " << x;
        // The whole column covers its 11 pixels but the last, which the next one takes.
        for (int x = c.firstWholeAt; x < c.firstWholeAt + 10; ++x)
            EXPECT_EQ(box.At(x, 3), Cell(c.firstWhole, 0)) << c.xStart << " x " << x;
        EXPECT_EQ(box.At(c.firstWholeAt + 10, 3), Cell(c.firstWhole + 1, 0)) << c.xStart;
    }
}

TEST(DrawTerrain, APartlyVisibleCornerTakesItsOwnCell)
{
    MapBox box(300, 200);
    box.Terrain(View(10.5, 20.5, 40.5, 40.5, 10), Distinct());

    EXPECT_EQ(box.At(0, 0), Cell(10, 20));
    EXPECT_EQ(box.At(4, 4), Cell(10, 20));
    EXPECT_EQ(box.At(4, 5), Cell(10, 21)); // the partial column, next row
    EXPECT_EQ(box.At(5, 4), Cell(11, 20)); // the partial row, next column
    EXPECT_EQ(box.At(5, 5), Cell(11, 21));
    EXPECT_EQ(box.At(299, 199), Cell(40, 40));
}

TEST(DrawTerrain, AtHalfAPixelPerCellTheLaterOfTwoCellsShows)
{
    MapBox box(100, 100);
    box.Terrain(View(0, 0, 160, 160, 0.5), Distinct());

    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(box.At(x, 10), Cell(2 * x + 1, 21)) << x;
    EXPECT_EQ(box.At(80, 80), Cell(160, 160));
    EXPECT_EQ(box.At(81, 10), kMapWhite);
    EXPECT_EQ(box.At(10, 81), kMapWhite);
}

TEST(DrawTerrain, CellsOfAPictureSmallerThanTheMapArePaintedWhite)
{
    TopoColorTable colors {};
    colors[0][0] = -1;
    MapBox box(400, 300);
    box.Terrain(clsMapInfo(), colors);
    EXPECT_EQ(box.At(0, 0), kMapWhite);
    EXPECT_EQ(box.At(3, 3), 0);
}

// A cell larger than the 16-bit pixel range still paints the part of it that
// the box shows, so the picture never keeps what an earlier redraw left.
TEST(DrawTerrain, CellsBeyondTheSixteenBitRangeStillPaint)
{
    MapBox box(300, 200);
    box.Terrain(View(80.25, 80.25, 80.253, 80.252, 100000), Distinct());

    for (const auto& [x, y] : { std::pair { 0, 0 }, { 150, 100 }, { 299, 199 } })
        EXPECT_EQ(box.At(x, y), Cell(80, 80)) << x << "," << y;
    EXPECT_TRUE(box.canvas.OnlyPixelsWritten());
}

// A fresh surface: every pixel 0, so that what a drawing paints shows in Painted().
struct Surface {
    Surface(int w, int h)
        : canvas(w, h)
    {
        pic.SetToPicBox(canvas.Box());
    }

    Canvas canvas;
    clsFastPic pic;
};

struct Scene {
    VelkObject& Add(const std::string& type, double x, double y, double heading = 0)
    {
        objects.emplace_back();
        VelkObject& o = objects.back();
        o.TypeName(type);
        o.PosX(x);
        o.PosY(y);
        o.Direction(heading);
        return o;
    }

    std::vector<const VelkObject*> Pointers() const
    {
        std::vector<const VelkObject*> all;
        for (const VelkObject& o : objects)
            all.push_back(&o);
        return all;
    }

    std::vector<VelkObject> objects = [] {
        std::vector<VelkObject> v;
        v.reserve(16);
        return v;
    }();
};

TEST(DrawObjects, SmallFootprintsGetAFixedCircleInTheUnscaledColour)
{
    Scene scene;
    scene.Add("WheeledShooter", 0, 0, 45); // radius 1.25 m
    const clsMapInfo view;

    Surface drawn(400, 400);
    DrawObjects(drawn.pic, view, scene.Pointers(), Unscaled, Scaled);

    Surface expected(400, 400);
    expected.pic.FCircle(200, 200, 3, Unscaled);
    expected.pic.FDegLine(200, 200, 45, 5, Scaled);

    EXPECT_FALSE(drawn.canvas.Painted().empty());
    EXPECT_EQ(drawn.canvas.Painted(), expected.canvas.Painted());
    for (const auto& [x, y] : expected.canvas.Painted())
        EXPECT_EQ(std::vector<uint8_t>(drawn.canvas.At(x, y), drawn.canvas.At(x, y) + 3),
            std::vector<uint8_t>(expected.canvas.At(x, y), expected.canvas.At(x, y) + 3));
}

TEST(DrawObjects, LargerFootprintsAreDrawnToScale)
{
    Scene scene;
    scene.Add("WheeledShooter", 0, 0, 90);
    clsMapInfo view;
    view.ZoomIn(PicBox { 400, 300 }, 64); // 66.5 pixels a cell: a radius of 16.625 pixels

    Surface drawn(400, 300);
    DrawObjects(drawn.pic, view, scene.Pointers(), Unscaled, Scaled);

    Surface expected(400, 300);
    const auto px = static_cast<int16_t>(std::lround(view.MetresToViewX(0)));
    const auto py = static_cast<int16_t>(std::lround(view.MetresToViewY(0)));
    expected.pic.FCircle(px, py, 16, Scaled);
    expected.pic.FDegLine(px, py, 90, 18, Scaled);

    EXPECT_EQ(drawn.canvas.Painted(), expected.canvas.Painted());
    EXPECT_EQ(drawn.canvas.Painted().count({ px, py + 18 }), 1u); // the tick's end, straight down
}

TEST(DrawObjects, VisibilityUsesWholeMetreBounds)
{
    Scene scene;
    scene.Add("Mine", -349.9, 0); // left edge -349.8 m, bound -350
    const clsMapInfo view = View(10.04, 0, 160, 160, 2.5);

    Surface drawn(400, 400);
    DrawObjects(drawn.pic, view, scene.Pointers(), Unscaled, Scaled);
    EXPECT_FALSE(drawn.canvas.Painted().empty());

    Scene outside;
    outside.Add("Mine", -350.6, 0);
    Surface none(400, 400);
    DrawObjects(none.pic, view, outside.Pointers(), Unscaled, Scaled);
    EXPECT_TRUE(none.canvas.Painted().empty());
}

TEST(DrawObjects, BeyondTheSixteenBitRangeNothingWraps)
{
    // A Portico's 31 m at 6000 pixels a cell make a radius of 37200 pixels: no
    // circle fits 16 bits; the tick is cut to the range.
    Scene scene;
    scene.Add("Portico", 0, 0, 0);
    clsMapInfo view;
    view.ZoomIn(PicBox { 300, 200 }, 6000);

    Surface drawn(300, 200);
    DrawObjects(drawn.pic, view, scene.Pointers(), Unscaled, Scaled);

    Surface expected(300, 200);
    expected.pic.FDegLine(150, 100, 0, 32767, Scaled);
    EXPECT_EQ(drawn.canvas.Painted(), expected.canvas.Painted());
    EXPECT_EQ(drawn.canvas.Painted().size(), 150u);

    // A range wider than the 16-bit pixels puts far objects' centres beyond it.
    Scene far;
    far.Add("Mine", 100, 0);
    Surface none(300, 200);
    DrawObjects(none.pic, View(0, 0, 160, 160, 1000), far.Pointers(), Unscaled, Scaled);
    EXPECT_TRUE(none.canvas.Painted().empty());
    EXPECT_TRUE(none.canvas.OnlyPixelsWritten());
}

Pixels GridDots(double space, const clsMapInfo& view, int w, int h)
{
    Surface surface(w, h);
    DrawGrid(surface.pic, view, space, GridInk, static_cast<float>(w), static_cast<float>(h));
    return surface.canvas.Painted();
}

TEST(DrawGrid, DotsEveryGridSpaceWhenFarEnoughApart)
{
    EXPECT_TRUE(GridDots(1, clsMapInfo(), 100, 80).empty()); // 0.5 pixels apart

    Pixels every4;
    for (int x = 0; x < 100; x += 4)
        for (int y = 0; y < 80; y += 4)
            every4.insert({ x, y });
    EXPECT_EQ(GridDots(1, View(0, 0, 160, 160, 20), 100, 80), every4);
}

TEST(DrawGrid, DotsLieOnMultiplesOfTheSpacingInMetres)
{
    // 10.1 cells is -349.5 m; the first line, -350 m, lies 2 pixels left of the box.
    Pixels dots;
    for (int x = 18; x < 100; x += 20)
        for (int y = 0; y < 80; y += 20)
            dots.insert({ x, y });
    EXPECT_EQ(GridDots(5, View(10.1, 0, 160, 160, 20), 100, 80), dots);
}

TEST(DrawGrid, NoSpacingDrawsNothing)
{
    const clsMapInfo view = View(0, 0, 160, 160, 20);
    for (const double space : { 0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity() })
        EXPECT_TRUE(GridDots(space, view, 100, 80).empty()) << space;
}

} // namespace
} // namespace scrivala
