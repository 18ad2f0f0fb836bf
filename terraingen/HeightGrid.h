#pragma once

#include "platform/RandomSource.h"

#include <vector>

namespace scrivala {

// The heights of a diamond-square terrain: 257 x 257 points indexed
// (x, y), x the column and y the row, 0 to 256 each.
class HeightGrid {
public:
    static constexpr int Size = 257;
    static constexpr int Last = Size - 1;

    HeightGrid();

    double Height(int x, int y) const;
    void Height(int x, int y, double value);

    // Rewrites every point: four random corners in [0, 256), then nine
    // diamond-square passes whose noise amplitude is 2^(n + rough) in the pass of
    // step 2^n. Returns false when rough is not finite or the heights overflow
    // a 64-bit float (a roughness above about 1014); the heights are then of no use.
    bool Generate(double rough, RandomSource& rnd);

private:
    double& at(int x, int y) { return heights_[static_cast<std::size_t>(x * Size + y)]; }
    double squareMean(int x, int y, int half) const;
    bool heightsFit() const;

    // Column by column, the order in which every pass walks the grid.
    std::vector<double> heights_;
};

} // namespace scrivala
