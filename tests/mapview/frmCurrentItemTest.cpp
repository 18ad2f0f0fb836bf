/*
 * Drives the "Current" window, whose single picture box shows the picture of the last Bots palette
 * button clicked. Clicks go through the real palette, and the window is shown the way the Window
 * menu shows it, with its Show item ticked. Closing or Unload unloads the window, clears the tick
 * and drops the picture until the next palette click.
 */
#include "mapview/frmCurrentItem.h"

#include "platform/PictureBox.h"
#include "platform/TabControl.h"
#include "platform/ToolbarButton.h"
#include "platform/ToolbarControl.h"
#include "shell/Palettes.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"

#include <QAction>
#include <QTest>

namespace scrivala {
namespace {

class CurrentItemTest : public test::EditorFixture {
protected:
    void SetUp() override
    {
        // The base fixture's setup comes first; Main() then starts the program on top of it.
        EditorFixture::SetUp();
        Main();
    }

    static Palettes& Palette() { return *Forms::Main().palettes; }
    static PictureBox& Item() { return *Forms::CurrentItem().picItem; }

    // A click on button `index` of the Bots palette.
    static void ChooseBot(int16_t index)
    {
        // Brings the Bots page to the front so that the click lands on its toolbar.
        Palette().tabObjects->setCurrentWidget(Palette().tbrBots->parentWidget());
        QTest::mouseClick(&Palette().tbrBots->Buttons(index), Qt::LeftButton);
    }

    static QImage BotPicture(int16_t index)
    {
        // Converted to the format of the item's picture so that whole images compare equal.
        return Palette().imlBotsXLarge.Picture(index).convertToFormat(QImage::Format_BGR888);
    }

    // Shown through the Window menu's Show, which ticks the item.
    static frmCurrentItem& ShowFromMenu()
    {
        frmCurrentItem& window = Forms::CurrentItem();
        window.Show();
        // Show alone leaves the menu unticked, so the tick is set after showing, as the menu does.
        Forms::Main().mnuSCIShow->setChecked(true);
        return window;
    }
};

TEST_F(CurrentItemTest, TheWindowHoldsOnePictureBoxAtItsDesignPlace)
{
    frmCurrentItem& window = Forms::CurrentItem();
    EXPECT_EQ(window.windowTitle(), "Current");
    EXPECT_EQ(window.size(), QSize(66, 66));
    EXPECT_EQ(window.picItem->geometry(), QRect(0, 0, 65, 65));
}

TEST_F(CurrentItemTest, APaletteClickPutsItsPictureThereWithoutShowingTheWindow)
{
    ChooseBot(3);

    EXPECT_EQ(Item().Picture(), BotPicture(3));
    EXPECT_FALSE(Forms::CurrentItem().isVisible());

    ShowFromMenu();
    ChooseBot(5);
    EXPECT_EQ(Item().Picture(), BotPicture(5));
    // Pixel (64, 64) lies on the box's extra row and column, which stay grey.
    EXPECT_EQ(Item().Image().pixelColor(10, 10), BotPicture(5).pixelColor(10, 10));
    EXPECT_EQ(Item().Image().pixelColor(64, 64), QColor(0xC0, 0xC0, 0xC0)) << "the box is a pixel larger";
}

TEST_F(CurrentItemTest, ClosingUnloadsTheWindowAndClearsItsShowTick)
{
    ChooseBot(3);
    frmCurrentItem& window = ShowFromMenu();

    // close() returns true: the close is accepted and the window is unloaded, not just hidden.
    EXPECT_TRUE(window.close());

    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_FALSE(Forms::Main().mnuSCIShow->isChecked());

    // Shown again before another palette click: empty.
    ShowFromMenu();
    EXPECT_TRUE(Item().Picture().isNull());
    // With no picture, Point reports -1 and the box shows its grey background.
    EXPECT_EQ(Item().Point(10, 10), -1);
    EXPECT_EQ(Item().Image().pixelColor(10, 10), QColor(0xC0, 0xC0, 0xC0));

    ChooseBot(4);
    EXPECT_EQ(Item().Picture(), BotPicture(4));
}

// The Window menu's Show, clicked while ticked, unloads the window the same way.
TEST_F(CurrentItemTest, UnloadingFromTheMenuDropsThePictureToo)
{
    ChooseBot(3);
    frmCurrentItem& window = ShowFromMenu();

    // Unload does directly what the menu's Show does when it is clicked while ticked.
    window.Unload();

    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(Forms::Main().mnuSCIShow->isChecked());
    EXPECT_TRUE(Item().Picture().isNull());
    // Item() reached the window through Forms::CurrentItem() after the unload.
    EXPECT_FALSE(window.isVisible()) << "a reference loads the window without showing it";
}

} // namespace
} // namespace scrivala
