#include "mapview/clsFastPic.h"

#include "mapview/modTrig.h"
#include "platform/Numbers.h"
#include "platform/SingleRounding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace scrivala {

namespace {

// Index of the last pixel of a box side, from its size as the window measures it.
// A side of more than 2^30 pixels is taken as that long, which leaves every loop
// over pixel indexes room to end.
int32_t LastIndex(float size)
{
    constexpr double Longest = 1 << 30;
    const double last = RoundHalfEven(static_cast<double>(size) - 1);
    if (!(last >= -1))
        return -1;
    return static_cast<int32_t>(std::min(last, Longest));
}

// Nearest whole number of a value known to lie well inside the 32-bit range.
int32_t Nearest(double v)
{
    return static_cast<int32_t>(RoundHalfEven(v));
}

// Eight bytes of a row of one colour, starting at the blue (phase 0), green
// (phase 1) or red (phase 2) byte of a pixel. A store at row byte k takes the
// word of phase k mod 3.
struct RowWords {
    uint64_t Phase[3];
};

RowWords WordsOf(uint8_t blue, uint8_t green, uint8_t red)
{
    const uint64_t b = blue;
    const uint64_t g = green;
    const uint64_t r = red;
    const uint64_t pixel = b | g << 8 | r << 16;
    const uint64_t run = pixel | pixel << 24 | pixel << 48; // B G R B G R B G
    return {{run, run >> 8 | r << 56, run >> 16 | r << 48 | b << 56}};
}

static_assert(std::endian::native == std::endian::little, "row words are laid out little-endian");

void Store(uint8_t* p, uint64_t word, std::size_t bytes)
{
    // memcpy keeps the unaligned stores defined.
    std::memcpy(p, &word, bytes);
}

// Runs fill over the given number of rows, one row step apart. The caller picks
// the fill for the row length once per box, not once per row.
template <typename Fill>
void FillRows(uint8_t* bits, std::ptrdiff_t row, std::ptrdiff_t step, int32_t rows, Fill fill)
{
    for (int32_t k = 0; k < rows; ++k, row += step)
        fill(bits + row);
}

} // namespace

void clsFastPic::SetToPicBox(const PicBox& value)
{
    Bind(value);
}

void clsFastPic::UpdatePicBox(const PicBox& value)
{
    Bind(value);
}

void clsFastPic::Bind(const PicBox& box)
{
    MaxX_ = LastIndex(box.ScaleWidth);
    MaxY_ = LastIndex(box.ScaleHeight);
    bits_ = nullptr;
    topLine_ = 0;
    lineStep_ = 0;
    lastX_ = -1;
    firstY_ = 0;
    lastY_ = -1;
    if (box.bmBits == nullptr || box.bmHeight <= 0 || box.bmWidthBytes < 3 || MaxX_ < 0 || MaxY_ < 0)
        return;

    // Line y of the box lies in memory row MaxY - y counted from the bottom line.
    const std::ptrdiff_t rowBytes = box.bmWidthBytes;
    const std::ptrdiff_t lastRow = box.bmHeight - 1;
    if (box.TopDown) {
        topLine_ = (lastRow - MaxY_) * rowBytes;
        lineStep_ = rowBytes;
    } else {
        topLine_ = static_cast<std::ptrdiff_t>(MaxY_) * rowBytes;
        lineStep_ = -rowBytes;
    }
    bits_ = box.bmBits;
    lastX_ = std::min(MaxX_, box.bmWidthBytes / 3 - 1);
    firstY_ = static_cast<int32_t>(std::max<std::ptrdiff_t>(0, MaxY_ - lastRow));
    lastY_ = MaxY_;
}

bool clsFastPic::Holds(int32_t x, int32_t y) const
{
    return x >= 0 && x <= lastX_ && y >= firstY_ && y <= lastY_;
}

std::ptrdiff_t clsFastPic::Offset(int32_t x, int32_t y) const
{
    return topLine_ + y * lineStep_ + 3 * static_cast<std::ptrdiff_t>(x);
}

clsFastPic::Bgr clsFastPic::Decode(int32_t Color)
{
    // The colour's hexadecimal digits, padded to six, give blue from the first
    // two, green from the next two and red from the last two.
    const auto v = static_cast<uint32_t>(Color);
    const int first = v >= 0x10000000u ? 24 : v >= 0x1000000u ? 20 : 16;
    return {static_cast<uint8_t>(v >> first), static_cast<uint8_t>(v >> (first - 8)), static_cast<uint8_t>(v)};
}

void clsFastPic::Put(int32_t x, int32_t y, Bgr c)
{
    if (!Holds(x, y))
        return;
    uint8_t* p = bits_ + Offset(x, y);
    p[0] = c.Blue;
    p[1] = c.Green;
    p[2] = c.Red;
}

void clsFastPic::FPsetRGB(int16_t Xp, int16_t Yp, uint8_t Red, uint8_t Green, uint8_t Blue)
{
    Put(Xp, Yp, {Blue, Green, Red});
}

void clsFastPic::FPset(int16_t X, int16_t Y, int32_t Color)
{
    Put(X, Y, Decode(Color));
}

void clsFastPic::FPsetBox(int16_t X, int16_t Y, int16_t Width, int16_t Height, int32_t Color)
{
    const int32_t x0 = std::max<int32_t>(X, 0);
    const int32_t x1 = std::min<int32_t>(X + Width, lastX_);
    const int32_t y0 = std::max<int32_t>(Y, firstY_);
    const int32_t y1 = std::min<int32_t>(Y + Height, lastY_);
    if (x0 > x1 || y0 > y1)
        return;

    const Bgr c = Decode(Color);
    const RowWords w = WordsOf(c.Blue, c.Green, c.Red);
    const auto n = static_cast<std::size_t>(3 * (x1 - x0 + 1));
    const std::ptrdiff_t first = Offset(x0, y0);
    const int32_t rows = y1 - y0 + 1;

    // Rows of a few pixels take two stores each that may overlap; the last eight
    // bytes of a row start at n - 8, which has phase 1. The fills capture by
    // value: a store through a byte pointer could alias anything they refer to,
    // forcing a reload per row.
    if (n == 3) {
        FillRows(bits_, first, lineStep_, rows, [w, red = c.Red](uint8_t* p) {
            Store(p, w.Phase[0], 2);
            p[2] = red;
        });
        return;
    }
    if (n == 6) {
        FillRows(bits_, first, lineStep_, rows, [w](uint8_t* p) {
            Store(p, w.Phase[0], 4);
            Store(p + 2, w.Phase[2], 4);
        });
        return;
    }
    if (n <= 16) {
        FillRows(bits_, first, lineStep_, rows, [w, n](uint8_t* p) {
            Store(p, w.Phase[0], 8);
            Store(p + n - 8, w.Phase[1], 8);
        });
        return;
    }

    // Longer rows copy from a 48-byte pattern that repeats on pixel bounds, so
    // pattern byte k belongs at row byte k: a row of up to 48 bytes (the cells of
    // a map up to 16 pixels across) takes one or two copies of fixed size,
    // the second ending at the row's end.
    alignas(16) uint8_t pattern[48];
    for (std::size_t i = 0; i < 48; i += 24) {
        Store(pattern + i, w.Phase[0], 8);
        Store(pattern + i + 8, w.Phase[2], 8);
        Store(pattern + i + 16, w.Phase[1], 8);
    }
    if (n <= 32) {
        FillRows(bits_, first, lineStep_, rows, [&pattern, n](uint8_t* p) {
            std::memcpy(p, pattern, 16);
            std::memcpy(p + n - 16, pattern + n - 16, 16);
        });
    } else if (n <= 48) {
        FillRows(bits_, first, lineStep_, rows, [&pattern, n](uint8_t* p) {
            std::memcpy(p, pattern, 32);
            std::memcpy(p + n - 16, pattern + n - 16, 16);
        });
    } else {
        FillRows(bits_, first, lineStep_, rows, [&pattern, n](uint8_t* p) {
            std::size_t i = 0;
            for (; i + 48 <= n; i += 48)
                std::memcpy(p + i, pattern, 48);
            if (i < n)
                std::memcpy(p + n - 48, pattern, 48);
        });
    }
}

double clsFastPic::FPoint(int16_t X, int16_t Y) const
{
    if (!Holds(X, Y))
        return 0;
    const uint8_t* p = bits_ + Offset(X, Y);
    return p[0] * 65536.0 + p[1] * 256.0 + p[2];
}

void clsFastPic::FCircle(int16_t X, int16_t Y, int16_t Radi, int32_t Color)
{
    const Bgr c = Decode(Color);
    // In 32 bits the square of any 16-bit radius fits, so large circles are
    // drawn whole and clipped like small ones.
    const int32_t r2 = Radi * Radi;
    int32_t h = Radi;
    for (int32_t i = 0; i <= Radi; ++i) {
        const int32_t prev = h;
        h = Nearest(std::sqrt(static_cast<double>(r2 - i * i)));
        const int32_t d = std::abs(h - prev);
        const int32_t run = d > 1 ? d : 1;
        for (int32_t j = 0; j < run; ++j) {
            Put(X + i, Y - h + j, c);
            Put(X + i, Y + h - j, c);
            Put(X - i, Y - h + j, c);
            Put(X - i, Y + h - j, c);
        }
    }
}

// Steps along x from the left end, each column getting a run that reaches from
// its own row upwards to the row of the column before.
void clsFastPic::Walk(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t V, Bgr c)
{
    if (X2 != X1) {
        const double m = static_cast<double>(Y2 - Y1) / static_cast<double>(X2 - X1);
        const int32_t left = std::min(X1, X2);
        const int32_t right = std::max(X1, X2);
        const int32_t y0 = X2 > X1 ? Y1 : Y2;
        int32_t h = y0;
        for (int32_t x = left; x <= right; ++x) {
            const int32_t prev = h;
            h = Nearest(m * (x - left) + y0);
            const int32_t d = std::abs(h - prev);
            const int32_t run = d > 1 ? d : 1;
            for (int32_t j = 0; j < run; ++j)
                Put(x, h - j, c);
        }
        return;
    }
    if (Y1 == Y2)
        return;
    const int32_t bottom = std::max(Y1, Y2);
    for (int32_t j = 0; j <= V; ++j)
        Put(X1, bottom - j, c);
}

void clsFastPic::FLine(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int32_t Color)
{
    Walk(X1, Y1, X2, Y2, std::abs(Y2 - Y1), Decode(Color));
}

void clsFastPic::Ray(int16_t X1, int16_t Y1, float rad, int32_t s, int16_t Length, Bgr c)
{
    const auto dy = TryCLng(Length * std::sin(static_cast<double>(rad)));
    if (!dy)
        return; // an angle that is no number (or infinite) points nowhere
    const int32_t dx = s * Nearest(std::sqrt(static_cast<double>(Length * Length - *dy * *dy)));
    Walk(X1, Y1, X1 + dx, Y1 + *dy, Length, c);
}

void clsFastPic::FDegLine(int16_t X1, int16_t Y1, double Deg, int16_t Length, int32_t Color)
{
    const Bgr c = Decode(Color);
    const int32_t s = Deg <= 90 || Deg >= 270 ? 1 : -1;
    Ray(X1, Y1, ToSingle(Pi / 180 * Deg), s, Length, c);
}

void clsFastPic::FDifLine(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t Length, int32_t Color)
{
    const Bgr c = Decode(Color);
    const int32_t dx = X2 - X1;
    const int32_t dy = Y2 - Y1;
    // The squared distance is formed in 64 bits, so far-apart points still give
    // their true direction.
    const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    float a = d == 0 ? 0.0f : ToSingle(ArcSin(dy / d) * DegreesPerRadian);
    int32_t s = 1;
    if (dx < 0) {
        s = -1;
        a = a >= 0 ? ToSingle(180.0 - static_cast<double>(a)) : ToSingle(-(180.0 + static_cast<double>(a)));
    }
    Ray(X1, Y1, ToSingle(static_cast<double>(a) * (Pi / 180)), s, Length, c);
}

void clsFastPic::ColorGrad(int16_t StartRed, int16_t StartGreen, int16_t StartBlue, int16_t FinalRed,
                           int16_t FinalGreen, int16_t FinalBlue)
{
    // A surface of one row has no room for a gradient and shows the start colour.
    const double rows = MaxY_ > 0 ? MaxY_ : 1;
    const double redStep = (StartRed - FinalRed) / rows;
    const double greenStep = (StartGreen - FinalGreen) / rows;
    const double blueStep = (StartBlue - FinalBlue) / rows;
    const auto channel = [](double v) {
        return static_cast<uint8_t>(std::clamp(RoundHalfEven(v), 0.0, 255.0));
    };
    for (int32_t x = 0; x <= lastX_; ++x) {
        for (int32_t y = firstY_; y <= lastY_; ++y) {
            Put(x, y,
                {channel(StartBlue - y * blueStep), channel(StartGreen - y * greenStep),
                 channel(StartRed - y * redStep)});
        }
    }
}

} // namespace scrivala
