/*
 * Converts pointer positions in map-box pixels into game metres through clsMapInfo's view-to-cell
 * and cell-to-metre conversions, and builds the placement, drag heading, nearest-object pick,
 * zoom-box fit and read-out text on them. The functions share no state. Game y is north-positive,
 * but placement and the read-out first compute a south-positive value and flip its sign after
 * rounding. The zoom-box arithmetic takes a cell as 5 m, with 0 m at cell 80 and cells running 0
 * to 160.
 */
#include "mapview/modMapMouse.h"

#include "mapview/modIncrementalRounding.h"
#include "mapview/modTrig.h"
#include "platform/Numbers.h"
#include "platform/SingleRounding.h"
#include "scene/VelkObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scrivala {

namespace {

// Farther than the map's diagonal (about 1131.4 m).
constexpr double SelectionReach = 1132;
constexpr int32_t LastCell = 160;

// A y position in metres before its sign turns south-up: 5 x row - 400.
double southMetres(const clsMapInfo& MapInfo, double Y)
{
    // Runs the row through the x conversion, so the value rises with the row; callers round it and
    // then negate it.
    return clsMapInfo::CellToMetresX(MapInfo.ViewToCellY(Y));
}

// The decimal text of a number, a zero never carrying a minus sign.
std::string numberText(double v, char point)
{
    // Adding 0.0 turns a negative zero into a positive one, so a rounded -0 reads "0".
    return DecimalText(v + 0.0, 15, point);
}

// Moves the range [low, high] back inside the map's cells where it reaches past
// one edge, keeping its length as far as the map allows.
void shiftInside(int32_t& low, int32_t& high)
{
    // Example: -10..30 becomes 0..40, and 130..170 becomes 120..160; a range longer than 160
    // cells, such as -10..200, is cut to 0..160.
    if (low < 0) {
        high = std::min(high - low, LastCell);
        low = 0;
    } else if (high > LastCell) {
        low = std::max(low - (high - LastCell), 0);
        high = LastCell;
    }
}

} // namespace

double PointerGameX(const clsMapInfo& MapInfo, double X)
{
    return clsMapInfo::CellToMetresX(MapInfo.ViewToCellX(X));
}

double PointerGameY(const clsMapInfo& MapInfo, double Y)
{
    return clsMapInfo::CellToMetresY(MapInfo.ViewToCellY(Y));
}

GamePoint PlacementPosition(const clsMapInfo& MapInfo, float X, float Y, std::optional<double> snapSpacing)
{
    double x = PointerGameX(MapInfo, X);
    double southY = southMetres(MapInfo, Y);
    if (snapSpacing) {
        x = IncrementalRound(x, *snapSpacing);
        southY = IncrementalRound(southY, *snapSpacing);
    }
    // Snapping and rounding act before the sign flips, so y ties follow the same rule as x, in the
    // south-positive frame.
    return { Round2(x), -Round2(southY) };
}

std::optional<float> DragHeading(float dx, float dy)
{
    // The length is rounded to single precision before the division, so dy / d can fall a hair
    // outside -1 to 1, which ArcSin takes as a quarter turn.
    const float d = ToSingle(std::sqrt(static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
    if (d == 0)
        return std::nullopt;
    float a = ToSingle(ArcSin(static_cast<double>(dy) / static_cast<double>(d)) * DegreesPerRadian);
    // ArcSin only gives -90 to 90, so a leftward drag is mirrored: dx -1, dy 1 gives 45 and then
    // 135; dx -1, dy -1 gives -45 and then -135; dx -1, dy 0 gives 180. After the first branch a
    // is at least 90, so the second branch is not taken.
    if (dx < 0) {
        if (a >= 0)
            a = ToSingle(180.0 - static_cast<double>(a));
        if (a < 0)
            a = ToSingle(-(180.0 + static_cast<double>(a)));
    }
    return a;
}

int16_t NearestObject(double gameX, double gameY, std::span<const VelkObject* const> objects)
{
    double best = SelectionReach;
    int16_t found = 0;
    // Capped so that the 1-based index i + 1 still fits int16_t; objects past 32767 are not
    // searched.
    const auto count = static_cast<int16_t>(std::min<std::size_t>(objects.size(), 32767));
    for (int16_t i = 0; i < count; ++i) {
        const VelkObject& object = *objects[static_cast<std::size_t>(i)];
        const double d = Distance(gameX, gameY, object.PosX(), object.PosY());
        // Strict comparison keeps the first of equally near objects.
        if (d < best) {
            best = d;
            found = static_cast<int16_t>(i + 1);
        }
    }
    return found;
}

std::optional<ZoomBoxView> FitZoomBox(
    const clsMapInfo& MapInfo, int16_t DownX, int16_t DownY, float X, float Y, float width, float height)
{
    // Orders the corners so that x1 is the left one, x2 the right one, y1 the lower one on screen
    // and y2 the upper one.
    const bool rightwards = X > DownX;
    const bool upwards = Y < DownY;
    const auto x1 = TryCInt(PointerGameX(MapInfo, rightwards ? DownX : X));
    const auto x2 = TryCInt(PointerGameX(MapInfo, rightwards ? X : DownX));
    const auto y1 = TryCInt(PointerGameY(MapInfo, upwards ? DownY : Y));
    const auto y2 = TryCInt(PointerGameY(MapInfo, upwards ? Y : DownY));
    if (!x1 || !x2 || !y1 || !y2)
        return std::nullopt;
    const auto w = TryCInt(*x2 - *x1);
    const auto h = TryCInt(*y2 - *y1);
    if (!w || !h || *w == 0 || *h == 0)
        return std::nullopt;

    // The magnifications at which the box's width, or its height, fills the picture.
    const double sx = static_cast<double>(width) * 5 / *w;
    const double sy = static_cast<double>(height) * 5 / *h;

    std::optional<int16_t> left, top, right, bottom;
    ZoomBoxView view;
    // Example: an 800 x 600 picture and a 100 m square box give sx 40 and sy 30. The height
    // limits, widen is (4000 / 30 - 100) / 2, about 16.7 m, and 133.3 m at 30 fills 800 pixels. On
    // a tie the width branch runs and heighten is 0.
    if (sx > sy) {
        // The height limits; the box is widened equally on both sides.
        view.Multiplyer = sy;
        bottom = TryCInt(80 - *y1 / 5.0);
        top = TryCInt(80 - *y2 / 5.0);
        const double widen = (static_cast<double>(width) * 5 / sy - *w) / 2;
        left = TryCInt((*x1 - widen) / 5 + 80);
        right = TryCInt((widen + *x2) / 5 + 80);
    } else {
        // The width limits; the box is heightened equally above and below.
        view.Multiplyer = sx;
        left = TryCInt(*x1 / 5.0 + 80);
        right = TryCInt(*x2 / 5.0 + 80);
        const double heighten = (static_cast<double>(height) * 5 / sx - *h) / 2;
        bottom = TryCInt(80 - (*y1 - heighten) / 5);
        top = TryCInt(80 - (heighten + *y2) / 5);
    }
    if (!left || !top || !right || !bottom)
        return std::nullopt;

    // Only the widened or heightened range is moved inside the map; the other range spans just the
    // dragged box.
    int32_t low = sx > sy ? *left : *top;
    int32_t high = sx > sy ? *right : *bottom;
    shiftInside(low, high);
    if (sx > sy) {
        left = static_cast<int16_t>(low);
        right = static_cast<int16_t>(high);
    } else {
        top = static_cast<int16_t>(low);
        bottom = static_cast<int16_t>(high);
    }
    view.LeftColumn = *left;
    view.TopRow = *top;
    view.RightColumn = *right;
    view.BottomRow = *bottom;
    return view;
}

std::string PointerReadOut(const clsMapInfo& MapInfo, float X, float Y, bool withCell, char point)
{
    const double cx = MapInfo.ViewToCellX(X);
    const double cy = MapInfo.ViewToCellY(Y);
    const double gx = Round2(clsMapInfo::CellToMetresX(cx));
    // This is the same south-positive conversion as placement, rounded and then negated, so the
    // read-out shows where an unsnapped press would place.
    const double gy = -Round2(clsMapInfo::CellToMetresX(cy));
    std::string text = "(" + numberText(gx, point) + ";" + numberText(gy, point);
    if (withCell)
        return text + ") [" + numberText(std::floor(cx), point) + ";" + numberText(std::floor(cy), point) + "]";
    return text + ")";
}

std::string ZoomText(float zoom, char point)
{
    return SingleText(zoom, point) + "p/" + "1m";
}

int16_t PointerPixel(float v)
{
    // NaN passes through clamp unchanged, and converting NaN or an out-of-range value to int16_t
    // is undefined, hence the early 0 and the clamp.
    if (std::isnan(v))
        return 0;
    const double whole = RoundHalfEven(static_cast<double>(v));
    return static_cast<int16_t>(std::clamp<double>(
        whole, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

float MiniMapCell(float v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0f, static_cast<float>(LastCell));
}

} // namespace scrivala
