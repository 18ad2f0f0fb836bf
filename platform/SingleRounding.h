#pragma once

#include <cfloat>
#include <cmath>

namespace scrivala {

// A 64-bit value rounded to the nearest 32-bit float. A finite value beyond the
// float range becomes infinity of its sign instead of failing (CSng reports that
// case as an overflow; a bare static_cast would be undefined there).
inline float ToSingle(double v)
{
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))
        return v > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(v);
}

} // namespace scrivala
