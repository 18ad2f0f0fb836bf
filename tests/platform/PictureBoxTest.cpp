/*
 * Tests PictureBox, a widget holding a picture of three-byte pixels with blue first. The picture
 * can be read with Point, drawn with PSet or written directly through PictureBits. Image gives the
 * back colour with the picture over it, inside any border, and AutoSize resizes the widget to each
 * picture. Key and mouse input arrive as signals carrying character codes, button and shift masks,
 * and coordinates measured inside the border.
 */
#include "platform/PictureBox.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace scrivala {
namespace {

QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(PictureBox, PointReadsThePictureAndGivesMinusOneOutsideIt)
{
    PictureBox box;
    box.resize(50, 40);
    // With no picture every point reads -1, even inside the widget.
    EXPECT_EQ(box.Point(0, 0), -1);

    QImage picture = Filled(20, 10, QColor(0x10, 0x20, 0x30));
    picture.setPixelColor(19, 9, QColor(255, 128, 0));
    box.Picture(picture);

    // The picture was filled as Format_RGB32 but is stored as Format_BGR888.
    EXPECT_EQ(box.Picture().format(), QImage::Format_BGR888);
    // Point gives red in the low byte: QColor(0x10, 0x20, 0x30) reads as 0x302010, and (255, 128,
    // 0) as 0x0080FF.
    EXPECT_EQ(box.Point(0, 0), 0x302010);
    EXPECT_EQ(box.Point(19, 9), 0x0080FF);
    for (const QPoint outside : { QPoint(-1, 0), QPoint(0, -1), QPoint(20, 0), QPoint(0, 10), QPoint(45, 35) })
        EXPECT_EQ(box.Point(outside.x(), outside.y()), -1) << outside.x() << "," << outside.y();
}

// Writes into the pixel memory show in the picture: three bytes a pixel, blue first.
TEST(PictureBox, PSetDrawsOnAPictureAsLargeAsTheBox)
{
    PictureBox box;
    box.setGeometry(0, 0, 20, 10);
    box.BackColor(0x000000);
    EXPECT_EQ(box.Point(19, 9), -1); // no picture yet
    // The first PSet makes a picture the size of the box, filled with BackColor, so the untouched
    // (5,5) reads 0 from the black back colour.
    box.PSet(19, 9, 0x00336699);
    box.PSet(0, 0, 0x00FFFFFF);
    box.PSet(25, 3, 0x00FFFFFF); // outside the box: ignored
    EXPECT_EQ(box.Point(19, 9), 0x00336699);
    EXPECT_EQ(box.Point(0, 0), 0x00FFFFFF);
    EXPECT_EQ(box.Point(5, 5), 0);
    EXPECT_EQ(box.Point(20, 0), -1);
    EXPECT_EQ(box.Point(0, -1), -1);

    // A grown box grows the picture at the next PSet, keeping what was drawn.
    box.BackColor(0x00112233);
    // At the next PSet the picture grows to the new 30×30 size. The old 20×10 area keeps its
    // pixels and the new area takes the current back colour 0x00112233.
    box.resize(30, 30);
    box.PSet(29, 29, 0x00ABCDEF);
    EXPECT_EQ(box.Point(19, 9), 0x00336699);
    EXPECT_EQ(box.Point(25, 25), 0x00112233);
    EXPECT_EQ(box.Point(29, 29), 0x00ABCDEF);
}

TEST(PictureBox, PictureBitsAreThePicturesOwnMemory)
{
    PictureBox box;
    box.Picture(Filled(4, 3, Qt::black));
    uint8_t* bits = box.PictureBits();
    ASSERT_NE(bits, nullptr);
    const auto row = box.Picture().bytesPerLine();
    // Pixel (1,2) starts at 2 × bytesPerLine plus 3 bytes for column 1. The row stride comes from
    // bytesPerLine because a line may hold more than 3 × width bytes. The bytes are blue 0x33,
    // green 0x22 and red 0x11.
    bits[2 * row + 3 * 1 + 0] = 0x33;
    bits[2 * row + 3 * 1 + 1] = 0x22;
    bits[2 * row + 3 * 1 + 2] = 0x11;

    EXPECT_EQ(box.Point(1, 2), 0x332211);
    // Reading through Point leaves the pixel memory where it was.
    EXPECT_EQ(box.PictureBits(), bits);

    // An empty picture gives a null pointer.
    box.Picture(QImage());
    EXPECT_EQ(box.PictureBits(), nullptr);
}

TEST(PictureBox, ImageIsTheBackColourWithThePictureOverIt)
{
    PictureBox box;
    box.resize(6, 5);
    box.BackColor(0x0000FF);
    box.Picture(Filled(2, 3, Qt::green));

    const QImage image = box.Image();
    ASSERT_EQ(image.size(), QSize(6, 5));
    EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::green));
    // Back colour 0x0000FF shows as red, and the 2×3 green picture covers only x 0..1, y 0..2.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 3), QColor(Qt::red));

    box.BorderStyle(1);
    // A BorderStyle of 1 takes one pixel off each side: 6×5 leaves a 4×3 inside, which ScaleWidth
    // and ScaleHeight report too.
    EXPECT_EQ(box.Image().size(), QSize(4, 3));
    EXPECT_EQ(box.ScaleWidth(), 4);
    EXPECT_EQ(box.ScaleHeight(), 3);
}

TEST(PictureBox, KeysArriveAsCharacterCodes)
{
    PictureBox box;
    std::vector<int16_t> codes;
    QObject::connect(&box, &PictureBox::KeyPress, [&](int16_t& code) { codes.push_back(code); });

    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Shift);

    // Backspace gives 8, A without shift gives lowercase 'a' and Return gives 13, while Shift
    // alone sends nothing.
    EXPECT_EQ(codes, (std::vector<int16_t> { 8, 'a', 13 }));
}

TEST(PictureBox, MouseEventsCarryButtonShiftAndBoxPixels)
{
    PictureBox box;
    box.resize(100, 80);
    box.BorderStyle(1);
    struct Event {
        char kind;
        int16_t button;
        int16_t shift;
        float x;
        float y;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    int clicks = 0;
    QObject::connect(&box, &PictureBox::MouseDown, [&](int16_t b, int16_t s, float x, float y) {
        events.push_back({ 'D', b, s, x, y });
    });
    QObject::connect(&box, &PictureBox::MouseMove, [&](int16_t b, int16_t s, float x, float y) {
        events.push_back({ 'M', b, s, x, y });
    });
    QObject::connect(&box, &PictureBox::MouseUp, [&](int16_t b, int16_t s, float x, float y) {
        events.push_back({ 'U', b, s, x, y });
    });
    QObject::connect(&box, &PictureBox::Click, [&] { ++clicks; });

    QTest::mousePress(&box, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(11, 21));
    QMouseEvent move(QEvent::MouseMove, QPointF(31, 41), QPointF(31, 41), Qt::NoButton,
        Qt::LeftButton | Qt::MiddleButton, Qt::AltModifier);
    QApplication::sendEvent(&box, &move);
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, QPoint(11, 21));
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));

    // Buttons are 1 left, 2 right and 4 middle, so left plus middle held during the move is 5.
    // Shift is 1 shift, 2 control and 4 alt, so shift plus control is 3. Coordinates lose one
    // pixel for the border: (11,21) becomes (10,20).
    const std::vector<Event> expected {
        { 'D', 2, 3, 10, 20 },
        { 'M', 5, 4, 30, 40 },
        { 'U', 2, 0, 10, 20 },
        { 'D', 1, 0, 4, 5 },
        { 'U', 1, 0, 4, 5 },
    };
    EXPECT_EQ(events, expected);
    // Two press and release pairs arrive, but only one Click is expected.
    EXPECT_EQ(clicks, 1);
}

// The box has its picture's size, border included, by the time it reports the change.
TEST(PictureBox, AutoSizeFitsTheBoxToEachPicture)
{
    PictureBox box;
    box.setGeometry(3, 4, 48, 42);
    box.AutoSize(true);
    EXPECT_EQ(box.size(), QSize(48, 42));

    std::vector<QSize> seen;
    // The slot reads the inside size when Change fires, so it sees the resize already done.
    QObject::connect(&box, &PictureBox::Change, [&] { seen.push_back(QSize(box.ScaleWidth(), box.ScaleHeight())); });
    box.Picture(Filled(161, 161, Qt::gray));
    EXPECT_EQ(box.geometry(), QRect(3, 4, 161, 161));
    box.Picture(Filled(20, 10, Qt::gray));
    EXPECT_EQ(box.size(), QSize(20, 10));
    box.BorderStyle(1);
    // A one-pixel border grows the box by 2 each way around the same 20×10 picture.
    EXPECT_EQ(box.size(), QSize(22, 12));
    box.Picture(QImage());
    EXPECT_EQ(box.size(), QSize(22, 12));
    // Four changes follow the connect (two pictures, the border, the empty picture), and three
    // Change reports are expected.
    EXPECT_EQ(seen, (std::vector<QSize> { QSize(161, 161), QSize(20, 10), QSize(20, 10) }));

    PictureBox fixed;
    fixed.resize(48, 42);
    // Without AutoSize the box keeps its own size whatever the picture.
    fixed.Picture(Filled(161, 161, Qt::gray));
    EXPECT_EQ(fixed.size(), QSize(48, 42));
}

} // namespace
} // namespace scrivala
