#include "mapview/frmTopo.h"
#include "platform/ComponentLoader.h"
#include "platform/ControlContainer.h"
#include "platform/PictureBox.h"
#include "scene/ObjectTypeTable.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/Screenshots.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace scrivala {
namespace {

using PropMain = test::EditorFixture;

// The pixels a line edit gives its text: its contents less the frame and the
// text margins, the two pixels QLineEdit keeps clear at either end, and one
// for the caret after the last character.
int TextRoom(const QLineEdit& box)
{
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    const QMargins margins = box.textMargins();
    return box.contentsRect().width() - 2 * frame - margins.left() - margins.right() - 2 * 2 - 1;
}

// The rows and columns of a box's picture that carry ink, inside its frame.
struct Ink {
    int top = -1, bottom = -1, right = -1;
};

Ink InkOf(const QLineEdit& box)
{
    const QImage picture = const_cast<QLineEdit&>(box).grab().toImage();
    Ink ink;
    for (int y = 1; y < picture.height() - 1; ++y)
        for (int x = 1; x < picture.width() - 1; ++x)
            if (qGray(picture.pixel(x, y)) < 192) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// Every name is checked in the box that shows it, as the bridge fills the
// editor's grid for each object type, scrolled through to its last row.
TEST_F(PropMain, EveryRowNameTheEditorShowsStandsWholeInItsBox)
{
    Main();
    const frmMain& main = Forms::Main();
    ASSERT_TRUE(main.PropMain->Object());
    QWidget* grid = main.PropMain->ControlWindow();
    ASSERT_EQ(grid->size(), QSize(209, 419));
    auto* scroll = grid->findChild<QScrollBar*>(QStringLiteral("scrShift"));
    const auto valueLeft = grid->findChild<QLineEdit*>(QStringLiteral("txtPropValue_0"))->x();

    std::set<std::string> shown;
    std::set<std::string> checked;
    std::set<std::vector<std::string>> layouts;
    for (const ObjectType& type : ObjectTypeTable::Entries()) {
        VelkObject& object = gObjects(1);
        object.TypeNum(type.number);
        std::vector<std::string> labels;
        for (const PropRow& row : CreateObjectRows(object))
            labels.push_back(row.Label);
        shown.insert(labels.begin(), labels.end());
        // Types with the same rows show the same names in the same boxes.
        if (!layouts.insert(labels).second && type.keyword != "WheeledShooter")
            continue;
        scroll->setValue(0);
        ShowCreateObjectProps(main.PropMain->Object(), 1);
        if (type.keyword == "WheeledShooter" || type.keyword == "AlienEgg")
            test::SaveScreenshot(grid->grab().toImage(), "editor-grid-" + std::string(type.keyword) + ".png");

        for (int first = 0; first <= scroll->maximum(); ++first) {
            scroll->setValue(first);
            for (int r = 0; r < 30; ++r) {
                const auto* box = grid->findChild<QLineEdit*>(QStringLiteral("txtPropName_%1").arg(r));
                const std::string name = box->text().toStdString();
                if (name.empty() || !checked.insert(name).second)
                    continue;
                SCOPED_TRACE(name + " in row " + std::to_string(r) + " of " + std::string(type.keyword));

                const QFontMetrics metrics(box->font());
                EXPECT_GE(QFontInfo(box->font()).pixelSize(), 9) << "too small to read";
                EXPECT_LE(metrics.horizontalAdvance(box->text()), TextRoom(*box));
                EXPECT_LE(metrics.height(), box->contentsRect().height() - 2 * 2);
                EXPECT_TRUE(box->alignment() & Qt::AlignVCenter);

                // Drawn whole, clear of the frame above and below, centred, and
                // ending before the value column covers the name column's edge.
                const Ink ink = InkOf(*box);
                ASSERT_GE(ink.top, 0) << "no text drawn";
                EXPECT_GE(ink.top, 2);
                EXPECT_LE(ink.bottom, box->height() - 3);
                EXPECT_NEAR(ink.top + ink.bottom, box->height() - 1, 3);
                EXPECT_LT(box->mapTo(grid, QPoint(ink.right, 0)).x(), valueLeft);
                EXPECT_LT(ink.right, box->width() - 3);
            }
        }
        if (type.keyword == "WheeledShooter")
            test::SaveScreenshot(grid->grab().toImage(), "editor-grid-WheeledShooter-scrolled.png");
    }
    EXPECT_EQ(checked, shown);
    EXPECT_TRUE(shown.contains("Magnify Damage"));
    EXPECT_TRUE(shown.contains("Hatched Script"));
}

TEST_F(PropMain, TheGridSitsInThePropertyPanel)
{
    Main();
    const frmMain& main = Forms::Main();

    ASSERT_NE(main.PropMain, nullptr);
    EXPECT_EQ(main.PropMain->parentWidget(), main.picDocProp);
    EXPECT_EQ(main.PropMain->geometry(), QRect(8, 8, 209, 419));
    EXPECT_TRUE(main.PropMain->Object());
    EXPECT_TRUE(main.PropMain->ControlWindow()->isVisible());
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Without the grid library the editor says so once and goes on: objects are
// placed and selected, they only show no properties.
TEST_F(PropMain, WithoutTheGridLibraryTheEditorStillPlacesObjects)
{
    ComponentLoader::UnregisterServer(std::string(std::getenv("SCRIVALA_BIN_DIR")) + "/libPlovikProperties.so");

    Main();

    const frmMain& main = Forms::Main();
    ASSERT_NE(main.PropMain, nullptr);
    EXPECT_FALSE(main.PropMain->Object());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Property Grid");
    EXPECT_EQ(dialogs.boxes[0].prompt.rfind("The property grid could not be created: ", 0), 0u);

    gPlaceType = 60;
    PictureBox* map = Forms::Topo().picMap;
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, QPoint(110, 100));
    QTest::mousePress(map, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(map, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));

    EXPECT_EQ(gObjCount, 1);
    EXPECT_EQ(gSelectedObject, 1);
    EXPECT_EQ(gObjects(1).TypeName(), "Mine");
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

} // namespace
} // namespace scrivala
