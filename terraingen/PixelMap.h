#pragma once

#include <array>
#include <cstdint>

namespace scrivala {

// The 161 x 161 grey levels of a height map, indexed (x, y), x the column and y
// the row from the top: the picture that is shown, inverted and saved. A new map
// is all 0 (black).
class PixelMap {
public:
    static constexpr int Size = 161;

    uint8_t Pixel(int x, int y) const;
    void Pixel(int x, int y, uint8_t level);

    // Every level v becomes 255 - v: the negative of the picture.
    void Invert();

    bool operator==(const PixelMap&) const = default;

private:
    std::array<uint8_t, Size * Size> levels_ {};
};

} // namespace scrivala
