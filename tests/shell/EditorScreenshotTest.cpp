// The picture of the editor that the documentation shows: a generated height
// map, a small base laid out from the palettes with the mouse, the grid dots
// on, and the last object in the property grid. scripts/screenshot.sh copies it
// from the build folder into docs/.

#include "mapview/frmTopo.h"
#include "platform/PictureBox.h"
#include "platform/TabControl.h"
#include "platform/TabStripControl.h"
#include "platform/ToolbarButton.h"
#include "platform/ToolbarControl.h"
#include "shell/Palettes.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/shell/HeightMapFile.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace scrivala {
namespace {

// Fixture whose helpers turn positions in metres into real mouse clicks and drags on the map box
// and palettes.
class EditorScreenshot : public test::EditorFixture {
protected:
    void TearDown() override
    {
        // Clears the button state that QTest keeps between calls, so a press left recorded by a
        // drag here does not carry over into the next test's mouse events.
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        EditorFixture::TearDown();
    }

    static PictureBox& Map() { return *Forms::Topo().picMap; }

    // Rounds to the nearest pixel of the present view, so the same metres give other pixels once
    // the zoom box has changed the view.
    static QPoint MapPoint(double x, double y)
    {
        const clsMapInfo& view = Forms::Topo().MapInfo;
        return QPoint(static_cast<int>(std::lround(view.MetresToViewX(x))),
            static_cast<int>(std::lround(view.MetresToViewY(y))));
    }

    // Clicks the tab first so the palette is the one showing, then clicks each button whose tag
    // matches; if none matches, the earlier choice stays.
    static void Choose(int tab, ToolbarControl* palette, const char* tag)
    {
        TabStripControl* tabs = Forms::Main().palettes->tabObjects->tabStrip();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
        for (int16_t i = 1; i <= palette->ButtonCount(); ++i)
            if (palette->Buttons(i).Tag() == tag)
                QTest::mouseClick(&palette->Buttons(i), Qt::LeftButton);
    }

    // Places an object at (x, y) metres, heading `degrees` clockwise from east.
    static void Place(double x, double y, double degrees)
    {
        const QPoint from = MapPoint(x, y);
        const double a = degrees * 3.14159265358979 / 180;
        // The drag ends 20 pixels away; at 90 degrees that is (0, 20), straight down the screen,
        // since screen y grows downwards.
        const QPoint to = from + QPoint(static_cast<int>(std::lround(20 * std::cos(a))),
                                      static_cast<int>(std::lround(20 * std::sin(a))));
        QTest::mousePress(&Map(), Qt::LeftButton, Qt::NoModifier, from);
        // A hand-built move reports the left button held, which QTest's own move does not, so the
        // map sees a drag rather than a hover.
        QMouseEvent move(
            QEvent::MouseMove, QPointF(to), QPointF(Map().mapToGlobal(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Map(), &move);
        QTest::mouseRelease(&Map(), Qt::LeftButton, Qt::NoModifier, to);
    }
};

TEST_F(EditorScreenshot, TheEditorWithAMapAndAFewObjects)
{
    // Written before Main() so the start-up finds these settings.
    program.Write("AppInfo.ini", "[User Info]\r\nAppID=SCRIVA\r\n[GeneralSettings]\r\nGridShow= 1\r\nGridSpace= 20\r\n");
    Main();
    frmMain& main = Forms::Main();
    const std::string mapFile = current.File("valley.bmp");
    test::WriteHeightMap(mapFile, 0.5);
    // The file dialog's answer is queued before the menu click that asks for it.
    dialogs.files.push_back(mapFile);
    main.mnuLoadMapBMP_Click();

    // Closer in on the valley's edge, with the zoom box.
    const QPoint corner = MapPoint(20, -80);
    const QPoint across = MapPoint(340, -320);
    // The middle-button drag spans the zoom box from corner to across; every MapPoint after this
    // uses the zoomed view.
    QTest::mousePress(&Map(), Qt::MiddleButton, Qt::NoModifier, corner);
    QMouseEvent stretch(QEvent::MouseMove, QPointF(across), QPointF(Map().mapToGlobal(across)), Qt::NoButton,
        Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&Map(), &stretch);
    QTest::mouseRelease(&Map(), Qt::MiddleButton, Qt::NoModifier, across);

    Palettes& palettes = *main.palettes;
    Choose(1, palettes.tbrStructures, "3");
    Place(110, -150, 0);
    Choose(1, palettes.tbrStructures, "4");
    Place(200, -130, 90);
    Place(240, -230, 90);
    Choose(1, palettes.tbrStructures, "6");
    Place(160, -200, 180);
    Choose(2, palettes.tbrBots, "120");
    Place(180, -240, 45);
    Place(200, -255, 60);
    Choose(0, palettes.tbrItems, "34");
    Place(130, -215, 0);
    Place(140, -225, 0);
    Choose(2, palettes.tbrBots, "110");
    Place(215, -180, 300);
    // Nine Place calls above, so every placement must have made an object.
    ASSERT_EQ(gObjCount, 9);

    // Lets pending repaints run so the grab shows the last placements.
    QApplication::processEvents();
    const QImage shot = main.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(test::SaveScreenshot(shot, "editor.png"));
}

} // namespace
} // namespace scrivala
