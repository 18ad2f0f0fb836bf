/*
 * Tests the two overlay controls drawn on a host widget. ShapeControl takes float positions and
 * sizes and places itself on whole pixels, keeping far or undefined positions off the visible
 * area. LineControl sizes itself to the box spanned by its two end points. A grab of the host
 * shows the solid and dotted borders, and both controls let mouse events pass to what lies
 * beneath.
 */
#include "platform/LineControl.h"
#include "platform/ShapeControl.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scrivala {
namespace {

TEST(ShapeControl, SitsAtTheNearestWholePixels)
{
    QWidget host;
    ShapeControl mark(&host, ShapeControl::Circle);
    // 63.5 must place the mark at 64 and 62.5 at 62, halves going to the even pixel, while Top()
    // still returns the float that was set.
    mark.Left(-10);
    mark.Top(63.5f);
    mark.Width(8);
    mark.Height(8);
    EXPECT_EQ(mark.geometry(), QRect(-10, 64, 8, 8));
    EXPECT_EQ(mark.Top(), 63.5f);

    mark.Top(62.5f);
    EXPECT_EQ(mark.y(), 62);
}

// A mark moved far off the picture stays off it: huge, infinite or undefined
// positions never wrap round to a place on screen.
TEST(ShapeControl, FarPositionsStayFarAway)
{
    QWidget host;
    ShapeControl mark(&host);
    mark.Width(8);
    mark.Height(8);
    const float inf = std::numeric_limits<float>::infinity();
    // Both 1e30 and infinity must land beyond ±100000 instead of wrapping into a visible position;
    // NaN must give 0.
    for (const float far : { 1e30f, inf }) {
        mark.Left(far);
        EXPECT_GT(mark.x(), 100000);
        mark.Left(-far);
        EXPECT_LT(mark.x(), -100000);
    }
    mark.Left(std::nanf(""));
    EXPECT_EQ(mark.x(), 0);
}

TEST(ShapeControl, DottedBorderLeavesGaps)
{
    QWidget host;
    host.resize(40, 20);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    host.setPalette(white);
    host.setAutoFillBackground(true);
    ShapeControl mark(&host);
    // Given as 0x0000FF yet counted as red on the edge below: the low byte of this value is red.
    mark.BorderColor(0x0000FF);
    mark.Width(30);
    mark.Height(10);

    const auto redOnTopEdge = [&] {
        const QImage shot = host.grab().toImage();
        int red = 0;
        // Counts red pixels along the top row of the 30-pixel-wide mark. The solid border fills
        // all 30, and the dotted one must leave between 6 and 24.
        for (int x = 0; x < 30; ++x)
            red += QColor(shot.pixel(x, 0)) == QColor(Qt::red);
        return red;
    };
    EXPECT_EQ(mark.BorderStyle(), ShapeControl::Solid);
    EXPECT_EQ(redOnTopEdge(), 30);
    mark.BorderStyle(ShapeControl::Dot);
    const int dotted = redOnTopEdge();
    EXPECT_GT(dotted, 5);
    EXPECT_LT(dotted, 25);
}

TEST(LineControl, CoversTheBoxOfItsEndPoints)
{
    QWidget host;
    LineControl line(&host);
    line.X1(96);
    line.Y1(64);
    line.X2(176);
    line.Y2(64);
    // A horizontal line from 96 to 176 is 81 pixels wide and 1 high, both end pixels included.
    EXPECT_EQ(line.geometry(), QRect(96, 64, 81, 1));

    line.X2(40);
    line.Y2(10);
    // With end points (96,64) and (40,10) the box starts at the smaller coordinates: width 96 − 40
    // + 1 = 57, height 64 − 10 + 1 = 55. X2() returns the float that was set.
    EXPECT_EQ(line.geometry(), QRect(40, 10, 57, 55));
    EXPECT_EQ(line.X2(), 40.0f);
}

TEST(OverlayControls, LetTheMouseThrough)
{
    QWidget host;
    ShapeControl mark(&host);
    LineControl line(&host);
    EXPECT_TRUE(mark.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace scrivala
