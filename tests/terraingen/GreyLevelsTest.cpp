/*
 * Tests GreyLevels, which turns the heights of a HeightGrid into the grey pixels of a 161 x 161
 * PixelMap. Picture pixel (x, y) comes from grid point (48 + x, 48 + y), so only the window from
 * 48 to 208 is shown. Without normalising, heights are folded into 0 to 255, the folded value is
 * written back into the grid, and its floor becomes the pixel. With normalising, the lowest and
 * highest heights of the searched window are stretched over 0 to 255.
 */
#include "terraingen/GreyLevels.h"

#include "platform/PseudoRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace scrivala {
namespace {

// Sets every grid point, inside the window and outside it.
void fill(HeightGrid& grid, double h)
{
    for (int x = 0; x < HeightGrid::Size; ++x)
        for (int y = 0; y < HeightGrid::Size; ++y)
            grid.Height(x, y, h);
}

struct Extremes {
    // The extremes start from opposite ends, so a map of one grey gives that grey for both.
    int darkest = 255;
    int brightest = 0;
};

Extremes extremes(const PixelMap& p)
{
    Extremes e;
    for (int x = 0; x < PixelMap::Size; ++x)
        for (int y = 0; y < PixelMap::Size; ++y) {
            e.darkest = std::min<int>(e.darkest, p.Pixel(x, y));
            e.brightest = std::max<int>(e.brightest, p.Pixel(x, y));
        }
    return e;
}

TEST(GreyLevels, FoldingMirrorsAboveTheTopAndClipsBelowZero)
{
    struct Case {
        double height;
        int level;
        double folded;
    };
    // From 256 up, a height folds to 510 minus itself (256 gives 254, 300 gives 210), and anything
    // that then falls below zero is clipped, as 600 and 510 show. 509.5 folds to 0.5, whose level
    // is 0, and 255.7 stays unfolded.
    const Case cases[] = {
        { 255.7, 255, 255.7 },
        { 256.0, 254, 254.0 },
        { 300.0, 210, 210.0 },
        { 600.0, 0, 0.0 },
        { -5.0, 0, 0.0 },
        { 0.0, 0, 0.0 },
        { 12.9, 12, 12.9 },
        { 510.0, 0, 0.0 },
        { 509.5, 0, 0.5 },
    };
    HeightGrid grid;
    PixelMap pixels;
    // Picture column i holds case i, on every row; grid point (48 + i, 48 + y).
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        for (int y = 0; y < PixelMap::Size; ++y)
            grid.Height(48 + i, 48 + y, cases[i].height);
    GreyLevels(grid, pixels, false).Convert();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        EXPECT_EQ(pixels.Pixel(i, 0), cases[i].level) << cases[i].height;
        EXPECT_EQ(pixels.Pixel(i, 160), cases[i].level) << cases[i].height;
        // The conversion writes the folded height back into the grid.
        EXPECT_DOUBLE_EQ(grid.Height(48 + i, 48), cases[i].folded) << cases[i].height;
    }
}

TEST(GreyLevels, FoldingReadsOnlyThePictureWindow)
{
    HeightGrid grid;
    // A height of 700 would fold below zero to black, so any pixel drawn from outside the window
    // would show as 0; the grid outside the window must stay untouched.
    fill(grid, 700.0);
    for (int x = 48; x <= 208; ++x)
        for (int y = 48; y <= 208; ++y)
            grid.Height(x, y, 100.0);
    PixelMap pixels;
    GreyLevels(grid, pixels, false).Convert();
    EXPECT_EQ(extremes(pixels).darkest, 100);
    EXPECT_EQ(extremes(pixels).brightest, 100);
    EXPECT_EQ(grid.Height(47, 47), 700.0);
    EXPECT_EQ(grid.Height(209, 209), 700.0);
}

TEST(GreyLevels, NormalisedGeneratedMapsSpanTheFullRange)
{
    int shownBoth = 0;
    for (uint32_t seed : { 1u, 2u, 3u, 4u, 5u }) {
        for (double rough : { -1.0, 0.0, 2.0 }) {
            PseudoRandom rnd(seed);
            HeightGrid grid;
            ASSERT_TRUE(grid.Generate(rough, rnd));
            // Row and column 209 take part in the search but are not shown.
            double low = 1e300, high = -1e300, shownLow = 1e300, shownHigh = -1e300;
            for (int x = 48; x <= 209; ++x)
                for (int y = 48; y <= 209; ++y) {
                    const double h = grid.Height(x, y);
                    low = std::min(low, h);
                    high = std::max(high, h);
                    if (x <= 208 && y <= 208) {
                        shownLow = std::min(shownLow, h);
                        shownHigh = std::max(shownHigh, h);
                    }
                }
            PixelMap pixels;
            GreyLevels(grid, pixels, true).Convert();
            const auto e = extremes(pixels);
            // The picture must reach 0 or 255 only when the shown window holds the searched
            // extreme; an extreme in row or column 209 leaves it short.
            if (shownLow == low) {
                EXPECT_EQ(e.darkest, 0) << seed << " " << rough;
            }
            if (shownHigh == high) {
                EXPECT_EQ(e.brightest, 255) << seed << " " << rough;
            }
            shownBoth += shownLow == low && shownHigh == high;
        }
    }
    // At least 10 of the 15 maps must hold both extremes in the shown part, so the checks above
    // cannot pass on skipped cases alone.
    EXPECT_GE(shownBoth, 10) << "of 15 maps";
}

TEST(GreyLevels, NormalisingStretchesTheWindowOverZeroTo255)
{
    HeightGrid grid;
    fill(grid, 10.0);
    // The range from -30 to 70 spans 100. Grid points (60, 70) and (100, 200) are pixels (12, 22)
    // and (52, 152), and a height of 10 lies 40 above the lowest.
    grid.Height(60, 70, -30.0);
    grid.Height(100, 200, 70.0);
    grid.Height(0, 0, 1000.0); // outside the window: no part in the range
    PixelMap pixels;
    GreyLevels(grid, pixels, true).Convert();
    EXPECT_EQ(pixels.Pixel(12, 22), 0);
    EXPECT_EQ(pixels.Pixel(52, 152), 255);
    EXPECT_EQ(pixels.Pixel(0, 0), 102); // floor(40 x 255 / 100)
}

TEST(GreyLevels, LargestHeightIsWhiteWhateverTheRange)
{
    // 255 / 2.1 x 2.1 rounds to just below 255.
    for (double top : { 2.1, 6.9, 10.1, 1000.0, 1e200 }) {
        HeightGrid grid;
        fill(grid, 0.0);
        // Grid point (90, 90) is pixel (42, 42); every other height is 0 and must come out black.
        grid.Height(90, 90, top);
        PixelMap pixels;
        GreyLevels(grid, pixels, true).Convert();
        EXPECT_EQ(pixels.Pixel(42, 42), 255) << top;
        EXPECT_EQ(pixels.Pixel(0, 0), 0) << top;
    }
}

TEST(GreyLevels, ExtremeInRow209IsSearchedButNotShown)
{
    HeightGrid grid;
    fill(grid, 0.0);
    // The searched top, 100, sits in row 209 and is not shown. So 50 becomes floor(50 x 255 / 100)
    // = 127, and no pixel is white.
    grid.Height(100, 100, 50.0);
    grid.Height(100, 209, 100.0);
    PixelMap pixels;
    GreyLevels(grid, pixels, true).Convert();
    EXPECT_EQ(pixels.Pixel(52, 52), 127);
    EXPECT_EQ(extremes(pixels).brightest, 127);
}

TEST(GreyLevels, SearchStartsFromPlusAndMinus32767)
{
    // All heights above 32767: the smallest stays 32767 and no pixel reaches 0.
    HeightGrid high;
    // The lowest stays 32767 and the highest is 50000, a range of 17233; pixel (0, 0) is grid
    // point (48, 48), the top.
    fill(high, 40000.0);
    high.Height(48, 48, 50000.0);
    PixelMap pixels;
    GreyLevels(high, pixels, true).Convert();
    EXPECT_EQ(pixels.Pixel(0, 0), 255);
    EXPECT_EQ(pixels.Pixel(1, 1), 107); // floor(7233 x 255 / 17233)
    EXPECT_EQ(extremes(pixels).darkest, 107);

    // All below -32767: the largest stays -32767 and no pixel reaches 255.
    HeightGrid low;
    // The highest stays -32767 and the lowest is -50000, again a range of 17233; the heights of
    // -40000 lie 10000 above the lowest.
    fill(low, -40000.0);
    low.Height(48, 48, -50000.0);
    GreyLevels(low, pixels, true).Convert();
    EXPECT_EQ(pixels.Pixel(0, 0), 0);
    EXPECT_EQ(pixels.Pixel(1, 1), 147); // floor(10000 x 255 / 17233)
    EXPECT_EQ(extremes(pixels).brightest, 147);
}

TEST(GreyLevels, EqualHeightsNormaliseToBlack)
{
    for (double h : { 100.0, 32767.0, -32767.0, 0.0 }) {
        HeightGrid grid;
        fill(grid, h);
        PixelMap pixels;
        // The pixels are inverted first, so a black result is one the conversion wrote rather than
        // one left over from the start.
        pixels.Invert();
        GreyLevels(grid, pixels, true).Convert();
        EXPECT_EQ(extremes(pixels).brightest, 0) << h;
    }
}

TEST(GreyLevels, HeightsThatAreNoNumbersGiveBlackInsteadOfGarbage)
{
    // A generation that runs while another one yields can leave such heights
    // under a conversion that is half done.
    for (bool normalize : { true, false }) {
        HeightGrid grid;
        fill(grid, 50.0);
        // NaN, +infinity and -infinity sit at the first three points of picture row 0, pixels (0,
        // 0), (1, 0) and (2, 0); every other height is 50.
        grid.Height(48, 48, std::numeric_limits<double>::quiet_NaN());
        grid.Height(49, 48, std::numeric_limits<double>::infinity());
        grid.Height(50, 48, -std::numeric_limits<double>::infinity());
        PixelMap pixels;
        GreyLevels(grid, pixels, normalize).Convert();
        EXPECT_EQ(pixels.Pixel(0, 0), 0) << normalize;
        EXPECT_EQ(pixels.Pixel(1, 0), 0) << normalize;
        EXPECT_EQ(pixels.Pixel(2, 0), 0) << normalize;
    }
}

} // namespace
} // namespace scrivala
