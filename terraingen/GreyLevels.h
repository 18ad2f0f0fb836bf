#pragma once

#include "terraingen/HeightGrid.h"
#include "terraingen/PixelMap.h"

namespace scrivala {

// Turns the centre of a height grid (points 48 to 208 on both axes, pixel
// (x - 48, y - 48)) into grey levels, one column at a time so that a window can
// yield between columns.
//
// Normalised, the levels stretch from the smallest to the largest height of a
// window one row and column wider than the picture, the search starting from
// 32767 and -32767; when all those heights are equal every level is 0. Folded,
// heights of 256 to 510 mirror to 254 down to 0, heights above 510 or below 0
// give 0, and the folded heights are written back into the grid.
class GreyLevels {
public:
    static constexpr int Origin = 48;
    static constexpr int Columns = PixelMap::Size;

    GreyLevels(HeightGrid& grid, PixelMap& pixels, bool normalize);

    // Converts picture column x (0 to 160).
    void Column(int x);
    void Convert();

private:
    HeightGrid& grid_;
    PixelMap& pixels_;
    bool normalize_;
    double smallest_ = 32767.0;
    double largest_ = -32767.0;
    double range_ = 0.0;
};

} // namespace scrivala
