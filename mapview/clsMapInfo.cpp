/*
 * Holds the visible range of map cells and the pixels-per-cell multiplier, and converts between
 * view pixels, cells and game metres. Setters clamp each edge to the map side it guards, SetScale
 * floors the multiplier and keeps ZoomScale_ at a fifth of it, and ZoomIn rebuilds all four edges
 * from the current centre and the box size.
 */
#include "mapview/clsMapInfo.h"

#include "platform/Numbers.h"
#include "platform/SingleRounding.h"

namespace scrivala {

namespace {

constexpr double MapLast = 160;
// The floor SetScale applies; at 0.5 pixels per cell the zoom read-out is 0.1.
constexpr double MinMultiplyer = 0.5;

// The edges never leave the map on the side each setter guards; a value that is
// not a number counts as beyond that side.
double AtLeastZero(double v)
{
    return v >= 0 ? v : 0;
}

double AtMostMapLast(double v)
{
    return v <= MapLast ? v : MapLast;
}

} // namespace

double clsMapInfo::XStart() const
{
    return XStart_;
}

void clsMapInfo::XStart(double value)
{
    XStart_ = AtLeastZero(value);
}

double clsMapInfo::YStart() const
{
    return YStart_;
}

void clsMapInfo::YStart(double value)
{
    YStart_ = AtLeastZero(value);
}

double clsMapInfo::Xend() const
{
    return Xend_;
}

void clsMapInfo::Xend(double value)
{
    Xend_ = AtMostMapLast(value);
}

double clsMapInfo::Yend() const
{
    return Yend_;
}

void clsMapInfo::Yend(double value)
{
    Yend_ = AtMostMapLast(value);
}

float clsMapInfo::Zoom() const
{
    // ZoomScale_ is Multiplyer_ / 5, a cell being 5 metres, so 3.7 pixels per cell reads as 0.74.
    return ToSingle(Round2(static_cast<double>(ZoomScale_)));
}

double clsMapInfo::Multiplyer() const
{
    return Multiplyer_;
}

void clsMapInfo::Multiplyer(double value)
{
    SetScale(value);
}

void clsMapInfo::Reset()
{
    XStart_ = 0;
    YStart_ = 0;
    Xend_ = MapLast;
    Yend_ = MapLast;
    Multiplyer_ = 2.5;
    ZoomScale_ = 0.5f;
}

void clsMapInfo::ZoomIn(const PicBox& SorceBox, float ZoomChange)
{
    // The scale is set first so that the clamped value sizes the range: from Reset, a ZoomChange
    // of 0.5 gives m = 3, and a box 300 wide gives hw = 50, so columns 30 to 130 around centre 80.
    SetScale(static_cast<double>(ZoomChange) + Multiplyer_);
    const double m = Multiplyer_;

    // The centre and half extents are held as 32-bit floats, so the edges carry
    // their rounding (76.99248123168945 rather than 80 - 400 / 133).
    const float cx = ToSingle((Xend_ - XStart_) / 2 + XStart_);
    const float cy = ToSingle((Yend_ - YStart_) / 2 + YStart_);
    const float hw = ToSingle(static_cast<double>(SorceBox.ScaleWidth) / 2 / m);
    const float hh = ToSingle(static_cast<double>(SorceBox.ScaleHeight) / 2 / m);

    // Each edge is clipped on its own, so near the map border the range comes out narrower than
    // the box rather than shifted inwards.
    XStart_ = AtLeastZero(static_cast<double>(cx) - static_cast<double>(hw));
    YStart_ = AtLeastZero(static_cast<double>(cy) - static_cast<double>(hh));
    Xend_ = AtMostMapLast(static_cast<double>(cx) + static_cast<double>(hw));
    Yend_ = AtMostMapLast(static_cast<double>(cy) + static_cast<double>(hh));
}

double clsMapInfo::ViewToCellX(double viewX) const
{
    return viewX / Multiplyer_ + XStart_;
}

double clsMapInfo::ViewToCellY(double viewY) const
{
    return viewY / Multiplyer_ + YStart_;
}

double clsMapInfo::CellToViewX(double cell) const
{
    return (cell - XStart_) * Multiplyer_;
}

double clsMapInfo::CellToViewY(double cell) const
{
    return (cell - YStart_) * Multiplyer_;
}

double clsMapInfo::MetresToViewX(double metresX) const
{
    // This equals ((metresX + 400) / 5 - XStart) x M: metres 0 with XStart 0 and M 2.5 gives 200.
    return (5 * XStart_ - 400 - metresX) * (-0.2) * Multiplyer_;
}

double clsMapInfo::MetresToViewY(double metresY) const
{
    // North is up, so metresY 400 lands on row 0 and the row grows as metresY falls.
    return (5 * YStart_ - 400 + metresY) * (-0.2) * Multiplyer_;
}

double clsMapInfo::CellToMetresX(double cell)
{
    return 5 * cell - 400;
}

double clsMapInfo::CellToMetresY(double cell)
{
    return -(5 * cell - 400);
}

void clsMapInfo::SetScale(double multiplyer)
{
    Multiplyer_ = multiplyer >= MinMultiplyer ? multiplyer : MinMultiplyer;
    ZoomScale_ = ToSingle(Multiplyer_ / 5);
}

} // namespace scrivala
