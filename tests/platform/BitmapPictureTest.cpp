#include "platform/BitmapPicture.h"
#include "tests/platform/BitmapCases.h"
#include "tests/support/DecodedBmp.h"
#include "tests/support/EncoderMaps.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace scrivala {
namespace {

using test::DecodedOver;
using test::SamePixels;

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

// ImageMagick pads each row of a map to four pixels with a run past the row's
// end; the reader takes it as the file means it, to the last grey level.
TEST(BitmapPicture, MapsImageMagickWritesComeOutAsTheyWereSaved)
{
    for (const test::EncoderMap& map : test::kEncoderMaps) {
        const std::string bytes = test::EncoderMapBytes(map.bmp);
        ASSERT_GT(bytes.size(), 1078u) << map.bmp;
        const QImage saved(QString::fromStdString(test::EncoderMapPath(map.png)));
        ASSERT_FALSE(saved.isNull()) << map.png;

        EXPECT_EQ(CheckBitmapBytes(bytes), BitmapCheck::Whole) << map.bmp;
        const QImage picture = BitmapPicture(bytes);
        ASSERT_EQ(picture.size(), saved.size()) << map.bmp;
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x)
                ASSERT_EQ(picture.pixel(x, y), saved.pixel(x, y)) << map.bmp << " at " << x << "," << y;
    }
}

// Cut anywhere before its last pixel, such a map is refused, and the reader
// would indeed have left pixels of it unwritten; a copy that lost only the codes
// behind the last pixel is the whole map.
TEST(BitmapPicture, CopiesOfImageMagicksMapsCutShortAreRefusedUnlessEveryPixelIsThere)
{
    for (const test::EncoderMap& map : test::kEncoderMaps) {
        const std::string bytes = test::EncoderMapBytes(map.bmp);
        const QImage picture = BitmapPicture(bytes);
        ASSERT_FALSE(picture.isNull()) << map.bmp;
        const std::size_t lastPixelEnd = bytes.size() - test::kEncoderMapClosingBytes;
        for (std::size_t length = 2; length < bytes.size(); ++length) {
            const std::string_view cut = std::string_view(bytes).substr(0, length);
            if (length >= lastPixelEnd) {
                ASSERT_EQ(CheckBitmapBytes(cut), BitmapCheck::Whole) << map.bmp << " cut to " << length;
                ASSERT_TRUE(SamePixels(BitmapPicture(cut), picture)) << map.bmp << " cut to " << length;
                continue;
            }
            ASSERT_EQ(CheckBitmapBytes(cut), BitmapCheck::Incomplete) << map.bmp << " cut to " << length;
            ASSERT_TRUE(BitmapPicture(cut).isNull()) << map.bmp << " cut to " << length;
            // One byte more, and the last run lacks only its colour, which the
            // reader takes from wherever its variable stood.
            if (length + 1 == lastPixelEnd)
                continue;
            const std::optional<QImage> overBlack = DecodedOver(cut, 0);
            const std::optional<QImage> overWhite = DecodedOver(cut, ~0u);
            ASSERT_TRUE(overBlack && overWhite) << map.bmp << ": Qt read into a picture of its own";
            EXPECT_TRUE(overBlack->isNull() || !SamePixels(*overBlack, *overWhite))
                << map.bmp << " cut to " << length << ": the reader wrote every pixel";
        }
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
