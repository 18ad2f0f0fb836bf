/*
 * Keeps the grey levels row by row (index y * 161 + x), checks coordinates only by assert, and
 * inverts by subtracting each level from 255.
 */
#include "terraingen/PixelMap.h"

#include <cassert>

namespace scrivala {

uint8_t PixelMap::Pixel(int x, int y) const
{
    assert(x >= 0 && x < Size && y >= 0 && y < Size);
    return levels_[static_cast<std::size_t>(y * Size + x)];
}

void PixelMap::Pixel(int x, int y, uint8_t level)
{
    assert(x >= 0 && x < Size && y >= 0 && y < Size);
    levels_[static_cast<std::size_t>(y * Size + x)] = level;
}

void PixelMap::Invert()
{
    for (auto& level : levels_)
        level = static_cast<uint8_t>(255 - level);
}

} // namespace scrivala
