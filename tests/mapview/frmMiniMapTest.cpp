/*
 * Tests the Mini Map window: a 161-pixel picture with one pixel per map cell, a guide box drawn
 * over it in cell units, and a zoom slider and zoom text. Mouse events sent to the picture
 * recentre the map window, Topo(), on the released cell, clamped to the map. Each map redraw moves
 * the guide box onto the shown range and refreshes the zoom text and slider. Closing hides the
 * window and emits Closed.
 */
#include "mapview/frmMiniMap.h"

#include "platform/PictureBox.h"
#include "platform/ShapeControl.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/support/Screenshots.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <string>

namespace scrivala {
namespace {

// A height map whose cell (x, y) has red x and green y.
QImage HeightMap()
{
    // The image is 161 by 161 so every cell from 0 to 160 has a pixel; blue 7 keeps even cell (0,
    // 0) from being black.
    QImage image(161, 161, QImage::Format_BGR888);
    for (int y = 0; y < 161; ++y)
        for (int x = 0; x < 161; ++x)
            image.setPixelColor(x, y, QColor(x, y, 7));
    return image;
}

// Ranges in cells, compared exactly; PrintTo lets gtest print a failing range readably.
struct Range {
    double XStart, YStart, Xend, Yend;
};

void PrintTo(const Range& r, std::ostream* out)
{
    *out << "x " << r.XStart << " to " << r.Xend << ", y " << r.YStart << " to " << r.Yend;
}

bool operator==(const Range& a, const Range& b)
{
    return a.XStart == b.XStart && a.YStart == b.YStart && a.Xend == b.Xend && a.Yend == b.Yend;
}

class MiniMapTest : public test::MapWindowFixture {
protected:
    void SetUp() override
    {
        MapWindowFixture::SetUp();
        // Shown for every test, so the guide and zoom controls are on screen.
        Mini().Show();
    }

    static frmMiniMap& Mini() { return Forms::MiniMap(); }
    static ShapeControl& Guide() { return *Mini().shpGuide; }

    // The map window showing cells 40 to 120 each way at 5 pixels a cell.
    static void ShowMiddle()
    {
        // 80 cells a side at 5 pixels each; the half width of 40 cells is what every recentre
        // below adds and subtracts.
        clsMapInfo& view = Topo().MapInfo;
        view.Multiplyer(5);
        view.XStart(40);
        view.YStart(40);
        view.Xend(120);
        view.Yend(120);
        Topo().RenderMain();
    }

    static Range Shown()
    {
        const clsMapInfo& view = Topo().MapInfo;
        return { view.XStart(), view.YStart(), view.Xend(), view.Yend() };
    }

    static Range GuideBox()
    {
        return { Guide().Left(), Guide().Top(), Guide().Left() + Guide().Width(), Guide().Top() + Guide().Height() };
    }

    static void MouseOnPicture(QEvent::Type type, Qt::MouseButton button, QPointF at)
    {
        PictureBox* picture = Mini().picMiniMap;
        // The pressed button counts as held on a press, and no button is held on the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, at, picture->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
    }

    // A press inside the picture and the release at `at`, which may lie outside it.
    static void ClickAt(QPointF at, Qt::MouseButton button = Qt::LeftButton, QPointF pressAt = QPointF(80, 80))
    {
        // The press lands inside the picture, so only the release point decides the new centre.
        MouseOnPicture(QEvent::MouseButtonPress, button, pressAt);
        MouseOnPicture(QEvent::MouseButtonRelease, button, at);
    }
};

TEST_F(MiniMapTest, ControlsLieWhereTheWindowWasDesigned)
{
    frmMiniMap& mini = Mini();
    EXPECT_EQ(mini.windowTitle(), "Mini Map");
    EXPECT_EQ(mini.size(), QSize(161, 211));
    EXPECT_EQ(mini.picMiniMap->geometry(), QRect(0, 0, 161, 161));
    EXPECT_EQ(mini.sdrZoom->geometry(), QRect(0, 160, 161, 15));
    EXPECT_EQ(mini.Frame1->geometry(), QRect(24, 184, 121, 25));
    EXPECT_EQ(mini.Label1->pos(), QPoint(0, 3));
    EXPECT_EQ(mini.Label1->height(), 17);
    EXPECT_EQ(mini.txtZoom->y(), 0);
    EXPECT_EQ(mini.txtZoom->height(), 19);
    EXPECT_EQ(mini.Label1->text(), "Zoom:");
    EXPECT_EQ(mini.sdrZoom->minimum(), 0);
    EXPECT_EQ(mini.sdrZoom->maximum(), 50);
    EXPECT_EQ(mini.shpGuide->parentWidget(), mini.picMiniMap);
    EXPECT_EQ(mini.shpGuide->BorderColor(), 0x0000C0u);
}

// The design gives the caption less room than its font needs; the text box
// makes way for it and stays within the frame.
TEST_F(MiniMapTest, TheZoomCaptionShowsWhole)
{
    const frmMiniMap& mini = Mini();
    const QLabel& caption = *mini.Label1;
    EXPECT_GE(caption.contentsRect().width(), QFontMetrics(caption.font()).horizontalAdvance(caption.text()));
    EXPECT_GE(caption.width(), caption.sizeHint().width());
    EXPECT_FALSE(caption.geometry().intersects(mini.txtZoom->geometry()));
    EXPECT_TRUE(QRect(QPoint(0, 0), mini.Frame1->size()).contains(mini.txtZoom->geometry()));
    EXPECT_TRUE(test::SaveScreenshot(Mini().grab().toImage(), "minimap.png"));
}

TEST_F(MiniMapTest, AReleaseRecentresTheMapWindowOnTheCellAsFarAsTheMapReaches)
{
    // Each new range is the released cell ± 40. A start below 0 is raised to 0 and an end above
    // 160 is cut to 160, without shifting the other side: (10, 10) gives -30..50, then 0..50. Any
    // mouse button counts.
    struct Case {
        QPointF at;
        Qt::MouseButton button;
        Range shown;
    } cases[] = {
        { { 80, 80 }, Qt::LeftButton, { 40, 40, 120, 120 } },
        { { 100, 60 }, Qt::RightButton, { 60, 20, 140, 100 } },
        { { 10, 10 }, Qt::MiddleButton, { 0, 0, 50, 50 } },
        { { 150, 155 }, Qt::LeftButton, { 110, 115, 160, 160 } },
        { { 0, 160 }, Qt::LeftButton, { 0, 120, 40, 160 } },
        // Halves go to the even cell.
        { { 60.5, 61.5 }, Qt::LeftButton, { 20, 22, 100, 102 } },
        { { 60.49, 61.51 }, Qt::LeftButton, { 20, 22, 100, 102 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release at " << c.at.x() << ", " << c.at.y());
        ShowMiddle();

        // Press and release at the same point make a plain click.
        ClickAt(c.at, c.button, c.at);

        EXPECT_EQ(Shown(), c.shown);
        // Recentring only moves the range; the scale stays 5.
        EXPECT_EQ(Topo().MapInfo.Multiplyer(), 5);
        EXPECT_EQ(GuideBox(), c.shown) << "the redraw puts the box on the range shown";
    }
}

// The pointer leaves the picture while the button is held: the release counts at
// the nearest edge of the map, so the range stays on the map and keeps its start
// before its end.
TEST_F(MiniMapTest, AReleaseOutsideThePictureCountsAtTheMapsEdge)
{
    // Points outside the picture are clamped to cells 0..160 first: x -25 becomes 0, giving 0..40,
    // and y 300 becomes 160, giving 120..160.
    struct Case {
        QPointF at;
        Range shown;
    } cases[] = {
        { { -25, 300 }, { 0, 120, 40, 160 } },
        { { 400, -7 }, { 120, 0, 160, 40 } },
        { { 161.5, 80 }, { 120, 40, 160, 120 } },
        { { -0.4f, 1000 }, { 0, 120, 40, 160 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release at " << c.at.x() << ", " << c.at.y());
        ShowMiddle();

        ClickAt(c.at);

        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(GuideBox(), c.shown);
        // kMapWhite is what the map window paints beyond the map, so terrain here shows that the
        // redraw used a range on the map.
        EXPECT_NE(Map().Point(10, 10), kMapWhite) << "the map box shows terrain";
    }
}

TEST_F(MiniMapTest, TheGuideBoxShowsUnderThePointerWhileTheMapWindowRedraws)
{
    ShowMiddle();
    Range seen {};
    // The zero-delay timer runs while the release is still being handled. It catches the guide box
    // centred on (10, 10) before the redraw clamps it.
    QTimer::singleShot(0, [&seen] { seen = GuideBox(); });

    ClickAt(QPointF(10, 10));

    EXPECT_EQ(seen, (Range { -30, -30, 50, 50 }));
    EXPECT_EQ(GuideBox(), (Range { 0, 0, 50, 50 }));
}

TEST_F(MiniMapTest, TheGuideBoxAndZoomTextFollowAZoomOnTheMapWindow)
{
    // A height map goes into the mini map picture so that map pixels can be told apart from the
    // guide's outline.
    Mini().picMiniMap->Picture(HeightMap());
    Topo().ResetPic();

    // One zoom step from 2.5 gives 66.5 pixels a cell, about 6 cells across a 400-pixel box; the
    // text shows 66.5 / 5 = 13.3 pixels a metre.
    QTest::mouseClick(Topo().picZoomIn, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));

    const Range shown = Shown();
    EXPECT_LT(shown.Xend - shown.XStart, 10);
    EXPECT_EQ(Guide().Left(), static_cast<float>(shown.XStart));
    EXPECT_EQ(Guide().Top(), static_cast<float>(shown.YStart));
    EXPECT_EQ(Guide().Width(), static_cast<float>(shown.Xend - shown.XStart));
    EXPECT_EQ(Guide().Height(), static_cast<float>(shown.Yend - shown.YStart));
    EXPECT_EQ(Mini().txtZoom->text(), "13.3p/1m");
    EXPECT_EQ(Mini().sdrZoom->value(), 13);

    // The box is drawn in its red over the map's picture.
    const QImage seen = Mini().picMiniMap->grab().toImage();
    const QRect box = Guide().geometry();
    // A BorderColor of 0x0000C0 comes out as red 192, so the colour value holds red in its low
    // byte; inside the outline the height map shows unchanged.
    EXPECT_EQ(seen.pixelColor(box.topLeft()), QColor(192, 0, 0));
    EXPECT_EQ(seen.pixelColor(box.bottomRight()), QColor(192, 0, 0));
    EXPECT_EQ(seen.pixelColor(box.center()), QColor(box.center().x(), box.center().y(), 7));
    EXPECT_EQ(seen.pixelColor(10, 10), QColor(10, 10, 7));
}

TEST_F(MiniMapTest, MovingTheSliderByHandChangesNothingUntilTheNextRedraw)
{
    Topo().ResetPic();
    const Range shown = Shown();
    const Range guide = GuideBox();

    // End drives the slider to its maximum of 50, with no effect of its own on the scale, the
    // range or the text.
    QTest::keyClick(Mini().sdrZoom, Qt::Key_End);

    EXPECT_EQ(Mini().sdrZoom->value(), 50);
    EXPECT_EQ(Topo().MapInfo.Multiplyer(), 2.5);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(GuideBox(), guide);
    EXPECT_EQ(Mini().txtZoom->text(), "0.5p/1m");

    // The next redraw sets the slider back from the scale: 0 at 2.5.
    Topo().ResetPic();
    EXPECT_EQ(Mini().sdrZoom->value(), 0);
}

TEST_F(MiniMapTest, ClosingOnlyHidesItAndShowBringsBackTheSameWindow)
{
    frmMiniMap* const window = &Mini();
    window->picMiniMap->Picture(HeightMap());
    QSignalSpy closed(window, &frmMiniMap::Closed);

    // close() returns false: the close is refused, the window is only hidden and Closed is emitted
    // once.
    EXPECT_FALSE(window->close());

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);

    // Redraws go on reaching the hidden window.
    QTest::mouseClick(Topo().picZoomIn, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    const Range guide = GuideBox();

    // Show brings back the same object, with its picture, guide and text as the hidden redraw left
    // them.
    Forms::MiniMap().Show();
    EXPECT_EQ(&Forms::MiniMap(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->picMiniMap->Picture(), HeightMap());
    EXPECT_EQ(GuideBox(), guide);
    EXPECT_EQ(window->txtZoom->text(), "13.3p/1m");

    window->Hide();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1) << "hiding is not closing";
}

} // namespace
} // namespace scrivala
