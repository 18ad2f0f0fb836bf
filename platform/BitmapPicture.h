#pragma once

#include <QImage>

#include <string>
#include <string_view>

namespace scrivala {

// The picture in the bytes of a BMP file; a null image unless they hold every
// pixel the file declares (CheckBitmapBytes), since Qt's reader would leave the
// pixels it finds no bytes for as the memory happened to hold them.
QImage BitmapPicture(std::string_view bytes);

// The picture in the BMP file at path, read through the regular-file reader (a
// FIFO or a device there is not waited for); a null image when the file cannot
// be read, is larger than kMaxBitmapFileSize or is no whole bitmap.
QImage ReadBitmapPicture(const std::string& path);

} // namespace scrivala
