#pragma once

namespace scrivala {

// The figures the heading arithmetic has always used, to 12 digits.
inline constexpr double Pi = 3.14159265359;
inline constexpr double DegreesPerRadian = 57.2957795131;

// Angle in radians of the sine x. The quarter turn is the 14-digit 1.5707963267949
// that the heading arithmetic has always used. A ratio a hair outside -1 to 1
// (rounding in the caller) is taken as -1 or 1 rather than giving no angle.
double ArcSin(double x);

// Euclidean distance between (x1, y1) and (x2, y2).
double Distance(double x1, double y1, double x2, double y2);

} // namespace scrivala
