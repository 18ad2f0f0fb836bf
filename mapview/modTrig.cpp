/*
 * Arcsine by way of arctangent, and plane distance, for the map's heading and selection
 * arithmetic.
 */
#include "mapview/modTrig.h"

#include <cmath>

namespace scrivala {

namespace {

constexpr double QuarterTurn = 1.5707963267949;

} // namespace

double ArcSin(double x)
{
    if (x >= 1)
        return QuarterTurn;
    if (x <= -1)
        return -QuarterTurn;
    // Uses asin x = atan(x / sqrt(1 - x²)); outside -1 to 1 the root would be NaN, hence the
    // checks above.
    return std::atan(x / std::sqrt(1 - x * x));
}

double Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

} // namespace scrivala
