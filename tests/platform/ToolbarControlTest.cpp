/*
 * Tests the Qt image list, the toolbar and the control-event adapter. ImageListControl keeps
 * pictures numbered from one and scaled to the list's size, and builds icons in which the mask
 * grey is transparent. ToolbarControl holds buttons numbered from one. Each button takes its
 * picture by number from the bound list, the buttons wrap into rows by width, and a click emits
 * ButtonClick. ControlEvents attaches to an existing widget and reports its mouse moves and
 * resizes as signals. The fixture binds a 32-pixel list of three pictures to four buttons at width
 * 124, so the fourth button has no picture.
 */
#include "platform/ToolbarControl.h"
#include "platform/ControlEvents.h"
#include "platform/ImageListControl.h"
#include "platform/QtText8.h"
#include "platform/ToolbarButton.h"
#include "tests/support/ByteOrderMarks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace scrivala {
namespace {

// 0xC0C0C0 is the same grey that Square fills with as QColor(192, 192, 192), and every list is
// given it as its mask colour.
constexpr uint32_t kGrey = 0xC0C0C0;

// A picture of the mask grey with a square of `colour` in its middle.
QImage Square(int size, QColor colour)
{
    QImage picture(size, size, QImage::Format_RGB888);
    picture.fill(QColor(192, 192, 192));
    // For size 16 the square spans x and y from 4 through 11. So pixel (8,8) has the colour, while
    // (0,0) and (15,15) stay grey.
    for (int y = size / 4; y < size * 3 / 4; ++y)
        for (int x = size / 4; x < size * 3 / 4; ++x)
            picture.setPixelColor(x, y, colour);
    return picture;
}

TEST(ImageListControl, PicturesAreNumberedFromOne)
{
    ImageListControl list("imlTest", 16, kGrey);
    list.Add(Square(16, Qt::red));
    list.Add(Square(16, Qt::blue));

    EXPECT_EQ(list.Name(), "imlTest");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Picture(1).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(list.Picture(2).pixelColor(8, 8), QColor(Qt::blue));
    // A number outside 1 to Count, including 0 and negatives, gives a null picture and a null icon
    // instead of throwing.
    for (const int16_t outside : { int16_t(0), int16_t(3), int16_t(-1) }) {
        EXPECT_TRUE(list.Picture(outside).isNull()) << outside;
        EXPECT_TRUE(list.Icon(outside).isNull()) << outside;
    }
}

TEST(ImageListControl, PicturesOfAnotherSizeAreScaledToTheList)
{
    ImageListControl list("imlTest", 24, kGrey);
    list.Add(Square(64, Qt::green));
    // A 64-pixel picture added to a 24-pixel list is stored at 24x24 and keeps its RGB888 format.
    EXPECT_EQ(list.Picture(1).size(), QSize(24, 24));
    EXPECT_EQ(list.Picture(1).format(), QImage::Format_RGB888);
}

TEST(ImageListControl, TheMaskColourIsSeeThroughInTheIcon)
{
    ImageListControl list("imlTest", 16, kGrey);
    list.Add(Square(16, QColor(192, 192, 193)));
    const QImage icon = list.Icon(1).pixmap(16, 16).toImage();
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(15, 15)), 0);
    // The centre is 192,192,193, one step from the mask in blue. It stays opaque, so only the
    // exact mask colour becomes transparent.
    EXPECT_EQ(qAlpha(icon.pixel(8, 8)), 255); // a grey one step off the mask stays
    // The list keeps the picture as given.
    EXPECT_EQ(list.Picture(1).pixelColor(0, 0), QColor(192, 192, 192));
}

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest()
    {
        for (const QColor colour : { Qt::red, Qt::green, Qt::blue }) {
            small.Add(Square(24, colour));
            medium.Add(Square(32, colour));
        }
        for (int i = 1; i <= 4; ++i)
            toolbar.AddButton("tag" + std::to_string(i), "tip " + std::to_string(i)).Image(static_cast<int16_t>(i));
        toolbar.ImageList(&medium);
        // With 39-pixel buttons, width 124 fits three columns, so the fourth button starts a
        // second row.
        toolbar.Width(124);
    }

    ImageListControl small { "imlSmall", 24, kGrey };
    ImageListControl medium { "imlMed", 32, kGrey };
    ToolbarControl toolbar;
};

TEST_F(ToolbarTest, ButtonsCarryTheirIndexTagAndTooltip)
{
    ASSERT_EQ(toolbar.ButtonCount(), 4);
    const ToolbarButton& third = toolbar.Buttons(3);
    EXPECT_EQ(third.Index(), 3);
    EXPECT_EQ(third.Tag(), "tag3");
    EXPECT_EQ(third.ToolTipText(), "tip 3");
    EXPECT_EQ(third.toolTip(), "tip 3");
    // Button numbers run from 1 to ButtonCount, so 0 and 5 are out of range.
    EXPECT_THROW(toolbar.Buttons(0), std::out_of_range);
    EXPECT_THROW(toolbar.Buttons(5), std::out_of_range);
}

// A tip is 8-bit text like any other the window shows.
TEST(ToolbarControl, TipsShowTheirTextAndKeepTheirBytes)
{
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        { "Ammo Box", QStringLiteral("Ammo Box") },
        { "Caf\xC3\xA9 \xE2\x82\xAC", QStringLiteral("Caf\u00E9 \u20AC") },
        { test::kBom + "Mine", QStringView(u"\uFEFFMine").toString() },
        { std::string("a\0b", 3), QStringView(u"a\0b", 3).toString() },
        { "B\xE9t", Text8ToQt("B\xE9t") },
    };
    ToolbarControl toolbar;
    // All cases go onto one toolbar. Each tip must turn back into the same bytes through QtToText8
    // and show no replacement character. The bytes "B\xE9t" are shown as Text8ToQt renders them,
    // and the test checks only that they round-trip.
    for (const auto& c : cases) {
        const ToolbarButton& button = toolbar.AddButton("tag", c.bytes);
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(button.toolTip(), c.shown);
        EXPECT_EQ(QtToText8(button.toolTip()), c.bytes);
        EXPECT_FALSE(button.toolTip().contains(QChar(QChar::ReplacementCharacter)));
    }
}

TEST_F(ToolbarTest, AClickReportsTheButton)
{
    std::vector<std::pair<int16_t, std::string>> clicks;
    QObject::connect(&toolbar, &ToolbarControl::ButtonClick,
        [&](const ToolbarButton& button) { clicks.emplace_back(button.Index(), button.Tag()); });
    toolbar.show();

    // The clicks are recorded in the order they arrive, each with its button's index and tag.
    QTest::mouseClick(&toolbar.Buttons(2), Qt::LeftButton);
    QTest::mouseClick(&toolbar.Buttons(4), Qt::LeftButton);

    const std::vector<std::pair<int16_t, std::string>> expected { { 2, "tag2" }, { 4, "tag4" } };
    EXPECT_EQ(clicks, expected);
}

TEST_F(ToolbarTest, AButtonBeyondTheListShowsNoPicture)
{
    for (int16_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(toolbar.Buttons(i).HasPicture()) << i;
    EXPECT_FALSE(toolbar.Buttons(4).HasPicture());

    // Picture number 0 lies outside the list's numbering, so setting it takes the picture away.
    toolbar.Buttons(2).Image(0);
    EXPECT_FALSE(toolbar.Buttons(2).HasPicture());
}

TEST_F(ToolbarTest, BindingAListSizesTheButtonsAndKeepsTheirPictureNumbers)
{
    EXPECT_EQ(toolbar.Buttons(1).iconSize(), QSize(32, 32));
    // A button is 7 pixels wider and taller than its icon: 32 gives 39, and 24 gives 31 below.
    EXPECT_EQ(toolbar.Buttons(1).size(), QSize(39, 39));

    toolbar.ImageList(&small);
    EXPECT_EQ(toolbar.Buttons(1).iconSize(), QSize(24, 24));
    EXPECT_EQ(toolbar.Buttons(1).size(), QSize(31, 31));
    // Binding another list keeps each button's picture number, so button 3 now shows picture 3 of
    // the small list.
    EXPECT_EQ(toolbar.Buttons(3).Image(), 3);
    EXPECT_TRUE(toolbar.Buttons(3).HasPicture());
}

TEST_F(ToolbarTest, ButtonsWrapIntoRowsThatTheHeightFollows)
{
    const struct {
        int width;
        int columns;
    } cases[] = { { 124, 3 }, { 156, 4 }, { 155, 3 }, { 39, 1 }, { 10, 1 }, { 400, 4 } };
    for (const auto& c : cases) {
        toolbar.Width(c.width);
        // This is the ceiling of 4 buttons over the number of columns. For example, width 124
        // gives 3 columns, 2 rows and a height of 78. Width 156 holds exactly 4 buttons, 155 holds
        // only 3, and any width under 39 still gives one column. The first button of the second
        // row sits at (0,39).
        const int rows = (4 + c.columns - 1) / c.columns;
        EXPECT_EQ(toolbar.height(), rows * 39) << c.width;
        EXPECT_EQ(toolbar.Buttons(static_cast<int16_t>(c.columns)).y(), 0) << c.width;
        if (c.columns < 4) {
            EXPECT_EQ(toolbar.Buttons(static_cast<int16_t>(c.columns + 1)).pos(), QPoint(0, 39)) << c.width;
        }
    }
}

TEST(ControlEvents, MovesArriveInTwipsWithTheButtonsHeld)
{
    QWidget panel;
    panel.resize(100, 100);
    ControlEvents events(panel);
    QSignalSpy moves(&events, &ControlEvents::MouseMove);

    const QPointF at(10.5, 4);
    // The event's own button is NoButton, and the held Left and Right buttons (1 and 2) arrive as
    // 3. Shift arrives as 1. At 15 twips per pixel, (10.5, 4) becomes 157.5 and 60.
    QMouseEvent move(QEvent::MouseMove, at, panel.mapToGlobal(at), Qt::NoButton, Qt::LeftButton | Qt::RightButton,
        Qt::ShiftModifier);
    QApplication::sendEvent(&panel, &move);

    ASSERT_EQ(moves.count(), 1);
    const QList<QVariant> args = moves.takeFirst();
    EXPECT_EQ(args[0].value<int16_t>(), 3);
    EXPECT_EQ(args[1].value<int16_t>(), 1);
    EXPECT_FLOAT_EQ(args[2].toFloat(), 157.5f);
    EXPECT_FLOAT_EQ(args[3].toFloat(), 60.0f);
    // ControlEvents turns on mouse tracking, so moves are reported with no button pressed.
    EXPECT_TRUE(panel.hasMouseTracking());
}

TEST(ControlEvents, ASizeChangeIsReported)
{
    QWidget panel;
    ControlEvents events(panel);
    QSignalSpy resizes(&events, &ControlEvents::Resize);
    panel.show();
    panel.resize(120, 80);
    // Showing and resizing may each deliver a resize event, so this checks for at least one rather
    // than exactly one.
    EXPECT_GE(resizes.count(), 1);
}

} // namespace
} // namespace scrivala
