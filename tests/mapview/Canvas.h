#pragma once

#include "mapview/PicBox.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace scrivala::testsupport {

// The colour the pixel tests draw with.
inline constexpr int32_t Ink = 0x123456;

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// Pixel memory for a surface to draw on: rows padded to whole 4-byte words,
// bottom line first unless topDown, with guard bytes before and after so that
// a stray write shows. Fresh memory is all zero.
class Canvas {
public:
    static constexpr std::size_t Guard = 64;
    static constexpr uint8_t GuardByte = 0x5A;

    Canvas(int width, int height, bool topDown = false)
        : width_(width), height_(height), rowBytes_((width * 3 + 3) / 4 * 4), topDown_(topDown),
          memory_(2 * Guard + static_cast<std::size_t>(rowBytes_) * static_cast<std::size_t>(height), 0)
    {
        for (std::size_t i = 0; i < Guard; ++i) {
            memory_[i] = GuardByte;
            memory_[memory_.size() - 1 - i] = GuardByte;
        }
        for (int r = 0; r < height_; ++r)
            for (int b = width_ * 3; b < rowBytes_; ++b)
                Row(r)[b] = GuardByte;
    }

    // The box the surface is bound to: by default exactly the size of the memory.
    PicBox Box() { return Box(static_cast<float>(width_), static_cast<float>(height_)); }
    PicBox Box(float boxWidth, float boxHeight)
    {
        return {boxWidth, boxHeight, memory_.data() + Guard, height_, rowBytes_, topDown_};
    }

    int RowBytes() const { return rowBytes_; }

    // Memory row r counted from the bottom line of the picture.
    uint8_t* Row(int r)
    {
        const int index = topDown_ ? height_ - 1 - r : r;
        return memory_.data() + Guard + static_cast<std::size_t>(index) * static_cast<std::size_t>(rowBytes_);
    }
    const uint8_t* Row(int r) const
    {
        const int index = topDown_ ? height_ - 1 - r : r;
        return memory_.data() + Guard + static_cast<std::size_t>(index) * static_cast<std::size_t>(rowBytes_);
    }

    // The blue, green and red bytes of pixel (x, y), y counted from the top.
    const uint8_t* At(int x, int y) const { return Row(height_ - 1 - y) + 3 * x; }

    // Every pixel whose bytes are no longer all zero.
    Pixels Painted() const
    {
        Pixels painted;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint8_t* p = At(x, y);
                if (p[0] != 0 || p[1] != 0 || p[2] != 0)
                    painted.insert({x, y});
            }
        return painted;
    }

    // True while nothing was written before, between or after the pixel rows.
    bool OnlyPixelsWritten() const
    {
        for (std::size_t i = 0; i < Guard; ++i)
            if (memory_[i] != GuardByte || memory_[memory_.size() - 1 - i] != GuardByte)
                return false;
        for (int r = 0; r < height_; ++r)
            for (int b = width_ * 3; b < rowBytes_; ++b)
                if (Row(r)[b] != GuardByte)
                    return false;
        return true;
    }

private:
    int width_;
    int height_;
    int rowBytes_;
    bool topDown_;
    std::vector<uint8_t> memory_;
};

// Pixels given as offsets from a centre, moved to that centre.
inline Pixels Around(int cx, int cy, const std::vector<Pixel>& offsets)
{
    Pixels pixels;
    for (const auto& [dx, dy] : offsets)
        pixels.insert({cx + dx, cy + dy});
    return pixels;
}

} // namespace scrivala::testsupport
