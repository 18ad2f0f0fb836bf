/*
 * Checks the 24×24 toolbar pictures that TopToolPicture draws for indices 1 to kTopToolCount. Each
 * picture must sit on the magenta mask colour with no pink fringe, no two may be alike, and an
 * index outside the list gives only background. An ImageListControl built with the mask colour
 * must show the mask as transparent. The last test lays the pictures out enlarged on a sheet saved
 * as a screenshot.
 */
#include "shell/TopToolArt.h"

#include "platform/ImageListControl.h"
#include "tests/support/Pictures.h"
#include "tests/support/Screenshots.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace scrivala {
namespace {

// The mask colour, pure magenta, that every picture is drawn on.
const QRgb kMask = qRgb(255, 0, 255);

// Pink fringes would show where an edge was blended into the mask colour.
bool NearMask(QRgb pixel)
{
    // True for a pixel that is strongly red and blue with little green but is not the mask itself,
    // which is what a drawn edge mixed with the background looks like.
    return pixel != kMask && qRed(pixel) > 200 && qBlue(pixel) > 200 && qGreen(pixel) < 100;
}

TEST(TopToolArt, EveryPictureIsDrawnOnTheMagentaMask)
{
    for (int16_t index = 1; index <= kTopToolCount; ++index) {
        SCOPED_TRACE(index);
        const QImage picture = TopToolPicture(index);
        ASSERT_EQ(picture.size(), QSize(24, 24));
        EXPECT_EQ(picture.format(), QImage::Format_RGB888);
        // Background shows in the corners, and the drawing covers a fair part.
        EXPECT_EQ(picture.pixel(0, 0), kMask);
        EXPECT_EQ(picture.pixel(23, 23), kMask);
        // More than a sixth of the 576 pixels, that is over 96, must be drawn, and at least one
        // must stay background.
        const int covered = test::CoveredPixels(picture, kMask);
        EXPECT_GT(covered, 24 * 24 / 6);
        EXPECT_LT(covered, 24 * 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                EXPECT_FALSE(NearMask(picture.pixel(x, y))) << x << "," << y;
    }
}

TEST(TopToolArt, ThePicturesDifferFromEachOther)
{
    std::set<QByteArray> seen;
    for (int16_t index = 1; index <= kTopToolCount; ++index) {
        const QImage picture = TopToolPicture(index);
        // The raw pixel bytes are compared, so two pictures count as alike only if every byte
        // matches.
        const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        EXPECT_TRUE(seen.insert(bits).second) << index;
    }
}

TEST(TopToolArt, AnIndexOutsideTheListGivesTheBareBackground)
{
    // 0 and -1 lie below the list, and 9 is one past its eight pictures.
    for (const int16_t index : { int16_t(0), int16_t(9), int16_t(-1) })
        EXPECT_EQ(test::CoveredPixels(TopToolPicture(index), kMask), 0) << index;
}

TEST(TopToolArt, TheListShowsTheMaskSeeThrough)
{
    ImageListControl list("imlTopTools", kTopToolSize, kTopToolMaskColor);
    list.Add(TopToolPicture(1));
    const QImage shown = list.Icon(1).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    // The corner is mask colour and must come out fully transparent, while the drawn centre pixel
    // must be opaque.
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(15, 15)), 255);
}

// The eight pictures four times enlarged on a light toolbar colour, kept in the
// build folder for people to look at.
TEST(TopToolArt, SheetOfThePictures)
{
    constexpr int kScale = 4;
    // Each cell is 96 pixels of enlarged picture plus an 8-pixel gap.
    constexpr int kCell = 24 * kScale + 8;
    QImage sheet(kTopToolCount * kCell + 8, kCell + 8, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    for (int16_t index = 1; index <= kTopToolCount; ++index) {
        QImage picture = TopToolPicture(index).convertToFormat(QImage::Format_ARGB32);
        // Mask pixels are made transparent, so the sheet shows the light grey behind each picture.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (picture.pixel(x, y) == kMask)
                    picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        painter.drawImage(QRect(8 + (index - 1) * kCell, 8, 24 * kScale, 24 * kScale), picture);
    }
    painter.end();

    EXPECT_TRUE(test::SaveScreenshot(sheet, "top-tool-pictures.png"));
}

} // namespace
} // namespace scrivala
