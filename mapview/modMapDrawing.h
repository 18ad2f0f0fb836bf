#pragma once

// The three layers of the map picture, each painted straight into the pixel
// surface over the map box: the terrain of the visible range, the placed
// objects over it, and the grid dots over both. The map window runs them in
// that order for every redraw; none of them shows the result on screen.

#include "mapview/clsFastPic.h"
#include "mapview/clsMapInfo.h"

#include <array>
#include <cstdint>
#include <span>

namespace scrivala {

class VelkObject;

inline constexpr int kMapCells = 161;
inline constexpr int32_t kMapWhite = 0xFFFFFF;

// The colour of every map cell, 0x00BBGGRR, indexed [column][row].
using TopoColorTable = std::array<std::array<int32_t, kMapCells>, kMapCells>;

// Paints the cells of the visible range, each a box of the magnification's
// size at its floored pixel position, column by column from the left and each
// column from the top, so that a later cell covers the one-pixel overlap of
// the one before. The partly visible first column and row are painted only as
// far as they show. When the range does not fill the box (innerWidth x
// innerHeight pixels) the whole box is painted white first.
void DrawTerrain(clsFastPic& FastMap, const clsMapInfo& MapInfo, const TopoColorTable& TopoColors, float innerWidth,
    float innerHeight);

// Draws each object whose position lies within the visible range (in whole
// metres) as a circle of its footprint with a tick along its heading; one too
// small to show its footprint gets a circle of 3 pixels in the unscaled
// colour. An object whose centre or circle lies beyond the 16-bit pixel range
// is skipped, and its tick is cut to that range, so no drawing ever wraps.
void DrawObjects(clsFastPic& FastMap, const clsMapInfo& MapInfo, std::span<const VelkObject* const> objects,
    int32_t UnscaledItemColor, int32_t ScaledItemColor);

// Sets a dot at every multiple of GridSpace metres in both directions over the
// box of width x height pixels; nothing when the dots would be closer than 4
// pixels (so also for a spacing of 0 or below).
void DrawGrid(clsFastPic& FastMap, const clsMapInfo& MapInfo, double GridSpace, int32_t GridColor, float width,
    float height);

} // namespace scrivala
