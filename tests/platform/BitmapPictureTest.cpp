#include "platform/BitmapPicture.h"
#include "tests/platform/BitmapCases.h"
#include "tests/support/TempFolder.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace scrivala {
namespace {

// What Qt's reader makes of the bytes when handed a picture of the file's size
// and format whose every pixel is `fill`: it reads into that picture, so a pixel
// it never writes keeps the fill. Nothing when it read into another picture.
std::optional<QImage> DecodedOver(const std::string& bytes, uint fill)
{
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    QImage picture(size.width(), std::abs(size.height()), reader.imageFormat());
    picture.fill(fill);
    const uchar* pixels = picture.constBits();
    if (!reader.read(&picture))
        return QImage();
    if (picture.constBits() != pixels)
        return std::nullopt;
    return picture;
}

// The pixels themselves: the bytes that pad a row are no pixels.
bool SamePixels(const QImage& a, const QImage& b)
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

// What the check takes for whole, Qt's reader reads into every pixel: pictures
// filled differently beforehand come out alike. Nothing else is decoded.
TEST(BitmapPicture, OnlyBytesThatHoldEveryPixelAreDecodedAndQtWritesThemAll)
{
    for (const test::BitmapCase& c : test::BitmapCases()) {
        const QImage picture = BitmapPicture(c.bytes);
        if (c.expected != BitmapCheck::Whole) {
            EXPECT_TRUE(picture.isNull()) << c.what;
            continue;
        }
        const std::optional<QImage> overBlack = DecodedOver(c.bytes, 0);
        const std::optional<QImage> overWhite = DecodedOver(c.bytes, ~0u);
        ASSERT_TRUE(overBlack && overWhite) << c.what << ": Qt read into a picture of its own";
        ASSERT_FALSE(overBlack->isNull()) << c.what;
        EXPECT_TRUE(SamePixels(*overBlack, *overWhite)) << c.what << ": Qt left pixels unwritten";
        ASSERT_FALSE(picture.isNull()) << c.what;
        EXPECT_TRUE(SamePixels(picture, *overBlack)) << c.what;
    }
}

TEST(BitmapPicture, AFileIsReadWholeOrNotAtAll)
{
    test::TempFolder folder;
    test::BmpLayout layout;
    layout.width = 5;
    layout.height = 4;
    const std::string bytes = test::Bmp(layout);
    const QImage picture = ReadBitmapPicture(folder.Write("whole.bmp", bytes));
    ASSERT_EQ(picture.size(), QSize(5, 4));
    EXPECT_TRUE(SamePixels(picture, BitmapPicture(bytes)));

    for (const std::string& file : { folder.Write("cut.bmp", bytes.substr(0, bytes.size() - 1)),
             folder.File("missing.bmp"), folder.Path().string() })
        EXPECT_TRUE(ReadBitmapPicture(file).isNull()) << file;
}

} // namespace
} // namespace scrivala
