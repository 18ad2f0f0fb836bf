/*
 * Tests the shape drawing of clsFastPic against exact pixel sets on a Canvas: circles, two-point
 * lines, lines by angle or toward a second point, and vertical colour gradients. Drawn binds a
 * fresh 200 x 150 surface, runs one drawing, checks that no guard byte changed and returns the
 * painted pixels. The clipping test draws each shape near an edge on a surface 40 pixels larger on
 * every side, cuts that picture back to the small window, and requires the small surface to show
 * exactly the same pixels. Several cases use coordinates and sizes at the ends of the 16-bit
 * range.
 */
#include "mapview/clsFastPic.h"

#include "tests/mapview/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace scrivala {
namespace {

using testsupport::Around;
using testsupport::Canvas;
using testsupport::Ink;
using testsupport::Pixel;
using testsupport::Pixels;


// Draws on a fresh 200 x 150 surface and returns the pixels set.
Pixels Drawn(const std::function<void(clsFastPic&)>& draw, bool topDown = false)
{
    // Painted and At translate memory order back to picture coordinates, so topDown changes where
    // bytes land but not the pixel set returned.
    Canvas canvas(200, 150, topDown);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());
    draw(pic);
    // The guard check runs inside each caller's test, so a stray write fails the very case that
    // made it.
    EXPECT_TRUE(canvas.OnlyPixelsWritten());
    return canvas.Painted();
}

TEST(clsFastPicShapes, CircleOfRadiusThreeHasSixteenPixels)
{
    // As offsets from (10, 10): three pixels on the top and bottom rows, three on the left and
    // right columns, and the four (±2, ±2) diagonal points, with nothing inside the ring.
    const Pixels expected = Around(10, 10,
                                   {{0, -3}, {0, 3}, {1, -3}, {1, 3}, {-1, -3}, {-1, 3}, {2, -2}, {2, 2}, {-2, -2},
                                    {-2, 2}, {3, 0}, {-3, 0}, {3, 1}, {3, -1}, {-3, 1}, {-3, -1}});
    EXPECT_EQ(Drawn([](clsFastPic& p) { p.FCircle(10, 10, 3, Ink); }), expected);
}

TEST(clsFastPicShapes, CircleOfRadiusTenHasFiftySixPixels)
{
    // Each column offset with its rows, as offsets from the centre; the left
    // half mirrors the right.
    const std::vector<std::pair<int, std::vector<int>>> columns = {
        {0, {-10, 10}},        {1, {-10, 10}},          {2, {-10, 10}},        {3, {-10, 10}},
        {4, {-9, 9}},          {5, {-9, 9}},            {6, {-8, 8}},          {7, {-7, 7}},
        {8, {-6, 6}},          {9, {-4, -3, 3, 4}},     {10, {-3, -2, -1, 0, 1, 2, 3}},
    };
    std::vector<Pixel> offsets;
    for (const auto& [dx, rows] : columns)
        for (int dy : rows) {
            offsets.push_back({dx, dy});
            offsets.push_back({-dx, dy});
        }
    const Pixels expected = Around(50, 50, offsets);
    // Column 0 pushes its two pixels twice and the set keeps them once: 2 + 4 × 8 for columns 1 to
    // 8, + 8 for column 9, + 14 for column 10 gives 56. The assertion guards the table itself
    // before the drawing is compared.
    ASSERT_EQ(expected.size(), 56u);

    const Pixels drawn = Drawn([](clsFastPic& p) { p.FCircle(50, 50, 10, Ink); });
    EXPECT_EQ(drawn, expected);
    // These are offsets (9, −5) and (8, −5), pixels just inside the ring that the set already
    // excludes; naming them makes a failure there easy to read.
    EXPECT_FALSE(drawn.contains({59, 45}));
    EXPECT_FALSE(drawn.contains({58, 45}));
}

TEST(clsFastPicShapes, CircleOfRadiusZeroIsItsCentreAndNegativeIsNothing)
{
    // Drawn still checks the guard bytes for the case that sets nothing.
    EXPECT_EQ(Drawn([](clsFastPic& p) { p.FCircle(10, 10, 0, Ink); }), (Pixels{{10, 10}}));
    EXPECT_TRUE(Drawn([](clsFastPic& p) { p.FCircle(10, 10, -1, Ink); }).empty());
}

TEST(clsFastPicShapes, LinesWalkFromLeftToRightWithRunsUpwards)
{
    // Offsets from (10, 10). Swapping the end points gives the same pixels, and the drawing is
    // laid out column by column with a vertical run in each. Upright and level lines include both
    // ends, while coincident ends draw nothing.
    const struct {
        int16_t x1, y1, x2, y2;
        Pixels expected;
    } cases[] = {
        {0, 0, 2, 5, {{0, 0}, {1, 2}, {1, 1}, {2, 5}, {2, 4}, {2, 3}}},
        {2, 5, 0, 0, {{0, 0}, {1, 2}, {1, 1}, {2, 5}, {2, 4}, {2, 3}}},
        // Going up the screen the runs leave gaps and reach above the end.
        {0, 5, 2, 0, {{0, 5}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, -1}}},
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {4, 1, 4, 4, {{4, 4}, {4, 3}, {4, 2}, {4, 1}}},
        {4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}, {4, 1}}},
        {4, 4, 4, 4, {}},
        {3, 7, 6, 7, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}},
    };
    for (const auto& c : cases) {
        // Drawn 10 pixels in from the corner so that (2, -1) is on the surface.
        const Pixels drawn = Drawn([&](clsFastPic& p) {
            p.FLine(static_cast<int16_t>(c.x1 + 10), static_cast<int16_t>(c.y1 + 10), static_cast<int16_t>(c.x2 + 10),
                    static_cast<int16_t>(c.y2 + 10), Ink);
        });
        // Pixels is a set, so its entries are copied into a vector to fit Around's offset list.
        std::vector<Pixel> offsets(c.expected.begin(), c.expected.end());
        EXPECT_EQ(drawn, Around(10, 10, offsets)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// Angles are in degrees from screen right with y growing downwards, so 90 points down the picture
// and 270 up. At length 5, the axis lines set six pixels and the diagonals five.
TEST(clsFastPicShapes, DegreeLinesPointClockwiseFromScreenRight)
{
    const struct {
        double deg;
        Pixels expected;
    } cases[] = {
        {0, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}},
        {360, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}},
        {90, {{10, 15}, {10, 14}, {10, 13}, {10, 12}, {10, 11}, {10, 10}}},
        {180, {{5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}}},
        {270, {{10, 10}, {10, 9}, {10, 8}, {10, 7}, {10, 6}, {10, 5}}},
        {45, {{10, 10}, {11, 11}, {12, 13}, {12, 12}, {13, 14}}},
        {315, {{10, 10}, {11, 9}, {12, 7}, {12, 6}, {13, 6}}},
        {225, {{7, 6}, {8, 7}, {9, 9}, {9, 8}, {10, 10}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn([&](clsFastPic& p) { p.FDegLine(10, 10, c.deg, 5, Ink); }), c.expected) << c.deg;

    // Zero length draws nothing, and so do NaN, both infinities and 1e300 used as the angle.
    EXPECT_TRUE(Drawn([](clsFastPic& p) { p.FDegLine(10, 10, 45, 0, Ink); }).empty());
    for (double nowhere : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300})
        EXPECT_TRUE(Drawn([&](clsFastPic& p) { p.FDegLine(10, 10, nowhere, 5, Ink); }).empty()) << nowhere;
}

// FDifLine draws from (10, 10) for the given length toward the second point. Only its direction
// counts: (0, 0) gives the 225-degree pixels of the previous test and (20, 20) the 45-degree ones.
// A second point equal to the first draws like angle 0.
TEST(clsFastPicShapes, DifLinesTakeOnlyTheDirectionOfTheSecondPoint)
{
    const struct {
        // The fields are int16_t, so −32768 is the lowest second point a case can give; its
        // difference from 10 does not fit in 16 bits.
        int16_t x2, y2, length;
        Pixels expected;
    } cases[] = {
        {0, 0, 5, {{7, 6}, {8, 7}, {9, 9}, {9, 8}, {10, 10}}},
        {10, 10, 5, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}},
        {12, 10, 5, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}},
        {10, 11, 5, {{10, 15}, {10, 14}, {10, 13}, {10, 12}, {10, 11}, {10, 10}}},
        {10, 0, 5, {{10, 10}, {10, 9}, {10, 8}, {10, 7}, {10, 6}, {10, 5}}},
        {0, 10, 5, {{5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}}},
        {20, 20, 5, {{10, 10}, {11, 11}, {12, 13}, {12, 12}, {13, 14}}},
        {20, 0, 5, {{10, 10}, {11, 9}, {12, 7}, {12, 6}, {13, 6}}},
        // Beyond the reach of 16-bit squares the direction is still true.
        {200, 10, 5, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}},
        {30010, 30010, 5, {{10, 10}, {11, 11}, {12, 13}, {12, 12}, {13, 14}}},
        {-32768, 10, 5, {{5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}}},
        {0, 0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn([&](clsFastPic& p) { p.FDifLine(10, 10, c.x2, c.y2, c.length, Ink); }), c.expected)
            << c.x2 << "," << c.y2;
}

// Every shape near every edge and corner is drawn as on a larger surface, cut at
// the edge, with nothing written outside the pixels.
TEST(clsFastPicShapes, ShapesAreClippedPixelByPixelAtEveryEdge)
{
    // Each shape takes the offset to draw at, so one lambda serves both the enlarged reference
    // surface (offset 40) and the real one (offset 0).
    struct Shape {
        std::string name;
        std::function<void(clsFastPic&, int, int)> draw; // at an offset of (dx, dy)
    };
    // The offset is added in int, then narrowed to int16_t. With the largest anchor, reach and
    // margin, 203 + 14 + 40, the value stays far inside that range.
    const auto at = [](int v, int d) { return static_cast<int16_t>(v + d); };
    // Anchors cover the four corners, the middle of each edge, and two points outside the surface:
    // left of it at (−3, 40) and past the bottom-right corner at (203, 152).
    const std::vector<std::pair<int, int>> anchors = {
        {0, 0}, {199, 0}, {0, 149}, {199, 149}, {100, 0}, {100, 149}, {0, 75}, {199, 75}, {-3, 40}, {203, 152},
    };
    for (const auto& [ax, ay] : anchors) {
        // The shapes are rebuilt for each anchor, because their lambdas capture the current anchor
        // by reference and are used only within this iteration.
        const std::vector<Shape> shapes = {
            {"circle", [&](clsFastPic& p, int dx, int dy) { p.FCircle(at(ax, dx), at(ay, dy), 10, Ink); }},
            {"box", [&](clsFastPic& p, int dx, int dy) { p.FPsetBox(at(ax - 7, dx), at(ay - 5, dy), 14, 10, Ink); }},
            {"line", [&](clsFastPic& p, int dx, int dy) {
                 p.FLine(at(ax - 12, dx), at(ay + 9, dy), at(ax + 12, dx), at(ay - 7, dy), Ink);
             }},
            {"steep", [&](clsFastPic& p, int dx, int dy) {
                 p.FLine(at(ax - 2, dx), at(ay - 15, dy), at(ax + 3, dx), at(ay + 15, dy), Ink);
             }},
            {"upright", [&](clsFastPic& p, int dx, int dy) {
                 p.FLine(at(ax, dx), at(ay - 8, dy), at(ax, dx), at(ay + 8, dy), Ink);
             }},
            {"tick", [&](clsFastPic& p, int dx, int dy) { p.FDegLine(at(ax, dx), at(ay, dy), 135, 12, Ink); }},
            {"dif", [&](clsFastPic& p, int dx, int dy) {
                 p.FDifLine(at(ax, dx), at(ay, dy), at(ax + 5, dx), at(ay - 9, dy), 14, Ink);
             }},
        };
        for (const auto& shape : shapes) {
            // Each shape reaches at most 15 pixels from its anchor (the steep line in y), so a
            // margin of 40 keeps the reference drawing itself unclipped, even from (−3, 40) and
            // (203, 152).
            constexpr int margin = 40;
            Canvas big(200 + 2 * margin, 150 + 2 * margin);
            clsFastPic whole;
            whole.SetToPicBox(big.Box());
            shape.draw(whole, margin, margin);
            // Reference pixels that fall in the 200 x 150 window are moved back by the margin;
            // this set is the exact cut picture the small surface must show.
            Pixels expected;
            for (const auto& [x, y] : big.Painted())
                if (x >= margin && x < 200 + margin && y >= margin && y < 150 + margin)
                    expected.insert({x - margin, y - margin});

            // Both memory orders must give these pixels and leave every guard byte intact.
            for (bool topDown : {false, true}) {
                Canvas canvas(200, 150, topDown);
                clsFastPic pic;
                pic.SetToPicBox(canvas.Box());
                shape.draw(pic, 0, 0);
                EXPECT_EQ(canvas.Painted(), expected) << shape.name << " at " << ax << "," << ay;
                EXPECT_TRUE(canvas.OnlyPixelsWritten()) << shape.name << " at " << ax << "," << ay;
            }
        }
    }
}

TEST(clsFastPicShapes, SizesBeyondSixteenBitSquaresAreDrawnWhole)
{
    // A circle of radius 200: every column offset carries its circle point.
    Canvas canvas(600, 500);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());
    pic.FCircle(300, 250, 200, Ink);
    const Pixels drawn = canvas.Painted();
    // For each column offset i, h is the circle's height rounded to the nearest whole number, and
    // both that column's top and bottom pixels must be set. Radius squared is already 40000, more
    // than a signed 16-bit value holds.
    for (int i = -200; i <= 200; ++i) {
        const int h = static_cast<int>(std::nearbyint(std::sqrt(200.0 * 200.0 - i * i)));
        ASSERT_TRUE(drawn.contains({300 + i, 250 - h})) << i;
        ASSERT_TRUE(drawn.contains({300 + i, 250 + h})) << i;
    }
    // No painted pixel may lie more than 1.5 from the true radius, so the ring carries no stray
    // points.
    for (const auto& [x, y] : drawn)
        EXPECT_NEAR(std::hypot(x - 300, y - 250), 200, 1.5) << x << "," << y;

    // A tick of length 500 across a 200 x 150 surface fills its row.
    Pixels row;
    for (int x = 0; x < 200; ++x)
        row.insert({x, 75});
    EXPECT_EQ(Drawn([](clsFastPic& p) { p.FDegLine(-100, 75, 0, 500, Ink); }), row);
    EXPECT_EQ(Drawn([](clsFastPic& p) { p.FDifLine(-100, 75, 32767, 75, 32767, Ink); }), row);

    // Lines between the far ends of the 16-bit range keep their slope.
    Pixels diagonal;
    for (int i = 0; i < 150; ++i)
        diagonal.insert({i, i});
    // From corner to corner of the 16-bit range the slope is exactly 65535 / 65535 = 1. Only the
    // points (i, i) for the 150 lines fall on the surface.
    EXPECT_EQ(Drawn([](clsFastPic& p) { p.FLine(-32768, -32768, 32767, 32767, Ink); }), diagonal);

    // The largest circles pass far outside, drawing nothing.
    EXPECT_TRUE(Drawn([](clsFastPic& p) { p.FCircle(100, 75, 32767, Ink); }).empty());
    // The first centre is at most 125 from any surface pixel, so the surface lies wholly inside
    // the circle. The second centre is about 46000 away, so the surface lies wholly outside it;
    // either way no ring point is on the surface.
    EXPECT_TRUE(Drawn([](clsFastPic& p) { p.FCircle(-32768, -32768, 32767, Ink); }).empty());
}

TEST(clsFastPicShapes, ColorGradRunsFromTheStartColourDownToTheFinalOne)
{
    Canvas canvas(3, 256);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());
    // The arguments are red, green and blue for the top line, then for the bottom line. Over 256
    // lines the step is (255 − 0) / 255 = 1 a line, so line y from the top holds y in all three
    // bytes, in every column.
    pic.ColorGrad(0, 0, 0, 255, 255, 255);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 256; ++y) {
            const uint8_t* p = canvas.At(x, y);
            ASSERT_TRUE(p[0] == y && p[1] == y && p[2] == y) << x << "," << y;
        }

    Canvas tinted(2, 11);
    pic.SetToPicBox(tinted.Box());
    pic.ColorGrad(200, 100, 0, 100, 100, 50); // red falls by 10, blue rises by 5 a row
    const uint8_t* mid = tinted.At(1, 5);
    EXPECT_EQ(mid[0], 25);
    EXPECT_EQ(mid[1], 100);
    EXPECT_EQ(mid[2], 150);
    EXPECT_TRUE(tinted.OnlyPixelsWritten());
}

TEST(clsFastPicShapes, ColorGradOnOneRowShowsTheStartAndKeepsChannelsInRange)
{
    Canvas line(4, 1);
    clsFastPic pic;
    pic.SetToPicBox(line.Box());
    pic.ColorGrad(10, 20, 30, 255, 255, 255);
    // A single line takes the start colour, red 10, green 20, blue 30, stored in reverse byte
    // order.
    const uint8_t* p = line.At(3, 0);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);

    Canvas canvas(1, 3);
    pic.SetToPicBox(canvas.Box());
    // Channels outside 0 to 255 are clamped: red starts at 300 → 255 and ends at −300 → 0, and
    // green starts at −40 → 0 and ends at 400 → 255. Blue is 128 at both ends and stays 128 on the
    // middle line.
    pic.ColorGrad(300, -40, 128, -300, 400, 128);
    EXPECT_EQ(canvas.At(0, 0)[2], 255);
    EXPECT_EQ(canvas.At(0, 0)[1], 0);
    EXPECT_EQ(canvas.At(0, 2)[2], 0);
    EXPECT_EQ(canvas.At(0, 2)[1], 255);
    EXPECT_EQ(canvas.At(0, 1)[0], 128);
}

} // namespace
} // namespace scrivala
