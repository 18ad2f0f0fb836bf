#include "mapview/modIncrementalRounding.h"

#include <cmath>

namespace scrivala {

double IncrementalRound(double value, double increment)
{
    // No multiples to snap to: 0 would divide by zero, and an infinite or NaN
    // increment would make every result NaN.
    if (increment == 0 || !std::isfinite(increment))
        return value;

    if (increment <= 0.5) {
        const double base = std::floor(value);
        const double q = (value - base) / increment;
        double result = base + std::floor(q) * increment;
        const double remainder = (q - std::floor(q)) * increment;
        if (increment * 0.5 <= remainder)
            result += increment;
        return result;
    }

    const double q = value / increment;
    double n = std::floor(q);
    const double remainder = (q - n) * increment;
    if (increment * 0.5 <= remainder)
        n += 1;
    return n * increment;
}

} // namespace scrivala
