#pragma once

#include <QImage>

#include <cstdint>

namespace scrivala {

// Magenta (0x00BBGGRR): the see-through colour of the main toolbar's pictures.
inline constexpr uint32_t kTopToolMaskColor = 0xFF00FF;
inline constexpr int kTopToolSize = 24;
inline constexpr int16_t kTopToolCount = 8;

// Picture `index` (1 to 8) of the main toolbar's list, 24 x 24 pixels on the
// magenta mask: 1 Load Map, 2 Load Scene File, 3 Build Script, 4 Show Current
// Item, 5 Show Minimap, 6 Zoom Standard, 7 Refresh Map, 8 Reset Objects. Every
// pixel a drawing covers differs from the mask, and its edges are never
// blended into it, so only the background is see-through. Any other index
// gives the bare background.
QImage TopToolPicture(int16_t index);

} // namespace scrivala
