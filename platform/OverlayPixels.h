#pragma once

#include "platform/Numbers.h"

#include <cmath>

namespace scrivala {

// The whole pixel nearest to an overlay coordinate (halves to even). Positions far
// outside any screen are held at a distance where they still lie outside it, so a
// mark parked off the picture never wraps back onto it.
inline int OverlayPixel(double value)
{
    constexpr double kFar = 1 << 20;
    if (std::isnan(value))
        return 0;
    if (value > kFar)
        return static_cast<int>(kFar);
    if (value < -kFar)
        return -static_cast<int>(kFar);
    return static_cast<int>(RoundHalfEven(value));
}

} // namespace scrivala
