#pragma once

// A height map made by the terrain generator and saved as the 8-bit bitmap the
// editor loads as its map.

#include "platform/PseudoRandom.h"
#include "terraingen/GreyLevels.h"
#include "terraingen/HeightGrid.h"
#include "terraingen/PixelMap.h"
#include "terraingen/modSaveGreyBMP.h"

#include <string>

namespace scrivala::test {

// Writes the map of a fixed seed at path and returns its grey levels.
inline PixelMap WriteHeightMap(const std::string& path, double rough = 0.0)
{
    PseudoRandom rnd(42);
    HeightGrid grid;
    grid.Generate(rough, rnd);
    PixelMap map;
    GreyLevels(grid, map, true).Convert();
    SaveGreyBmp(path, GreyBmpHeader(), map);
    return map;
}

} // namespace scrivala::test
