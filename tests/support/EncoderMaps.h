#pragma once

// Height maps as ImageMagick saves them (tests/fixtures/maps): 8-bit RLE8 whose
// every row ends with a run past the row's end, each beside a PNG file of the
// same grey levels.

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>

namespace scrivala::test {

struct EncoderMap {
    const char* bmp;
    const char* png;
};

inline constexpr EncoderMap kEncoderMaps[] = {
    { "imagemagick-rle8-161.bmp", "map-161.png" },
    { "imagemagick-rle8-157.bmp", "map-157.png" },
    { "imagemagick-bmp3-161.bmp", "map-161.png" },
    { "imagemagick-bmp3-157.bmp", "map-157.png" },
};

// Behind the last pixel of such a map: the run of the top row's three padding
// pixels, an end of line and the end of the bitmap, two bytes each.
inline constexpr std::size_t kEncoderMapClosingBytes = 6;

inline std::string EncoderMapPath(const char* name)
{
    return std::string(std::getenv("SCRIVALA_SOURCE_DIR")) + "/tests/fixtures/maps/" + name;
}

inline std::string EncoderMapBytes(const char* name)
{
    return TempFolder::Read(EncoderMapPath(name));
}

} // namespace scrivala::test
