#pragma once

#include "mapview/PicBox.h"

namespace scrivala {

// The part of the 161 x 161 cell map that the map window shows, and how many
// screen pixels a cell takes. Ranges are in map cells (fractional), 0 to 160;
// view pixels count from the top-left corner of the map box; game metres run
// east and north, -400 to 400, cell 80 being 0.
class clsMapInfo {
public:
    double XStart() const;
    void XStart(double value); // below 0 is stored as 0
    double YStart() const;
    void YStart(double value); // below 0 is stored as 0
    double Xend() const;
    void Xend(double value); // above 160 is stored as 160
    double Yend() const;
    void Yend(double value); // above 160 is stored as 160

    // Pixels per game metre rounded to two decimals (halves to even), as the
    // zoom read-outs show it.
    float Zoom() const;

    double Multiplyer() const;
    void Multiplyer(double value); // below 0.5 is stored as 0.5

    void Reset();

    // Changes the magnification by ZoomChange pixels per cell and fits the range
    // to the inner size of SorceBox around the centre of the current range,
    // clipped to the map.
    void ZoomIn(const PicBox& SorceBox, float ZoomChange);

    // Conversions between the three systems, each evaluated in the order that
    // drawing, mouse handling and zoom box share, so they agree to the last bit.
    // M is Multiplyer; nothing is rounded.
    double ViewToCellX(double viewX) const;       // viewX / M + XStart
    double ViewToCellY(double viewY) const;       // viewY / M + YStart
    double CellToViewX(double cell) const;        // (cell - XStart) x M
    double CellToViewY(double cell) const;        // (cell - YStart) x M
    double MetresToViewX(double metresX) const;   // (5 x XStart - 400 - metresX) x (-0.2) x M
    double MetresToViewY(double metresY) const;   // (5 x YStart - 400 + metresY) x (-0.2) x M
    static double CellToMetresX(double cell);     // 5 x cell - 400
    static double CellToMetresY(double cell);     // -(5 x cell - 400): row 80 gives -0

private:
    void SetScale(double multiplyer);

    double XStart_ = 0;
    double YStart_ = 0;
    double Xend_ = 160;
    double Yend_ = 160;
    float ZoomScale_ = 0.5f;
    double Multiplyer_ = 2.5;
};

} // namespace scrivala
