#pragma once

// Window geometry is designed in twips; on the standard screen 15 twips make one pixel.

namespace scrivala {

inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace scrivala
