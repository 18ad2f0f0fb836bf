#pragma once

// What Qt's BMP reader makes of some bytes, for the tests and the fuzzer that
// check that a bitmap taken for whole leaves no pixel unwritten. Qt reads into a
// picture it is handed when that has the file's size and format, so a pixel it
// never writes keeps what the picture was filled with.

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace scrivala::test {

// The reader's picture read over one whose every pixel is `fill`: a null picture
// when the reader refused the bytes, nothing when it read into a picture of its own
// or the picture would have more than `mostPixels` pixels.
inline std::optional<QImage> DecodedOver(
    std::string_view bytes, uint fill, std::int64_t mostPixels = std::numeric_limits<std::int64_t>::max())
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    const std::int64_t height = std::abs(static_cast<std::int64_t>(size.height()));
    if (static_cast<std::int64_t>(size.width()) * height > mostPixels)
        return std::nullopt;
    QImage picture(size.width(), static_cast<int>(height), reader.imageFormat());
    picture.fill(fill);
    const uchar* pixels = picture.constBits();
    if (!reader.read(&picture))
        return QImage();
    if (picture.constBits() != pixels)
        return std::nullopt;
    return picture;
}

// The pixels themselves: the bytes that pad a row are no pixels.
inline bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.depth() != b.depth())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool same = a.depth() == 32 ? reinterpret_cast<const QRgb*>(a.constScanLine(y))[x]
                    == reinterpret_cast<const QRgb*>(b.constScanLine(y))[x]
                                              : a.pixelIndex(x, y) == b.pixelIndex(x, y);
            if (!same)
                return false;
        }
    }
    return true;
}

} // namespace scrivala::test
