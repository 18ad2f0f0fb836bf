#pragma once

#include "shell/PaletteCatalog.h"

#include <QImage>

#include <cstdint>

namespace scrivala {

// Grey 192 (0x00BBGGRR): the see-through colour of every palette picture.
inline constexpr uint32_t kPaletteMaskColor = 0xC0C0C0;

// The picture of button `index` (from 1) of a palette, drawn at `size` x `size`
// pixels on the mask grey; one design for every size. Every pixel the drawing
// covers differs from the mask grey, so only the background is see-through. An
// index the palette does not have gives the bare background.
QImage PalettePicture(PaletteKind kind, int16_t index, int size);

} // namespace scrivala
