#pragma once

#include <cstddef>
#include <string_view>

namespace scrivala {

// Whether the bytes of a BMP file hold every pixel its headers declare.
//
// Qt's BMP reader does not fail on a file that ends early: it stops reading and
// hands back the picture with the rows it never read left as the memory was, so
// a height map cut short shows noise that differs from one load to the next. An
// RLE-compressed file whose runs skip pixels or stop before the last row does the
// same. So before the reader gets the bytes of a bitmap, they must hold the file
// header, the information header, the colour masks and table, and every row (or,
// compressed, runs that write every pixel, followed as the reader follows them,
// a run past the end of its row included), laid out as the reader will read them.
enum class BitmapCheck {
    // Every byte the reader will read is there, and it writes every pixel.
    Whole,
    // The bytes end before the last one the headers or the runs call for, or the
    // runs leave pixels out.
    Incomplete,
    // No BMP ("BM" at the start), or one the check cannot vouch for: a header
    // size, bit count or compression the reader does not take, a width below 1, a
    // height of 0, more than 256 colours, pixel rows that begin inside the
    // headers, a compressed picture larger than the reader decodes.
    Unsupported,
};

BitmapCheck CheckBitmapBytes(std::string_view bytes);

// The most bytes a bitmap file is read with. Qt decodes no picture beyond 128 MB
// (its allocation limit), and the pixel rows of a bitmap take no more room than
// the picture they make; a file larger than that and its headers holds nothing
// the reader would show.
inline constexpr std::size_t kMaxBitmapFileSize = (128 + 1) * 1024 * 1024;

} // namespace scrivala
