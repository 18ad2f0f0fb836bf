#include "mapview/frmTopo.h"

#include "mapview/modMapMouse.h"

#include "platform/LineControl.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/ShapeControl.h"
#include "platform/StatusBarControl.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace scrivala {
namespace {

class MapWindow : public test::EditorFixture {
protected:
    static QMdiSubWindow& Frame() { return *qobject_cast<QMdiSubWindow*>(Forms::Topo().parentWidget()); }

    // Sizes the window so that its inside measures width x height pixels.
    static void SetInside(int width, int height)
    {
        frmTopo& topo = Forms::Topo();
        Frame().resize(width + Frame().width() - topo.width(), height + Frame().height() - topo.height());
    }

    static QImage Scratch() { return QImage(QStringLiteral("Construct.bmp"), "BMP"); }
};

// The text with each digit made the font's widest one, so that its width holds
// for every number of that shape.
int WidestWidth(const QFontMetrics& metrics, const std::string& text)
{
    QChar widest(u'0');
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString shaped = QString::fromStdString(text);
    for (QChar& c : shaped) {
        if (c.isDigit())
            c = widest;
    }
    // Laid out in a box, the width is rounded up to whole pixels.
    return std::max(metrics.horizontalAdvance(shaped),
        metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::AlignLeft, shaped).width());
}

int WidestOf(const QFontMetrics& metrics, const std::vector<std::string>& texts)
{
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, WidestWidth(metrics, text));
    return widest;
}

TEST_F(MapWindow, ControlsStartAtTheirDesignGeometry)
{
    frmTopo& topo = Forms::Topo();

    const struct {
        const char* name;
        QWidget* control;
        QRect geometry;
        bool visible;
    } controls[] = {
        { "picMap", topo.picMap, QRect(0, 0, 489, 366), true },
        { "shpHot", topo.shpHot, QRect(-10, 64, 8, 8), true },
        { "shpZoomBox", topo.shpZoomBox, QRect(104, 104, 73, 73), false },
        { "shpLook", topo.shpLook, QRect(56, 80, 8, 8), false },
        { "picTopo", topo.picTopo, QRect(520, 40, 48, 42), false },
        { "picZoomIn", topo.picZoomIn, QRect(230, 367, 9, 9), true },
        { "picZoomOut", topo.picZoomOut, QRect(230, 375, 9, 9), true },
        { "scrHoriz", topo.scrHoriz, QRect(244, 368, 246, 17), true },
        { "scrVert", topo.scrVert, QRect(490, -1, 17, 368), true },
        { "stbTopoMain", topo.stbTopoMain, QRect(0, 368, 611, 19), true },
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
        EXPECT_EQ(!c.control->isHidden(), c.visible) << c.name;
    }
    EXPECT_EQ(topo.size(), QSize(611, 387));
    EXPECT_EQ(topo.shpHot->Shape(), ShapeControl::Circle);
    EXPECT_EQ(topo.shpLook->Shape(), ShapeControl::Circle);
    EXPECT_EQ(topo.shpZoomBox->Shape(), ShapeControl::Rectangle);
    EXPECT_EQ(topo.shpHot->parentWidget(), topo.picMap);
    EXPECT_EQ(topo.lineDirGuide->X1(), 96.0f);
    EXPECT_EQ(topo.lineDirGuide->Y1(), 64.0f);
    EXPECT_EQ(topo.lineDirGuide->X2(), 176.0f);
    EXPECT_EQ(topo.lineDirGuide->Y2(), 64.0f);
    EXPECT_TRUE(topo.lineDirGuide->isHidden());
    EXPECT_EQ(topo.stbTopoMain->PanelText(1), "Coordinates");
    EXPECT_EQ(topo.stbTopoMain->PanelText(2), "Zoom: ");
    EXPECT_EQ(topo.stbTopoMain->PanelToolTipText(2), "Zoom Factor");
}

TEST_F(MapWindow, ZoomButtonsShowAPlusAndAMinus)
{
    frmTopo& topo = Forms::Topo();
    const QImage plus = topo.picZoomIn->Picture();
    const QImage minus = topo.picZoomOut->Picture();
    ASSERT_EQ(plus.size(), QSize(7, 7));
    ASSERT_EQ(minus.size(), QSize(7, 7));
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool bar = y == 3 && x >= 1 && x <= 5;
            const bool stem = x == 3 && y >= 1 && y <= 5;
            EXPECT_EQ(plus.pixelColor(x, y), (bar || stem) ? QColor(Qt::black) : QColor(Qt::white)) << x << "," << y;
            EXPECT_EQ(minus.pixelColor(x, y), bar ? QColor(Qt::black) : QColor(Qt::white)) << x << "," << y;
        }
    }
}

TEST_F(MapWindow, LoadGivesTheMapBoxABitmapThroughTheScratchFile)
{
    frmTopo& topo = Forms::Topo();

    EXPECT_EQ(Scratch().size(), QSize(489, 366));
    EXPECT_EQ(topo.picMap->Picture().size(), QSize(489, 366));

    // The surface draws straight into the picture the box shows.
    topo.FastMap.FPset(0, 0, 255);
    topo.FastMap.FPset(488, 365, 0x804020);
    topo.FastMap.FPset(489, 0, 0);
    EXPECT_EQ(topo.picMap->Point(0, 0), 255);
    EXPECT_EQ(topo.picMap->Point(488, 365), 0x804020);
    EXPECT_EQ(topo.picMap->Point(1, 0), 0xFFFFFF);
}

TEST_F(MapWindow, LayoutForAnInsideOf600By400)
{
    Main();
    SetInside(600, 400);
    frmTopo& topo = Forms::Topo();
    ASSERT_EQ(topo.size(), QSize(600, 400));

    EXPECT_EQ(topo.scrHoriz->width(), 363);
    EXPECT_EQ(topo.scrHoriz->y(), 383);
    EXPECT_EQ(topo.scrVert->height(), 384);
    EXPECT_EQ(topo.scrVert->x(), 583);
    EXPECT_EQ(topo.picMap->size(), QSize(582, 382));
    EXPECT_EQ(topo.picZoomIn->y(), 383);
    EXPECT_EQ(topo.picZoomOut->y(), 391);
    // Everything else stays where it was designed.
    EXPECT_EQ(topo.picMap->pos(), QPoint(0, 0));
    EXPECT_EQ(topo.scrHoriz->x(), 244);
    EXPECT_EQ(topo.scrVert->y(), -1);
    EXPECT_EQ(topo.picZoomIn->x(), 230);
    EXPECT_EQ(topo.picZoomOut->x(), 230);
    EXPECT_EQ(topo.stbTopoMain->geometry(), QRect(0, 381, 600, 19));

    // The map box's bitmap follows its new size, and the surface covers it.
    EXPECT_EQ(Scratch().size(), QSize(582, 382));
    EXPECT_EQ(topo.picMap->Picture().size(), QSize(582, 382));
    topo.FastMap.FPset(581, 381, 0x123456);
    EXPECT_EQ(topo.picMap->Point(581, 381), 0x123456);
}

TEST_F(MapWindow, DraggedSmallerComesBackToTheMinimumSize)
{
    Main();

    Frame().resize(200, 60);
    EXPECT_EQ(Frame().size(), QSize(318, 109));

    Frame().resize(250, 300);
    EXPECT_EQ(Frame().size(), QSize(318, 300));
    Frame().resize(400, 100);
    EXPECT_EQ(Frame().size(), QSize(400, 109));
}

TEST_F(MapWindow, MinimisingChangesNoLayoutAndRestoringLaysOutAgain)
{
    Main();
    SetInside(600, 400);
    frmTopo& topo = Forms::Topo();
    const QRect map = topo.picMap->geometry();
    const QRect bar = topo.scrHoriz->geometry();

    Frame().showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(topo.picMap->geometry(), map);
    EXPECT_EQ(topo.scrHoriz->geometry(), bar);

    std::filesystem::remove("Construct.bmp");
    Frame().showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists("Construct.bmp"));
    EXPECT_EQ(topo.picMap->size(), QSize(topo.width() - 18, topo.height() - 18));
}

// A current folder where "Construct.bmp" can be neither written nor read: the
// box still gets a bitmap of its own size to draw on.
TEST_F(MapWindow, WorksWhereTheScratchFileCannotBeWritten)
{
    std::filesystem::create_directory(current.Path() / "Construct.bmp");

    Main();
    frmTopo& topo = Forms::Topo();
    EXPECT_EQ(topo.picMap->Picture().size(), topo.picMap->size());
    topo.FastMap.FPset(10, 10, 0xFF);
    EXPECT_EQ(topo.picMap->Point(10, 10), 0xFF);

    SetInside(600, 400);
    EXPECT_EQ(topo.picMap->Picture().size(), QSize(582, 382));
    topo.FastMap.FPset(581, 381, 0xFF00);
    EXPECT_EQ(topo.picMap->Point(581, 381), 0xFF00);
    EXPECT_TRUE(std::filesystem::is_directory(current.Path() / "Construct.bmp"));
}

// The current folder is anyone's: a FIFO under the name neither stalls the
// window nor is replaced, and a link gives way to the picture while the file it
// named keeps its bytes.
TEST_F(MapWindow, FifoOrLinkAsTheScratchFileStallsAndOverwritesNothing)
{
    const std::string scratch = (current.Path() / "Construct.bmp").string();
    const std::string victim = current.Write("mission.txt", "CreateObject pos=0;0 dir=0 type=Me\r\n");
    for (const bool fifo : { true, false }) {
        if (fifo)
            ASSERT_EQ(::mkfifo(scratch.c_str(), 0666), 0) << std::strerror(errno);
        else
            std::filesystem::create_symlink(victim, scratch);

        Main();
        frmTopo& topo = Forms::Topo();
        EXPECT_EQ(topo.picMap->Picture().size(), topo.picMap->size()) << fifo;
        topo.FastMap.FPset(10, 10, 0xFF);
        EXPECT_EQ(topo.picMap->Point(10, 10), 0xFF) << fifo;
        SetInside(600, 400);
        EXPECT_EQ(topo.picMap->Picture().size(), QSize(582, 382)) << fifo;

        const auto status = std::filesystem::symlink_status(scratch);
        if (fifo) {
            EXPECT_TRUE(std::filesystem::is_fifo(status));
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(status));
            EXPECT_EQ(Scratch().size(), QSize(582, 382));
        }
        EXPECT_EQ(test::TempFolder::Read(victim), "CreateObject pos=0;0 dir=0 type=Me\r\n");

        Forms::DestroyAll();
        ResetEditorState();
        std::filesystem::remove(scratch);
    }
}

TEST_F(MapWindow, ResizeKeepsWhatTheBoxShowedUntilTheNextRedraw)
{
    Main();
    frmTopo& topo = Forms::Topo();
    topo.FastMap.FPset(5, 6, 0x00FF00);

    SetInside(600, 400);

    EXPECT_EQ(topo.picMap->Point(5, 6), 0x00FF00);
    EXPECT_EQ(topo.picMap->Point(581, 381), 0xFFFFFF);
}

// Closing unloads the controls; the next reference loads them in their design
// state while the fields keep their values.
TEST_F(MapWindow, ClosedAndShownAgainStartsFromTheDesignState)
{
    Main();
    frmTopo& topo = Forms::Topo();
    topo.DownX = 12;
    topo.DownY = -3;
    topo.MapInfo.Multiplyer(10);
    topo.TopoColors[3][4] = 77;
    topo.shpHot->Left(100);
    topo.shpHot->BorderColor(1);
    topo.FastMap.FPset(1, 1, 0);
    SetInside(600, 400);

    Frame().close();
    EXPECT_FALSE(topo.IsLoaded());
    EXPECT_EQ(topo.picMap, nullptr);
    EXPECT_FALSE(Frame().isVisible());

    Forms::Topo().Show();
    EXPECT_TRUE(topo.IsLoaded());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(topo.size(), QSize(611, 387));
    EXPECT_EQ(topo.shpHot->Left(), -10.0f);
    EXPECT_EQ(topo.shpHot->BorderColor(), 16744576u);
    EXPECT_EQ(topo.picMap->Point(1, 1), 0xFFFFFF);
    EXPECT_TRUE(topo.picTopo->Picture().isNull());
    EXPECT_EQ(topo.DownX, 12);
    EXPECT_EQ(topo.DownY, -3);
    EXPECT_EQ(topo.MapInfo.Multiplyer(), 10.0);
    EXPECT_EQ(topo.TopoColors[3][4], 77);

    topo.FastMap.FPset(2, 2, 0xFF);
    EXPECT_EQ(topo.picMap->Point(2, 2), 0xFF);
}

// Showing the window again lays it out as its first showing did, whether or not
// its size changed while it was closed.
TEST_F(MapWindow, ShownAgainIsLaidOutForItsSize)
{
    Main();
    frmTopo& topo = Forms::Topo();
    for (const QSize before : { QSize(611, 387), QSize(600, 400) }) {
        SCOPED_TRACE(testing::Message() << "closed at " << before.width() << " x " << before.height());
        SetInside(before.width(), before.height());
        Frame().close();
        std::filesystem::remove("Construct.bmp");

        Forms::Main().mnuShowmap_Click();
        QApplication::processEvents();

        ASSERT_EQ(topo.size(), QSize(611, 387));
        EXPECT_EQ(topo.picMap->geometry(), QRect(0, 0, 593, 369));
        EXPECT_EQ(topo.scrVert->geometry(), QRect(594, -1, 17, 371));
        EXPECT_EQ(topo.scrHoriz->geometry(), QRect(244, 370, 374, 17));
        EXPECT_EQ(topo.picZoomIn->y(), 370);
        EXPECT_EQ(topo.picZoomOut->y(), 378);
        EXPECT_EQ(Scratch().size(), QSize(593, 369));
        EXPECT_EQ(topo.picMap->Picture().size(), QSize(593, 369));

        // A redraw reaches the far corner of the box, not only the design-sized part.
        topo.TopoColors = {};
        topo.picZoomIn_Click();
        EXPECT_EQ(topo.picMap->Point(592, 368), 0);
    }
}

// At the design size the read-out and the zoom panel show their longest texts
// whole, in the status bar's font, and nothing lies over them.
TEST_F(MapWindow, StatusPanelsHoldTheirLongestTexts)
{
    Main();
    frmTopo& topo = Forms::Topo();
    ASSERT_EQ(topo.size(), QSize(611, 387));
    ASSERT_EQ(topo.picMap->size(), QSize(593, 369));
    const StatusBarControl& bar = *topo.stbTopoMain;
    const QFontMetrics metrics(bar.font());

    // Zooming out stops at 0.5 pixels a cell; zooming in has no bound. The zoom
    // has two decimals at most and, as a 32-bit value, 7 digits at most.
    std::vector<std::string> zooms;
    clsMapInfo view;
    for (double multiplyer = 0.5; multiplyer < 5.0 * FLT_MAX; multiplyer *= 10) {
        for (const double digits : { 1.0, 1.2345678 }) {
            view.Multiplyer(multiplyer * digits);
            for (const char point : { '.', ',' })
                zooms.push_back("Zoom: " + ZoomText(view.Zoom(), point));
        }
    }
    ASSERT_EQ(zooms[0], "Zoom: 0.1p/1m");
    ASSERT_EQ(zooms[9 * 4 + 2], "Zoom: 1.234568E+08p/1m");

    // The pointer lies on the map box; the view shows cells from 0 to 160 on, at
    // 0.5 pixels a cell or more, so a cell lies between 0 and 160 + 593 / 0.5
    // across and 160 + 369 / 0.5 down. Metres come with two decimals.
    const double lastColumn = 160 + 593 / 0.5;
    const double lastRow = 160 + 369 / 0.5;
    std::vector<std::string> readOuts;
    for (const char point : { '.', ',' }) {
        const auto text = [point](double v) { return DecimalText(v, 15, point); };
        const std::vector<std::string> xs = { text(-399.99), text(lastColumn * 5 - 400 - 0.01) };
        const std::vector<std::string> ys = { text(-(lastRow * 5 - 400 - 0.01)), text(399.99) };
        for (const std::string& x : xs) {
            for (const std::string& y : ys) {
                readOuts.push_back("(" + x + ";" + y + ")");
                readOuts.push_back("(" + x + ";" + y + ") [" + text(std::floor(lastColumn - 0.01)) + ";"
                    + text(std::floor(lastRow - 0.01)) + "]");
            }
        }
    }
    ASSERT_EQ(readOuts[1], "(-399.99;-4089.99) [1345;897]");

    const struct {
        int panel;
        std::vector<std::string> texts;
    } panels[] = { { 1, readOuts }, { 2, zooms } };
    const QRect buttons = topo.picZoomIn->geometry() | topo.picZoomOut->geometry();
    for (const auto& p : panels) {
        SCOPED_TRACE(testing::Message() << "panel " << p.panel);
        EXPECT_GE(bar.PanelTextWidth(p.panel), WidestOf(metrics, p.texts));

        // Wholly inside the window and clear of the zoom buttons, with the panel on
        // top wherever it lies.
        const QRect panel(bar.mapTo(&topo, QPoint(bar.PanelLeft(p.panel), 2)),
            QSize(bar.PanelWidth(p.panel), bar.height() - 4));
        EXPECT_TRUE(topo.rect().contains(panel));
        EXPECT_FALSE(panel.intersects(buttons));
        for (const QPoint at : { panel.topLeft(), panel.center(), panel.bottomRight() })
            EXPECT_TRUE(qobject_cast<QLabel*>(topo.childAt(at))) << at.x() << "," << at.y();
    }
    EXPECT_EQ(topo.childAt(topo.picZoomIn->geometry().center()), topo.picZoomIn);
    EXPECT_EQ(topo.childAt(topo.picZoomOut->geometry().center()), topo.picZoomOut);
}

TEST_F(MapWindow, OtherKeysAndClicksChangeNothing)
{
    Main();
    frmTopo& topo = Forms::Topo();
    topo.FastMap.FPset(3, 3, 0xFF);

    for (const int16_t key : std::initializer_list<int16_t> { 13, 27, 32, 65, 127 }) {
        int16_t code = key;
        topo.picMap_KeyPress(code);
        EXPECT_EQ(code, key);
    }
    topo.picMap_Click();

    EXPECT_EQ(topo.picMap->Point(3, 3), 0xFF);
    EXPECT_EQ(gObjCount, 0);
    EXPECT_EQ(endRequests, 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
} // namespace scrivala
