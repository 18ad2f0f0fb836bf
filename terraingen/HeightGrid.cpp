#include "terraingen/HeightGrid.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace scrivala {

HeightGrid::HeightGrid()
    : heights_(static_cast<std::size_t>(Size * Size), 0.0)
{
}

double HeightGrid::Height(int x, int y) const
{
    assert(x >= 0 && x < Size && y >= 0 && y < Size);
    return heights_[static_cast<std::size_t>(x * Size + y)];
}

void HeightGrid::Height(int x, int y, double value)
{
    assert(x >= 0 && x < Size && y >= 0 && y < Size);
    at(x, y) = value;
}

bool HeightGrid::Generate(double rough, RandomSource& rnd)
{
    // The first pass has the largest amplitude; if that does not fit, no pass does.
    if (!std::isfinite(rough) || !std::isfinite(std::exp2(8.0 + rough)))
        return false;

    at(0, 0) = static_cast<double>(rnd.Rnd()) * 256.0;
    at(Last, 0) = static_cast<double>(rnd.Rnd()) * 256.0;
    at(0, Last) = static_cast<double>(rnd.Rnd()) * 256.0;
    at(Last, Last) = static_cast<double>(rnd.Rnd()) * 256.0;

    for (int n = 8; n >= 0; --n) {
        const int step = 1 << n;
        // The last pass has step 1 and half 0: every point then is its own
        // neighbour and takes three more noise terms.
        const int half = CInt(step / 2.0);
        const double amp = std::exp2(n + rough);
        const auto noise = [&] { return static_cast<double>(rnd.Rnd()) * amp - amp / 2.0; };

        for (int x = half; x <= Last - half; x += step)
            for (int y = half; y <= Last - half; y += step) {
                const double sum = ((at(x - half, y - half) + at(x - half, y + half)) + at(x + half, y + half))
                    + at(x + half, y - half);
                at(x, y) = noise() + sum / 4.0;
            }
        for (int x = 0; x <= Last; x += step)
            for (int y = half; y <= Last - half; y += step) {
                const double mean = squareMean(x, y, half);
                at(x, y) = noise() + mean;
            }
        for (int x = half; x <= Last - half; x += step)
            for (int y = 0; y <= Last; y += step) {
                const double mean = squareMean(x, y, half);
                at(x, y) = noise() + mean;
            }
    }
    return heightsFit();
}

double HeightGrid::squareMean(int x, int y, int half) const
{
    double sum = 0.0;
    int count = 0;
    const auto add = [&](int px, int py) {
        if (px >= 0 && px <= Last && py >= 0 && py <= Last) {
            sum += heights_[static_cast<std::size_t>(px * Size + py)];
            ++count;
        }
    };
    add(x - half, y);
    add(x, y + half);
    add(x + half, y);
    add(x, y - half);
    return sum / count;
}

bool HeightGrid::heightsFit() const
{
    // An overflow anywhere survives to the end: the last pass rebuilds every point
    // from itself. The spread must fit too, since normalising divides by it.
    double lowest = heights_.front();
    double highest = heights_.front();
    for (double h : heights_) {
        if (!std::isfinite(h))
            return false;
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    return std::isfinite(highest - lowest);
}

} // namespace scrivala
