/*
 * Checks a pixel map's starting state and its inversion: a new map is all 0, Invert turns each
 * level v into 255 - v, and inverting twice gives back an equal map.
 */
#include "terraingen/PixelMap.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

TEST(PixelMap, StartsBlackAndInvertsToWhite)
{
    PixelMap map;
    EXPECT_EQ(map.Pixel(0, 0), 0);
    EXPECT_EQ(map.Pixel(160, 160), 0);
    map.Invert();
    for (int x = 0; x < PixelMap::Size; ++x)
        for (int y = 0; y < PixelMap::Size; ++y)
            ASSERT_EQ(map.Pixel(x, y), 255);
}

TEST(PixelMap, InvertingTwiceRestoresThePicture)
{
    PixelMap map;
    for (int x = 0; x < PixelMap::Size; ++x)
        for (int y = 0; y < PixelMap::Size; ++y)
            map.Pixel(x, y, static_cast<uint8_t>(x * 3 + y));
    const PixelMap original = map;
    map.Invert();
    EXPECT_EQ(map.Pixel(1, 2), 255 - 5);
    // 85 * 3 + 0 = 255, so this pixel inverts to 0.
    EXPECT_EQ(map.Pixel(85, 0), 0);
    map.Invert();
    EXPECT_EQ(map, original);
}

} // namespace
} // namespace scrivala
