#include "platform/BitmapPicture.h"
#include "tests/platform/BitmapCases.h"
#include "tests/support/DecodedBmp.h"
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
