#pragma once

// The arithmetic behind the map's mouse operations: where a press places an
// object, the heading a drag gives it, which object a press selects, the view
// a zoom box leads to and the text of the pointer read-out. Pointer positions
// are in map box pixels, as the mouse events deliver them.

#include "mapview/clsMapInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace scrivala {

class VelkObject;

// The pointer's game position in metres: x east, y north.
double PointerGameX(const clsMapInfo& MapInfo, double X);
double PointerGameY(const clsMapInfo& MapInfo, double Y);

struct GamePoint {
    double X = 0;
    double Y = 0;
};

// Where a press at (X, Y) places an object: snapped to the nearest multiple of
// the spacing when one is given (a tie goes east and south), otherwise at the
// pointer, in either case rounded to two decimals.
GamePoint PlacementPosition(const clsMapInfo& MapInfo, float X, float Y, std::optional<double> snapSpacing);

// The heading in degrees (-180 to 180, clockwise on screen from screen right) of
// a drag by (dx, dy) pixels; nothing for a drag of no length.
std::optional<float> DragHeading(float dx, float dy);

// The 1-based position in `objects` of the object nearest to the game position,
// the first of equally near ones; 0 when none is nearer than 1132 m, which every
// object on the map is from every point of the map.
int16_t NearestObject(double gameX, double gameY, std::span<const VelkObject* const> objects);

// The view a zoom box from the press (DownX, DownY) to (X, Y) leads to on a box of
// width x height pixels: the magnification at which the box fills the picture in
// one direction, and the cell range around it, moved back inside the map where
// it reaches past an edge. Nothing for a box narrower or lower than a metre, or
// with a corner beyond the 16-bit range of whole metres.
struct ZoomBoxView {
    double Multiplyer = 0;
    int16_t LeftColumn = 0;
    int16_t TopRow = 0;
    int16_t RightColumn = 0;
    int16_t BottomRow = 0;
};
std::optional<ZoomBoxView> FitZoomBox(
    const clsMapInfo& MapInfo, int16_t DownX, int16_t DownY, float X, float Y, float width, float height);

// "(x;y)" in game metres, or "(x;y) [column;row]" with the map cell, the numbers
// in shortest form with `point` as decimal separator.
std::string PointerReadOut(const clsMapInfo& MapInfo, float X, float Y, bool withCell, char point);

// The zoom as the read-outs show it: "0.5p/1m" with `point` as decimal separator.
std::string ZoomText(float zoom, char point);

// The nearest 16-bit whole number (halves to even), held at the ends of the range;
// for a pointer position, which a real event keeps well inside it.
int16_t PointerPixel(float v);

// A pointer position on the mini map, whose pixels are the map cells, held to
// the map's cells 0 to 160: a release outside the picture, after a press inside
// it, names the nearest edge. Not a number counts as 0.
float MiniMapCell(float v);

} // namespace scrivala
