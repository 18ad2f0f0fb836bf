#include "mapview/frmTopo.h"
#include "platform/ComponentLoader.h"
#include "platform/ControlContainer.h"
#include "platform/PictureBox.h"
#include "scene/VelkObject.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"

#include <QTest>

#include <cstdlib>

namespace scrivala {
namespace {

using PropMain = test::EditorFixture;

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
