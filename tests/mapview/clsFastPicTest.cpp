/*
 * Tests clsFastPic's pixel addressing and its simpler operations against Canvas memory. It covers
 * where FPset, FPsetRGB, FPsetBox and FPoint land in bottom-up and top-down memory, how colour
 * values become bytes, and how the box size given at binding limits the drawable area. Each test
 * binds the surface to a Canvas with SetToPicBox or UpdatePicBox, then inspects bytes through Row,
 * At and Painted and checks that nothing outside the pixel bytes changed. The picture's top line
 * is the last memory row of a bottom-up bitmap.
 */
#include "mapview/clsFastPic.h"

#include "tests/mapview/Canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace scrivala {
namespace {

using testsupport::Canvas;
using testsupport::Ink;
using testsupport::Pixels;


// Copies a pixel's three bytes in memory order (blue, green, red) so they compare as one array.
std::array<int, 3> BytesAt(const uint8_t* p)
{
    return {p[0], p[1], p[2]};
}

// Pixels x0..x1, y0..y1, ends included.
Pixels Block(int x0, int y0, int x1, int y1)
{
    Pixels pixels;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            pixels.insert({x, y});
    return pixels;
}

TEST(clsFastPic, AddressesTheBitmapBottomUpThreeBytesAPixel)
{
    Canvas canvas(200, 150);
    // 200 × 3 = 600 bytes is already a whole number of 4-byte words, so these rows carry no
    // padding.
    ASSERT_EQ(canvas.RowBytes(), 600);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());

    // (0, 0) is the picture's top-left, which in bottom-up memory starts row 149. Colour 0x332211
    // is written as bytes 0x33, 0x22, 0x11.
    pic.FPset(0, 0, 0x332211);
    EXPECT_EQ(BytesAt(canvas.Row(149)), (std::array<int, 3>{0x33, 0x22, 0x11}));
    pic.FPset(199, 149, 0x665544);
    // (199, 149) is the last pixel of the bottom line: memory row 0, at byte 199 × 3 = 597.
    EXPECT_EQ(BytesAt(canvas.Row(0) + 597), (std::array<int, 3>{0x66, 0x55, 0x44}));
    EXPECT_EQ(canvas.Painted(), (Pixels{{0, 0}, {199, 149}}));

    // Points just past each edge and at the ends of the 16-bit range are dropped without touching
    // memory.
    for (auto [x, y] : {std::pair{-1, 0}, {200, 0}, {0, 150}, {0, -1}, {-32768, 32767}})
        pic.FPset(static_cast<int16_t>(x), static_cast<int16_t>(y), Ink);
    EXPECT_EQ(canvas.Painted().size(), 2u);
    EXPECT_TRUE(canvas.OnlyPixelsWritten());
}

TEST(clsFastPic, ATopDownImageIsAddressedInPlace)
{
    // 37 × 3 = 111 bytes pad to 112, so each row here has one padding byte, which
    // OnlyPixelsWritten checks.
    Canvas bottomUp(37, 23);
    Canvas topDown(37, 23, true);
    clsFastPic a;
    clsFastPic b;
    a.SetToPicBox(bottomUp.Box());
    b.SetToPicBox(topDown.Box());
    // The same drawing, including a box cut at the left edge, must give identical pixels in
    // picture terms whatever the memory order.
    for (clsFastPic* pic : {&a, &b}) {
        pic->FPsetBox(-3, 4, 10, 2, Ink);
        pic->FCircle(30, 20, 6, 0x00FF00);
        pic->FLine(0, 22, 36, 0, 0xFF);
    }
    EXPECT_EQ(bottomUp.Painted(), topDown.Painted());
    EXPECT_FALSE(topDown.Painted().empty());
    // Line 0 of the picture is the first row of a top-down image's memory.
    b.FPset(0, 0, 0xABCDEF);
    // bmBits is the first byte after the leading guard, which in a top-down canvas holds the top
    // line's first pixel.
    EXPECT_EQ(BytesAt(topDown.Box().bmBits), (std::array<int, 3>{0xAB, 0xCD, 0xEF}));
    EXPECT_TRUE(topDown.OnlyPixelsWritten());
}

TEST(clsFastPic, DecodesColoursByTheirHexadecimalDigits)
{
    // The expected bytes follow the colour's hexadecimal text, padded to six digits: blue from its
    // first two digits, green from the next two, red from its last two. A negative value is read
    // as its eight-digit two's-complement text, so 0x12345678 gives 0x12, 0x34, 0x78.
    const struct {
        int32_t color;
        std::array<int, 3> blueGreenRed;
    } cases[] = {
        {0, {0, 0, 0}},
        {255, {0, 0, 255}},
        {8421631, {128, 128, 255}}, // 8080FF
        {0xFF0000, {255, 0, 0}},
        {0x00FF00, {0, 255, 0}},
        {0xFFFFFF, {255, 255, 255}},
        {0x010203, {1, 2, 3}},
        {-1, {255, 255, 255}},              // FFFFFFFF
        {0x1234567, {0x12, 0x34, 0x67}},    // seven digits
        {0x12345678, {0x12, 0x34, 0x78}},   // eight digits
        {-16777216, {0xFF, 0x00, 0x00}},    // FF000000
        {std::numeric_limits<int32_t>::min(), {0x80, 0x00, 0x00}},
    };
    // The point, the box, the zero-radius circle and the short line all use the same colour, so
    // every drawing path must decode it alike.
    for (const auto& c : cases) {
        Canvas canvas(8, 2);
        clsFastPic pic;
        pic.SetToPicBox(canvas.Box());
        pic.FPset(0, 0, c.color);
        pic.FPsetBox(1, 0, 6, 0, c.color);
        pic.FCircle(3, 1, 0, c.color);
        pic.FLine(0, 1, 2, 1, c.color);
        for (int x : {0, 1, 7})
            EXPECT_EQ(BytesAt(canvas.At(x, 0)), c.blueGreenRed) << c.color << " at " << x;
        for (int x : {0, 3})
            EXPECT_EQ(BytesAt(canvas.At(x, 1)), c.blueGreenRed) << c.color << " at " << x;
    }
}

TEST(clsFastPic, FPsetRGBWritesTheChannelsAsGiven)
{
    Canvas canvas(4, 4);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());
    pic.FPsetRGB(2, 1, 10, 20, 30);
    // x = 4 is one past the last column of a 4-pixel surface, so only the first call paints.
    pic.FPsetRGB(4, 1, 10, 20, 30);
    // The arguments are red, green, blue, so memory holds 30, 20, 10.
    EXPECT_EQ(BytesAt(canvas.At(2, 1)), (std::array<int, 3>{30, 20, 10}));
    EXPECT_EQ(canvas.Painted().size(), 1u);
}

TEST(clsFastPic, FPsetBoxFillsOneMoreThanItsSizeClippedToTheSurface)
{
    // A size of n fills n + 1 pixels and a negative size fills nothing; the rest is cut to columns
    // 0 to 199 and rows 0 to 149.
    const struct {
        int16_t x, y, width, height;
        Pixels expected;
    } cases[] = {
        {10, 20, 0, 0, {{10, 20}}},
        {10, 20, 2, 1, Block(10, 20, 12, 21)},
        {10, 20, -1, 3, {}},
        {10, 20, 3, -1, {}},
        {197, 147, 5, 5, Block(197, 147, 199, 149)},
        {-2, -3, 3, 4, Block(0, 0, 1, 1)},
        {-5, 10, -1, 0, {}},
        {0, 0, 200, 150, Block(0, 0, 199, 149)},
        {200, 0, 5, 5, {}},
        {0, 150, 5, 5, {}},
        {32767, 32767, 32767, 32767, {}},
        {-100, -100, 32767, 32767, Block(0, 0, 199, 149)},
        {-32768, -32768, 32767, 32767, {}},
    };
    // In the last cases a box at 32767 lies off the surface, and one starting at −32768 with size
    // 32767 ends at −1, just short of row and column 0.
    for (const auto& c : cases) {
        Canvas canvas(200, 150);
        clsFastPic pic;
        pic.SetToPicBox(canvas.Box());
        pic.FPsetBox(c.x, c.y, c.width, c.height, Ink);
        EXPECT_EQ(canvas.Painted(), c.expected) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_TRUE(canvas.OnlyPixelsWritten());
    }
}

TEST(clsFastPic, FPsetBoxFillsEveryRowLengthExactly)
{
    // Rows of 1 to 60 pixels, from every byte phase of the colour, side by side
    // with untouched neighbours.
    for (int16_t width = 0; width < 60; ++width) {
        Canvas canvas(70, 5);
        clsFastPic pic;
        pic.SetToPicBox(canvas.Box());
        // Rows 1 to 3 are filled and row 2 is checked pixel by pixel. Colour 0x0A0B0C is stored as
        // 0x0A, 0x0B, 0x0C.
        pic.FPsetBox(3, 1, width, 2, 0x0A0B0C);
        EXPECT_EQ(canvas.Painted(), Block(3, 1, 3 + width, 3)) << width;
        for (int x = 3; x <= 3 + width; ++x)
            ASSERT_EQ(BytesAt(canvas.At(x, 2)), (std::array<int, 3>{0x0A, 0x0B, 0x0C})) << width << " at " << x;
        EXPECT_TRUE(canvas.OnlyPixelsWritten());
    }
}

TEST(clsFastPic, FPointReadsBackWhatFPsetWrote)
{
    Canvas canvas(200, 150);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());
    // 255 and 256 sit on either side of a byte boundary, so each channel must read back in its own
    // place.
    for (int32_t c : {0, 1, 255, 256, 0x8080FF, 0xFF0000, 0x123456, 0xFFFFFF}) {
        pic.FPset(17, 33, c);
        EXPECT_EQ(pic.FPoint(17, 33), c);
    }
    // Points off the surface read as 0.
    EXPECT_EQ(pic.FPoint(-1, 0), 0);
    EXPECT_EQ(pic.FPoint(200, 0), 0);
    EXPECT_EQ(pic.FPoint(0, 150), 0);
}

TEST(clsFastPic, AnUnboundSurfaceDrawsNothingAndReadsZero)
{
    // Never bound: every drawing call is ignored and reading gives 0.
    clsFastPic pic;
    pic.FPset(0, 0, Ink);
    pic.FPsetBox(0, 0, 10, 10, Ink);
    pic.FCircle(0, 0, 3, Ink);
    pic.FLine(0, 0, 5, 5, Ink);
    pic.FDegLine(0, 0, 45, 5, Ink);
    pic.FDifLine(0, 0, 5, 5, 5, Ink);
    pic.ColorGrad(0, 0, 0, 255, 255, 255);
    EXPECT_EQ(pic.FPoint(0, 0), 0);

    // A box whose picture has no memory behind it leaves the surface unbound.
    Canvas canvas(10, 10);
    PicBox box = canvas.Box();
    box.bmBits = nullptr;
    pic.SetToPicBox(box);
    pic.FPsetBox(0, 0, 10, 10, Ink);
    EXPECT_EQ(pic.FPoint(0, 0), 0);
}

TEST(clsFastPic, TheBoxSizeSetsTheLastPixelHalvesToEven)
{
    // The last drawable index is the size minus one, rounded half to even: 200.5 − 1 = 199.5 →
    // 200, 201.5 − 1 = 200.5 → 200, 150.6 − 1 = 149.6 → 150, and 0.5 − 1 = −0.5 → 0.
    const struct {
        float width, height;
        int lastX, lastY;
    } cases[] = {
        {200, 150, 199, 149}, {200.4f, 150.6f, 199, 150}, {200.5f, 150.5f, 200, 150}, {201.5f, 151.5f, 200, 150},
        {1, 1, 0, 0},         {0.5f, 0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        Canvas canvas(210, 160);
        clsFastPic pic;
        pic.SetToPicBox(canvas.Box(c.width, c.height));
        pic.FPsetBox(0, 0, 300, 300, Ink);
        // Line y of the box lies in memory row lastY - y, counted from the bottom.
        Pixels expected;
        for (int x = 0; x <= c.lastX; ++x)
            for (int row = 0; row <= c.lastY; ++row)
                expected.insert({x, 159 - row});
        EXPECT_EQ(canvas.Painted(), expected) << c.width << "x" << c.height;
    }

    Canvas canvas(10, 10);
    clsFastPic pic;
    // Here the last index rounds below 0 (0 − 1 = −1, 0.4 − 1 = −0.6 → −1), or the size is
    // negative or NaN, so nothing is drawable in that direction. One canvas collects all the
    // attempts.
    for (float empty : {0.0f, 0.4f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        pic.SetToPicBox(canvas.Box(empty, 10));
        pic.FPsetBox(0, 0, 10, 10, Ink);
        pic.SetToPicBox(canvas.Box(10, empty));
        pic.FPsetBox(0, 0, 10, 10, Ink);
    }
    EXPECT_TRUE(canvas.Painted().empty());
}

TEST(clsFastPic, RebindingFollowsTheNewSize)
{
    Canvas small(100, 80);
    Canvas large(200, 150);
    clsFastPic pic;
    pic.SetToPicBox(small.Box());
    // The 100 x 80 surface ends at (99, 79), so this point is dropped. After rebinding, the same
    // point is the end of the large canvas's memory row 0.
    pic.FPset(199, 149, Ink);
    EXPECT_TRUE(small.Painted().empty());
    pic.UpdatePicBox(large.Box());
    pic.FPset(199, 149, 0x665544);
    EXPECT_EQ(BytesAt(large.Row(0) + 597), (std::array<int, 3>{0x66, 0x55, 0x44}));
    EXPECT_TRUE(small.OnlyPixelsWritten());
}

TEST(clsFastPic, ABoxLargerThanItsBitmapWritesOnlyIntoTheBitmap)
{
    // 60 x 40 pixels of memory behind a box of 100 x 80: the box's lines 40 to
    // 79 are memory rows 39 to 0; columns past 59 have no memory.
    for (bool topDown : {false, true}) {
        Canvas canvas(60, 40, topDown);
        clsFastPic pic;
        pic.SetToPicBox(canvas.Box(100, 80));
        pic.FPsetBox(-10, -10, 200, 200, Ink);
        pic.FCircle(50, 50, 30, Ink);
        pic.FLine(0, 0, 99, 79, Ink);
        pic.ColorGrad(1, 1, 1, 255, 255, 255);
        // Drawing is cut to the 60 x 40 bitmap rather than to the 100 x 80 box. The box fill
        // covers all 2400 of its pixels, and no guard byte changes.
        EXPECT_TRUE(canvas.OnlyPixelsWritten());
        EXPECT_EQ(canvas.Painted().size(), 60u * 40u);

        Canvas fresh(60, 40, topDown);
        pic.SetToPicBox(fresh.Box(100, 80));
        pic.FPset(59, 79, Ink);
        pic.FPset(60, 79, Ink);
        pic.FPset(0, 39, Ink);
        EXPECT_EQ(fresh.Painted(), (Pixels{{59, 39}}));
        EXPECT_EQ(pic.FPoint(60, 79), 0);
    }
}

TEST(clsFastPic, AnAbsurdlyLargeBoxDrawsOnlyWhatItsBitmapHolds)
{
    Canvas canvas(20, 10);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box(1e30f, 1e30f));
    pic.ColorGrad(255, 255, 255, 0, 0, 0);
    pic.FPsetBox(0, 0, 32767, 32767, Ink);
    pic.FCircle(0, 0, 32767, Ink);
    EXPECT_TRUE(canvas.Painted().empty()); // its lines 0 to 32767 lie far above the bitmap
    EXPECT_TRUE(canvas.OnlyPixelsWritten());

    Canvas wide(20, 10, true);
    // Only the width is absurd here. The gradient fills exactly the 20 × 10 = 200 pixels the
    // memory holds.
    pic.SetToPicBox(wide.Box(1e30f, 10));
    pic.ColorGrad(1, 1, 1, 255, 255, 255);
    EXPECT_EQ(wide.Painted().size(), 200u);
    EXPECT_TRUE(wide.OnlyPixelsWritten());
}

TEST(clsFastPic, SurfacesWiderThanSixteenBitByteOffsetsAreAddressedWhole)
{
    // Rows of 11000 pixels take 33000 bytes, and pixel 10999 starts at byte 32997, beyond a signed
    // 16-bit offset.
    Canvas canvas(11000, 2);
    clsFastPic pic;
    pic.SetToPicBox(canvas.Box());
    pic.FPset(10999, 0, 0x010203);
    pic.FPsetBox(10920, 1, 100, 0, Ink);
    EXPECT_EQ(BytesAt(canvas.At(10999, 0)), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(pic.FPoint(10999, 0), 0x010203);
    EXPECT_EQ(canvas.Painted().size(), 1u + 80u);
    EXPECT_TRUE(canvas.OnlyPixelsWritten());
}

} // namespace
} // namespace scrivala
