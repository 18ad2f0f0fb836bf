#include "mapview/modMapDrawing.h"

#include "mapview/modIncrementalRounding.h"
#include "platform/Numbers.h"
#include "platform/SingleRounding.h"
#include "scene/VelkObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace scrivala {

namespace {

// The farthest pixel a position handed to the surface can name.
constexpr double kLastPixel = 32767;
constexpr double kLastCell = kMapCells - 1;

// Paints columns x to x + w and rows y to y + h (whole numbers, ends included).
// A box reaching beyond the 16-bit pixel range is cut to the part a surface can
// hold, so a cell larger than that range still paints what shows of it.
void paintBox(clsFastPic& pic, double x, double y, double w, double h, int32_t color)
{
    const double x0 = std::max(x, 0.0);
    const double x1 = std::min(x + w, kLastPixel);
    const double y0 = std::max(y, 0.0);
    const double y1 = std::min(y + h, kLastPixel);
    if (!(x0 <= x1 && y0 <= y1))
        return;
    pic.FPsetBox(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1 - x0),
        static_cast<int16_t>(y1 - y0), color);
}

// The map cells from round(from) to round(to) (halves to even) that exist.
struct CellRange {
    int first = 0;
    int last = -1;
};

CellRange cellRange(double from, double to)
{
    const double first = std::max(RoundHalfEven(from), 0.0);
    const double last = std::min(RoundHalfEven(to), kLastCell);
    if (!(first <= last))
        return {};
    return { static_cast<int>(first), static_cast<int>(last) };
}

std::optional<int32_t> cellColor(const TopoColorTable& colors, double column, double row)
{
    if (!(column >= 0 && column <= kLastCell && row >= 0 && row <= kLastCell))
        return std::nullopt;
    return colors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

} // namespace

void DrawTerrain(clsFastPic& FastMap, const clsMapInfo& MapInfo, const TopoColorTable& TopoColors, float innerWidth,
    float innerHeight)
{
    const double xs = MapInfo.XStart();
    const double ys = MapInfo.YStart();
    const double xe = MapInfo.Xend();
    const double ye = MapInfo.Yend();
    const double m = MapInfo.Multiplyer();
    // A box is painted one pixel larger than its size, so the partly visible first
    // column and row are given one pixel less than they show.
    const double pw = std::floor((std::floor(xs + 1) - xs) * m) - 1;
    const double ph = std::floor((std::floor(ys + 1) - ys) * m) - 1;
    const double cell = RoundHalfEven(m);

    if (ToSingle((xe - xs) * m) < innerWidth || ToSingle((ye - ys) * m) < innerHeight) {
        paintBox(FastMap, 0, 0, RoundHalfEven(static_cast<double>(innerWidth)),
            RoundHalfEven(static_cast<double>(innerHeight)), kMapWhite);
    }

    const double firstColumn = std::floor(xs);
    const double firstRow = std::floor(ys);
    const bool partialColumn = xs != firstColumn;
    const bool partialRow = ys != firstRow;

    if (partialColumn && partialRow) {
        if (const auto color = cellColor(TopoColors, firstColumn, firstRow))
            paintBox(FastMap, 0, 0, pw, ph, *color);
    }
    if (partialColumn) {
        const CellRange rows = cellRange(ys - 1, ye);
        for (int y = rows.first; y <= rows.last; ++y) {
            if (const auto color = cellColor(TopoColors, firstColumn, y))
                paintBox(FastMap, 0, std::floor((y - ys) * m), pw, cell, *color);
        }
    }
    if (partialRow) {
        const CellRange columns = cellRange(xs - 1, xe);
        for (int x = columns.first; x <= columns.last; ++x) {
            if (const auto color = cellColor(TopoColors, x, firstRow))
                paintBox(FastMap, std::floor((x - xs) * m), 0, cell, ph, *color);
        }
    }

    const CellRange columns = cellRange(xs, xe);
    const CellRange rows = cellRange(ys, ye);
    for (int x = columns.first; x <= columns.last; ++x) {
        if (x < xs)
            continue;
        const double left = std::floor((x - xs) * m);
        const auto& column = TopoColors[static_cast<std::size_t>(x)];
        for (int y = rows.first; y <= rows.last; ++y) {
            if (y < ys)
                continue;
            paintBox(FastMap, left, std::floor((y - ys) * m), cell, cell, column[static_cast<std::size_t>(y)]);
        }
    }
}

void DrawObjects(clsFastPic& FastMap, const clsMapInfo& MapInfo, std::span<const VelkObject* const> objects,
    int32_t UnscaledItemColor, int32_t ScaledItemColor)
{
    const double m = MapInfo.Multiplyer();
    // The visible range in whole metres: an object a fraction of a metre outside
    // the box may still be drawn, cut at the box's edge.
    const double left = RoundHalfEven(clsMapInfo::CellToMetresX(MapInfo.XStart()));
    const double right = RoundHalfEven(clsMapInfo::CellToMetresX(MapInfo.Xend()));
    const double top = RoundHalfEven(clsMapInfo::CellToMetresY(MapInfo.YStart()));
    const double bottom = RoundHalfEven(clsMapInfo::CellToMetresY(MapInfo.Yend()));

    for (const VelkObject* object : objects) {
        const double x = object->PosX();
        const double y = object->PosY();
        if (!(left <= x && x <= right && bottom <= y && y <= top))
            continue;
        const auto px = TryCInt(MapInfo.MetresToViewX(x));
        const auto py = TryCInt(MapInfo.MetresToViewY(y));
        if (!px || !py)
            continue;

        const float r = ToSingle(static_cast<double>(object->Radi()) * m / 5);
        if (r < 3) {
            FastMap.FCircle(*px, *py, 3, UnscaledItemColor);
            FastMap.FDegLine(*px, *py, object->Direction(), 5, ScaledItemColor);
            continue;
        }
        // A circle beyond the 16-bit range lies wholly outside any box around its
        // centre that a screen can show; its tick still reaches the box's edge.
        const double radius = std::floor(static_cast<double>(r));
        if (radius <= kLastPixel)
            FastMap.FCircle(*px, *py, static_cast<int16_t>(radius), ScaledItemColor);
        FastMap.FDegLine(
            *px, *py, object->Direction(), static_cast<int16_t>(std::min(radius + 2, kLastPixel)), ScaledItemColor);
    }
}

void DrawGrid(
    clsFastPic& FastMap, const clsMapInfo& MapInfo, double GridSpace, int32_t GridColor, float width, float height)
{
    const double m = MapInfo.Multiplyer();
    const double step = m / 5 * GridSpace;
    // Tested first, so that a spacing of 0 or below never reaches the grid rounding;
    // an infinite spacing has no lines to draw.
    if (!(step >= 4) || std::isinf(step))
        return;

    // The first grid line at or next to each edge; y is snapped before its sign
    // turns, like every y position in metres.
    const double edgeX = clsMapInfo::CellToMetresX(MapInfo.XStart());
    const double edgeY = clsMapInfo::CellToMetresX(MapInfo.YStart());
    const double gx = Round2(IncrementalRound(edgeX, GridSpace));
    const double gy = -Round2(IncrementalRound(edgeY, GridSpace));
    const double x0 = (edgeX - gx) * (-0.2) * m;
    const double y0 = (edgeY + gy) * (-0.2) * m;

    // Every column has its dots on the same rows.
    std::vector<int16_t> rows;
    for (double Y = y0; Y <= height; Y += step) {
        if (const auto py = TryCInt(Y))
            rows.push_back(*py);
    }
    for (double X = x0; X <= width; X += step) {
        const auto px = TryCInt(X);
        if (!px)
            continue;
        for (const int16_t py : rows)
            FastMap.FPset(*px, py, GridColor);
    }
}

} // namespace scrivala
