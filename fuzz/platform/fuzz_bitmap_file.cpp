// The bytes of a file chosen as a map, checked before Qt's BMP reader sees them:
// the check reads nothing outside them, and what it takes for whole the reader
// decodes without leaving a pixel unwritten. Qt reads into a picture it is handed
// when that has the file's size and format, so two pictures filled differently
// beforehand must come out alike.

#include "platform/BitmapFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace scrivala;

namespace {

// Enough for every picture a short input can make, small enough to fill twice.
constexpr std::int64_t kMostPixels = 1 << 22;

// The reader's picture read over one whose every pixel is `fill`; nothing when
// the reader made a picture of its own or refused the bytes.
std::optional<QImage> decodedOver(std::string_view bytes, uint fill)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    const std::int64_t height = std::abs(static_cast<std::int64_t>(size.height()));
    if (size.width() < 1 || height < 1 || size.width() * height > kMostPixels)
        return std::nullopt;
    QImage picture(size.width(), static_cast<int>(height), reader.imageFormat());
    if (picture.isNull())
        return std::nullopt;
    picture.fill(fill);
    const uchar* pixels = picture.constBits();
    if (!reader.read(&picture) || picture.constBits() != pixels)
        return std::nullopt;
    return picture;
}

bool samePixels(const QImage& a, const QImage& b)
{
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (CheckBitmapBytes(bytes) != BitmapCheck::Whole)
        return 0;
    const std::optional<QImage> overBlack = decodedOver(bytes, 0);
    const std::optional<QImage> overWhite = decodedOver(bytes, ~0u);
    if (overBlack && overWhite && !samePixels(*overBlack, *overWhite))
        std::abort();
    return 0;
}
