#pragma once

#include "mapview/PicBox.h"

#include <cstddef>
#include <cstdint>

namespace scrivala {

// A drawing surface laid over the pixel memory of a picture box, so that a whole
// map redraw costs a few byte stores per pixel instead of a drawing call each.
//
// Pixel (x, y) counts from the top-left corner of the box. Colours are 0x00BBGGRR;
// a value of seven or eight hexadecimal digits is read by the same digit
// positions (the first two give blue, the third and fourth green, the last two
// red), so -1 is white. Pixels outside the box, or outside the memory it was
// given, are skipped one by one; the rest of a box, circle or line is drawn.
//
// The surface owns nothing. The memory must outlive the binding; after the
// window replaces or resizes the picture it binds the surface again.
class clsFastPic {
public:
    // Both bind the surface to the box and its memory; a box without memory
    // leaves a surface that draws nothing.
    void SetToPicBox(const PicBox& value);
    void UpdatePicBox(const PicBox& value);

    // Fills the surface with a vertical gradient: the start colour in the top
    // row, the final colour in the bottom row. Channels lie in 0 to 255.
    void ColorGrad(int16_t StartRed, int16_t StartGreen, int16_t StartBlue, int16_t FinalRed, int16_t FinalGreen,
                   int16_t FinalBlue);
    void FPsetRGB(int16_t Xp, int16_t Yp, uint8_t Red, uint8_t Green, uint8_t Blue);
    void FPset(int16_t X, int16_t Y, int32_t Color);
    // Fills columns X to X + Width and rows Y to Y + Height, both ends included.
    void FPsetBox(int16_t X, int16_t Y, int16_t Width, int16_t Height, int32_t Color);
    void FCircle(int16_t X, int16_t Y, int16_t Radi, int32_t Color);
    void FLine(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int32_t Color);
    // A segment Length pixels long from (X1, Y1) towards (X2, Y2).
    void FDifLine(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t Length, int32_t Color);
    // A segment Length pixels long from (X1, Y1) at Deg degrees, clockwise from
    // screen right.
    void FDegLine(int16_t X1, int16_t Y1, double Deg, int16_t Length, int32_t Color);
    // The colour of a pixel as FPset takes it; 0 off the surface.
    double FPoint(int16_t X, int16_t Y) const;

private:
    struct Bgr {
        uint8_t Blue;
        uint8_t Green;
        uint8_t Red;
    };

    static Bgr Decode(int32_t Color);
    void Bind(const PicBox& box);
    bool Holds(int32_t x, int32_t y) const;
    std::ptrdiff_t Offset(int32_t x, int32_t y) const;
    void Put(int32_t x, int32_t y, Bgr c);
    void Walk(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t V, Bgr c);
    void Ray(int16_t X1, int16_t Y1, float rad, int32_t s, int16_t Length, Bgr c);

    uint8_t* bits_ = nullptr;
    std::ptrdiff_t topLine_ = 0; // offset of the row that shows line 0 of the box
    std::ptrdiff_t lineStep_ = 0; // from the row of line y to that of line y + 1
    int32_t MaxX_ = 0;
    int32_t MaxY_ = 0;
    // The pixels the memory holds within the box: columns 0 to lastX_, lines
    // firstY_ to lastY_. Empty until bound.
    int32_t lastX_ = -1;
    int32_t firstY_ = 0;
    int32_t lastY_ = -1;
};

} // namespace scrivala
