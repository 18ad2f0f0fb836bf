#pragma once

// The surface the map benchmarks draw on: a 1920 x 1080 box of 24-bit pixels,
// rows padded to whole 4-byte words.

#include <cstddef>

namespace scrivala::bench {

inline constexpr int Width = 1920;
inline constexpr int Height = 1080;
inline constexpr int RowBytes = (Width * 3 + 3) / 4 * 4;
inline constexpr std::size_t SurfaceBytes = static_cast<std::size_t>(RowBytes) * Height;

} // namespace scrivala::bench
