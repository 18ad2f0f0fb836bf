#pragma once

// What the object palettes of the main window offer: seven tabs, each a list of
// buttons with the tag and tooltip they carry, and the names of the three
// picture lists (24, 32 and 64 pixels) their pictures come from.

#include "platform/RandomSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace scrivala {

enum class PaletteKind { Items, Structures, Bots, Aliens, WreckRuin, Plants, Tools };

struct PaletteEntry {
    // The type number the button places, as decimal text; for the plants a
    // number or range for information; empty for the tools.
    std::string_view tag;
    std::string_view toolTip;
};

struct PaletteSpec {
    PaletteKind kind;
    std::string_view caption;
    std::string_view smallList;
    std::string_view medList;
    std::string_view xlargeList;
    // Button i shows picture i of the lists.
    std::span<const PaletteEntry> buttons;
};

// The seven palettes in the order of their tabs.
std::span<const PaletteSpec> PaletteSpecs();
const PaletteSpec& PaletteSpecOf(PaletteKind kind);

inline constexpr int kSmallIconSize = 24;
inline constexpr int kMedIconSize = 32;
inline constexpr int kXLargeIconSize = 64;

// The type numbers one plant button places: `count` numbers from `first`.
struct PlantRange {
    int16_t first;
    int16_t count;
};

// The range of plant button `index` (1 to 17); nothing for any other index.
std::optional<PlantRange> PlantRangeOf(int16_t index);

// The type number a click on plant button `index` places: the source is seeded
// anew from the clock, then one number of the button's range is drawn. 0, which
// places nothing, for an index without a range.
int16_t DrawPlantType(int16_t index, RandomSource& random);

} // namespace scrivala
