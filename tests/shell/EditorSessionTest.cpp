// A mission author's session from start to clipboard, with real mouse and key
// events: a generated height map and a scene file are loaded, two objects are
// placed from a palette, one is edited in the grid and updated, a loaded one is
// deleted, and the script is built and copied.

#include "mapview/frmTopo.h"
#include "platform/ControlContainer.h"
#include "platform/PictureBox.h"
#include "platform/TabControl.h"
#include "platform/TabStripControl.h"
#include "platform/ToolbarButton.h"
#include "platform/ToolbarControl.h"
#include "scene/VelkObject.h"
#include "shell/Palettes.h"
#include "shell/frmMain.h"
#include "shell/frmOutput.h"
#include "shell/modMain.h"
#include "tests/shell/HeightMapFile.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace scrivala {
namespace {

class EditorSession : public test::EditorFixture {
protected:
    void TearDown() override
    {
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        EditorFixture::TearDown();
    }

    static frmMain& MainWindow() { return Forms::Main(); }
    static PictureBox& Map() { return *Forms::Topo().picMap; }

    static void ClickTopButton(int16_t index)
    {
        QTest::mouseClick(MainWindow().tbrMain->widgetForAction(MainWindow().tbrMainButton(index)), Qt::LeftButton);
    }

    // The map box pixel of a game position in the present view.
    static QPoint MapPoint(double x, double y)
    {
        const clsMapInfo& view = Forms::Topo().MapInfo;
        return QPoint(static_cast<int>(std::lround(view.MetresToViewX(x))),
            static_cast<int>(std::lround(view.MetresToViewY(y))));
    }

    // A left press, a drag with the button held and the release, as a placement is made.
    static void DragOnMap(QPoint from, QPoint to)
    {
        QTest::mousePress(&Map(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(Map().mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(&Map(), &move);
        QTest::mouseRelease(&Map(), Qt::LeftButton, Qt::NoModifier, to);
    }

    static void ChoosePaletteEntry(int tab, ToolbarControl* palette, const std::string& tag)
    {
        TabStripControl* tabs = MainWindow().palettes->tabObjects->tabStrip();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
        ASSERT_EQ(MainWindow().palettes->tabObjects->currentIndex(), tab);
        for (int16_t i = 1; i <= palette->ButtonCount(); ++i) {
            if (palette->Buttons(i).Tag() == tag) {
                QTest::mouseClick(&palette->Buttons(i), Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no palette button " << tag;
    }

    static QLineEdit* GridValueBox(int row)
    {
        return MainWindow().PropMain->ControlWindow()->findChild<QLineEdit*>(
            QStringLiteral("txtPropValue_%1").arg(row));
    }

    // Whether one of the pixels within 3 of `at` has the colour.
    static bool DrawnNear(const QImage& shot, QPoint at, QColor colour)
    {
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                if (shot.valid(at.x() + dx, at.y() + dy) && QColor(shot.pixel(at.x() + dx, at.y() + dy)) == colour)
                    return true;
        return false;
    }
};

TEST_F(EditorSession, FromHeightMapToClipboard)
{
    Main();
    QApplication::processEvents();
    std::filesystem::create_directory(current.Path() / "missions");
    const std::string mapFile = (current.Path() / "missions" / "valley.bmp").string();
    test::WriteHeightMap(mapFile);
    const std::string scene =
        std::string(std::getenv("SCRIVALA_SOURCE_DIR")) + "/tests/shell/fixtures/valley-patrol.txt";

    dialogs.files.push_back(mapFile);
    ClickTopButton(1);
    dialogs.files.push_back(scene);
    ClickTopButton(2);
    ASSERT_EQ(gObjCount, 3);
    EXPECT_EQ(dialogs.fileRequests[1].initDir, (current.Path() / "missions").string() + "/");

    // Two mines, one dragged to the right and one downwards.
    ChoosePaletteEntry(0, MainWindow().palettes->tbrItems, "60");
    ASSERT_EQ(gPlaceType, 60);
    DragOnMap(MapPoint(-200, -100), MapPoint(-180, -100));
    DragOnMap(MapPoint(100, 200), MapPoint(100, 180));
    ASSERT_EQ(gObjCount, 5);

    // The second mine is in the grid: its heading is typed over.
    QLineEdit* direction = GridValueBox(2);
    ASSERT_NE(direction, nullptr);
    direction->selectAll();
    QTest::keyClicks(direction, "180");
    QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton);

    // The loaded shooter is selected with a right click and deleted.
    const QPoint shooter = MapPoint(60.25, -40);
    QTest::mousePress(&Map(), Qt::RightButton, Qt::NoModifier, shooter);
    QTest::mouseRelease(&Map(), Qt::RightButton, Qt::NoModifier, shooter);
    ASSERT_EQ(gSelectedObject, 2);
    QTest::mouseClick(MainWindow().cmdKillObj, Qt::LeftButton);
    ASSERT_EQ(gObjCount, 4);

    ClickTopButton(4);
    frmOutput& output = Forms::Output();
    ASSERT_TRUE(output.isVisible());
    QTest::mouseClick(output.Command1, Qt::LeftButton);

    const std::string expected = "CreateObject pos=-120;80 dir=0.5 type=Derrick\r\n"
                                 "CreateObject pos=150;150 dir=0 type=Titanium\r\n"
                                 "CreateObject pos=-200;-100 dir=0 type=Mine\r\n"
                                 "CreateObject pos=100;200 dir=1 type=Mine\r\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
    EXPECT_EQ(output.Text(), expected);

    // The map box shows the terrain in greys and the objects over it.
    ClickTopButton(10);
    QApplication::processEvents();
    const QImage shot = Map().grab().toImage();
    std::set<int> greys;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (const QColor c(shot.pixel(x, y)); c.red() == c.green() && c.green() == c.blue())
                greys.insert(c.red());
    EXPECT_GT(greys.size(), 40u) << "the terrain shows many levels of grey";
    const QColor unscaled = QColor::fromRgb(gUnscaledItemColor & 0xFF, (gUnscaledItemColor >> 8) & 0xFF,
        (gUnscaledItemColor >> 16) & 0xFF);
    const QColor scaled = QColor::fromRgb(gScaledItemColor & 0xFF, (gScaledItemColor >> 8) & 0xFF,
        (gScaledItemColor >> 16) & 0xFF);
    EXPECT_TRUE(DrawnNear(shot, MapPoint(-200, -100), unscaled));
    EXPECT_TRUE(DrawnNear(shot, MapPoint(100, 200), unscaled));
    EXPECT_TRUE(DrawnNear(shot, MapPoint(-120, 80), unscaled) || DrawnNear(shot, MapPoint(-120, 80), scaled));

    EXPECT_TRUE(test::SaveScreenshot(MainWindow().grab().toImage(), "editor-session.png"));
}

} // namespace
} // namespace scrivala
