#include "mapview/clsFastPic.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace scrivala {
namespace {

// The hand-over the map window makes: a Format_BGR888 image, top line first.
PicBox BoxOver(QImage& image)
{
    return {static_cast<float>(image.width()), static_cast<float>(image.height()), image.bits(), image.height(),
            static_cast<int32_t>(image.bytesPerLine()), true};
}

TEST(PicBoxQImage, TheSurfaceDrawsIntoABgr888ImageAsItShows)
{
    QImage image(37, 21, QImage::Format_BGR888); // rows padded: 111 bytes of pixels in 112
    image.fill(Qt::white);
    clsFastPic pic;
    pic.SetToPicBox(BoxOver(image));

    pic.FPset(0, 0, 0x0000FF);   // red, 0x00BBGGRR
    pic.FPset(36, 20, 0xFF0000); // blue
    pic.FPsetBox(10, 5, 2, 1, 0x00FF00);
    pic.FCircle(30, 10, 3, 0x808080);

    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(36, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(12, 6), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(13, 6), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(30, 7), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::white));
    EXPECT_EQ(pic.FPoint(0, 0), 0x0000FF);
}

} // namespace
} // namespace scrivala
