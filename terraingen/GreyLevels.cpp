#include "terraingen/GreyLevels.h"

#include <cassert>
#include <cmath>

namespace scrivala {

namespace {

// The grid may change between two columns (a new generation while this one
// yields), so a level is clamped rather than trusted to lie in 0 to 255.
uint8_t floorLevel(double v)
{
    const double f = std::floor(v);
    if (!(f > 0.0))
        return 0;
    if (f >= 255.0)
        return 255;
    return static_cast<uint8_t>(f);
}

} // namespace

GreyLevels::GreyLevels(HeightGrid& grid, PixelMap& pixels, bool normalize)
    : grid_(grid)
    , pixels_(pixels)
    , normalize_(normalize)
{
    if (!normalize_)
        return;
    for (int x = Origin; x <= Origin + Columns; ++x)
        for (int y = Origin; y <= Origin + Columns; ++y) {
            const double h = grid_.Height(x, y);
            if (h > largest_)
                largest_ = h;
            if (h < smallest_)
                smallest_ = h;
        }
    // Equal heights leave nothing to stretch: every pixel gets the lowest level.
    if (largest_ > smallest_)
        range_ = largest_ - smallest_;
}

void GreyLevels::Column(int x)
{
    assert(x >= 0 && x < Columns);
    const int gx = x + Origin;
    for (int y = 0; y < PixelMap::Size; ++y) {
        const int gy = y + Origin;
        double h = grid_.Height(gx, gy);
        if (normalize_) {
            // Dividing first makes the largest height exactly 255; multiplying by
            // 255 / range instead leaves it at 254.99... for many ranges.
            pixels_.Pixel(x, y, range_ > 0.0 ? floorLevel((h - smallest_) / range_ * 255.0) : 0);
            continue;
        }
        if (std::floor(h) > 255.0)
            h = 255.0 - h + 255.0;
        if (h < 0.0)
            h = 0.0;
        grid_.Height(gx, gy, h);
        pixels_.Pixel(x, y, floorLevel(h));
    }
}

void GreyLevels::Convert()
{
    for (int x = 0; x < Columns; ++x)
        Column(x);
}

} // namespace scrivala
