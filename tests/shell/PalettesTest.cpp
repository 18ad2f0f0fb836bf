/*
 * Drives the real main form through the editor fixture to check the seven palette tabs. It checks
 * their captions, buttons, tags and tooltips, the three picture lists of each palette, and the
 * starting tab and icon size. It also checks the layout of the multi-row tab strip, clicks on tabs
 * and buttons, switching icon sizes, and dragging the tool panel's grip, which resizes the panel,
 * the tab control and the toolbars in twips. ExpectedTabs and kLists share the tab order and reach
 * the Palettes members through pointers to members, so each test walks every palette the same way.
 * Click, MoveOverPanel and DragGripTo send Qt input events to the widgets, and two screenshot
 * tests save images beside the bin folder.
 */
#include "shell/Palettes.h"

#include "mapview/frmCurrentItem.h"
#include "platform/PictureBox.h"
#include "platform/TabControl.h"
#include "platform/TabStripControl.h"
#include "platform/ToolbarButton.h"
#include "platform/ToolbarControl.h"
#include "scene/VelkObject.h"
#include "shell/frmMain.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/SequenceRandom.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace scrivala {
namespace {

struct Button {
    std::string tag;
    std::string toolTip;
};

// toolbar is a pointer to member, applied as palettes->*toolbar to reach that tab's toolbar in the
// form under test.
struct Tab {
    const char* caption;
    ToolbarControl* Palettes::*toolbar;
    std::vector<Button> buttons;
};

// The palettes as the user sees them, tab by tab.
std::vector<Tab> ExpectedTabs()
{
    // Buttons are listed in their 1-based order, and tooltips are compared character for
    // character. Plants tags such as "70-74" name the range a button draws from, and Tools buttons
    // have empty tags.
    return {
        { "Items", &Palettes::tbrItems,
            { { "31", "Titanium Ore" }, { "32", "Uranium Ore" }, { "33", "Titanium Cube" }, { "34", "Power Cell" },
                { "35", "Nuclear Power Cell" }, { "36", "Orga Mater" }, { "37", "Black Box" }, { "38", "TNT Brick" },
                { "250", "Way Point" }, { "50", "Energy Deposit Marker" }, { "51", "Titanium Ore Marker" },
                { "52", "Uranium Ore Makrer" }, { "270", "Key A" }, { "271", "Key B" }, { "272", "Key C" },
                { "273", "Key D" }, { "53", "Key A(Blue) Marker" }, { "54", "Key B(Red) Marker" },
                { "55", "Key C(Green) Marker" }, { "56", "Key D(Yellow) Marker" }, { "260", "Flag-Blue" },
                { "261", "Flag-Red" }, { "262", "Flag-Green" }, { "263", "Flag-Yellow" }, { "264", "Flag-Purple" },
                { "60", "Mine" }, { "61", "Firework" }, { "63", "Rocket Back Pack" } } },
        { "Structures", &Palettes::tbrStructures,
            { { "2", "Grantry Crane (Portico)" }, { "3", "Space Ship" }, { "4", "Derrick" }, { "5", "Bot Factory" },
                { "6", "Power Station" }, { "7", "Ore Converter" }, { "8", "Repair Center" }, { "9", "Defence Tower" },
                { "11", "Research Center" }, { "12", "Radar Station" }, { "13", "Power Cell Factory" },
                { "14", "Auto Lab" }, { "15", "Nuclear Power Station" }, { "16", "Start Area" }, { "17", "Gole Area" },
                { "18", "Information Exchange Post" }, { "19", "Power Captor" }, { "20", "Target Stand" },
                { "21", "Target2" }, { "22", "Vault" }, { "23", "Huston Mission Control" }, { "900", "Lunar Lander" },
                { "901", "Lunar Roving Vehicle" }, { "902", "American Flag" }, { "903", "Module" },
                { "904", "Antenna" }, { "910", "Home" }, { "400", "Short Barrier" }, { "401", "Long Barrier" } } },
        { "Bots", &Palettes::tbrBots,
            { { "110", "Wheeled Grabber" }, { "111", "Tracked Grabber" }, { "112", "Winged Grabber" },
                { "113", "Legged Grabber" }, { "120", "Wheeled Shooter" }, { "121", "Tracked Shooter" },
                { "122", "Winged Shooter" }, { "123", "Legged Shooter" }, { "130", "Wheeled Ogra Shooter" },
                { "131", "Tracked Ogra Shooter" }, { "132", "Winged Ogra Shooter" }, { "133", "Legged Ogra Shooter" },
                { "140", "Wheeled Sniffer" }, { "141", "Tracked Sniffer" }, { "142", "Winged Sniffer" },
                { "143", "Legged Sniffer" }, { "100", "Practice Bot" }, { "200", "Thumper" },
                { "201", "Phaze Shooter" }, { "202", "Recycler" }, { "203", "Shielder" }, { "210", "Subber" },
                { "211", "Target Bot" }, { "302", "Technician" }, { "300", "Me" } } },
        { "Aliens", &Palettes::tbrAliens,
            { { "500", "Queen Mother" }, { "501", "Egg" }, { "502", "Ant" }, { "503", "Spider" }, { "504", "Wasp" },
                { "505", "Worm" }, { "10", "Alien Nest" } } },
        { "Wreck/Ruin", &Palettes::tbrWrckRuin,
            { { "600", "Wreckage: Whelled" }, { "601", "Wreckage: Wheeled Sunken" }, { "602", "Wreckage: Tracked" },
                { "603", "Wreckage: Tacked Sunken" }, { "605", "Wreckage: Recycler" },
                { "604", "Wreckage: Recyceler Sunken" }, { "611", "Ruin: Base Camp" }, { "612", "Ruin: Head Camp" },
                { "606", "Ruin: Bot Factory" }, { "610", "Ruin: Converter Base" }, { "607", "Ruin: Converter Door" },
                { "609", "Ruin: Radar Base" }, { "608", "Ruin: Support" } } },
        { "Plants", &Palettes::tbrPlants,
            { { "70-74", "Random Standard Plant" }, { "75-77", "Random Clover" }, { "78", "3 Leged Cacti" },
                { "79", "2 Leged Cacti" }, { "80-84", "Random Succulent Plant" }, { "85-87", "Random Large Fern" },
                { "88-89", "Random Small Fern" }, { "90-93", "Random Tree" }, { "731", "Non Corrosive Mushroom" },
                { "732", "Corrosive Mushroom" }, { "710-712", "Random Small Mega Stalk" },
                { "713-714", "Random Large Mega Stalk" }, { "715", "Shielded Mega Stalk" }, { "700", "Small Ctystal" },
                { "701", "Medium Ctystal" }, { "702", "Large  Ctystal" }, { "703", "Extra Large Ctystal" } } },
        { "Tools", &Palettes::tbrTool, { { "", "Normal" }, { "", "Array" }, { "", "Grid" }, { "", "Randome" } } },
    };
}

// Each row of kLists below pairs with ExpectedTabs()[t] at the same index, so the two tables must
// stay in the same order. The names are compared with each list's Name().
struct Lists {
    ImageListControl Palettes::*small;
    ImageListControl Palettes::*med;
    ImageListControl Palettes::*xlarge;
    const char* smallName;
    const char* medName;
    const char* xlargeName;
};

// In the order of the tabs.
const Lists kLists[] = {
    { &Palettes::imlItemSmall, &Palettes::imlItemMed, &Palettes::imlItemXLarge, "imlItemSmall", "imlItemMed",
        "imlItemXLarge" },
    { &Palettes::imlStructSmall, &Palettes::imlStructMed, &Palettes::imlStructXLarge, "imlStructSmall", "imlStructMed",
        "imlStructXLarge" },
    { &Palettes::imlBotsSmall, &Palettes::imlBotsMed, &Palettes::imlBotsXLarge, "imlBotsSmall", "imlBotsMed",
        "imlBotsXLarge" },
    { &Palettes::imlAliensSmall, &Palettes::imlAliensMed, &Palettes::imlAliensXLarge, "imlAliensSmall", "imlAliensMed",
        "imlAliensXLarge" },
    { &Palettes::imlWrckRuinSmall, &Palettes::imlWrckRuinMed, &Palettes::imlWrckRuinXLarge, "imlWrckRuinSmall",
        "imlWrckRuinMed", "imlWrckRuinXLarge" },
    { &Palettes::imlPlantSmall, &Palettes::imlPlantMed, &Palettes::imlPlantXLarge, "imlPlantSmall", "imlPlantMed",
        "imlPlantXLarge" },
    { &Palettes::imlToolSmall, &Palettes::imlToolMed, &Palettes::imlToolXLarge, "imlToolSmall", "imlToolMed",
        "imlToolXLarge" },
};

class PalettesTest : public test::EditorFixture {
protected:
    // The main form is shown so its widgets get real geometry and visibility. palettes points into
    // that form and is not owned by the test.
    void SetUp() override
    {
        EditorFixture::SetUp();
        main = &Forms::Main();
        main->show();
        palettes = main->palettes;
    }

    // A real click on button `index` of a toolbar, with its tab shown.
    void Click(ToolbarControl* toolbar, int16_t index)
    {
        // The button's page is made current first, so the click lands on a shown button as a
        // user's would.
        palettes->tabObjects->setCurrentWidget(toolbar->parentWidget());
        QTest::mouseClick(&toolbar->Buttons(index), Qt::LeftButton);
    }

    // A pointer move over the tool panel at x pixels from its left side.
    void MoveOverPanel(int x, Qt::MouseButtons buttons)
    {
        // The y of 40 is fixed; only x matters to the grip.
        const QPointF at(x, 40);
        // The held buttons come from the argument, not from a press, so a move can act as a drag
        // without a preceding mouse press.
        QMouseEvent move(QEvent::MouseMove, at, main->PicTools->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(main->PicTools, &move);
    }

    // A drag of the grip to x pixels from the panel's left side, in steps that
    // keep the pointer in the grip.
    void DragGripTo(int x)
    {
        // Starts 2 pixels inside the right edge, where the grip is, and moves at most 3 pixels per
        // event. For example, a drag from 148 to 142 sends moves at 148, 145 and 142. The panel
        // follows the pointer, so each step stays in the grip.
        int at = main->PicTools->width() - 2;
        MoveOverPanel(at, Qt::LeftButton);
        while (at != x) {
            at += std::clamp(x - at, -3, 3);
            MoveOverPanel(at, Qt::LeftButton);
        }
    }

    frmMain* main = nullptr;
    Palettes* palettes = nullptr;
};

TEST_F(PalettesTest, EveryTabHoldsItsButtonsWithTagsAndTooltips)
{
    const std::vector<Tab> tabs = ExpectedTabs();
    // Seven tabs are expected, and each toolbar's parent must be the page at the same index.
    ASSERT_EQ(palettes->tabObjects->count(), static_cast<int>(tabs.size()));
    for (size_t t = 0; t < tabs.size(); ++t) {
        const Tab& tab = tabs[t];
        SCOPED_TRACE(tab.caption);
        EXPECT_EQ(palettes->tabObjects->tabText(static_cast<int>(t)).toStdString(), tab.caption);
        ToolbarControl* toolbar = palettes->*tab.toolbar;
        EXPECT_EQ(toolbar->parentWidget(), palettes->tabObjects->widget(static_cast<int>(t)));
        ASSERT_EQ(toolbar->ButtonCount(), static_cast<int16_t>(tab.buttons.size()));
        for (int16_t i = 1; i <= toolbar->ButtonCount(); ++i) {
            const ToolbarButton& button = toolbar->Buttons(i);
            const Button& expected = tab.buttons[static_cast<size_t>(i - 1)];
            EXPECT_EQ(button.Index(), i);
            EXPECT_EQ(button.Tag(), expected.tag) << "button " << i;
            // Both the control's own tooltip text and the Qt tooltip shown to the user must match.
            EXPECT_EQ(button.ToolTipText(), expected.toolTip) << "button " << i;
            EXPECT_EQ(button.toolTip().toStdString(), expected.toolTip) << "button " << i;
        }
    }
}

TEST_F(PalettesTest, ThreePictureListsPerPaletteHoldAPicturePerButton)
{
    const std::vector<Tab> tabs = ExpectedTabs();
    for (size_t t = 0; t < tabs.size(); ++t) {
        const Lists& lists = kLists[t];
        const auto count = static_cast<int16_t>(tabs[t].buttons.size());
        const struct {
            const ImageListControl& list;
            const char* name;
            int size;
        } expected[] = {
            { palettes->*lists.small, lists.smallName, 24 },
            { palettes->*lists.med, lists.medName, 32 },
            { palettes->*lists.xlarge, lists.xlargeName, 64 },
        };
        for (const auto& e : expected) {
            SCOPED_TRACE(e.name);
            EXPECT_EQ(e.list.Name(), e.name);
            EXPECT_EQ(e.list.ImageWidth(), e.size);
            // 0xC0C0C0 is the same mask grey that the picture tests draw on.
            EXPECT_EQ(e.list.MaskColor(), 0xC0C0C0u);
            ASSERT_EQ(e.list.Count(), count);
            for (int16_t i = 1; i <= count; ++i) {
                EXPECT_EQ(e.list.Picture(i).size(), QSize(e.size, e.size));
                EXPECT_EQ(e.list.Picture(i).format(), QImage::Format_RGB888);
            }
            // The lists are 1-based, so index 0 and one past the count must give a null picture.
            EXPECT_TRUE(e.list.Picture(0).isNull());
            EXPECT_TRUE(e.list.Picture(count + 1).isNull());
        }
    }
}

TEST_F(PalettesTest, TheEditorStartsOnStructuresWithMediumIcons)
{
    // The editor starts on Structures, tab index 1, with every toolbar bound to its medium list.
    EXPECT_EQ(palettes->tabObjects->tabText(palettes->tabObjects->currentIndex()), "Structures");
    for (size_t t = 0; t < std::size(kLists); ++t) {
        ToolbarControl* toolbar = palettes->*ExpectedTabs()[t].toolbar;
        EXPECT_EQ(toolbar->ImageList(), &(palettes->*kLists[t].med)) << kLists[t].medName;
    }
    // The design places, in pixels of 15 twips.
    EXPECT_EQ(palettes->tabObjects->parentWidget(), main->PicTools);
    // At 15 twips per pixel, 145 pixels is 2175 twips and 124 pixels is 1860 twips.
    EXPECT_EQ(palettes->tabObjects->width(), 145);
    EXPECT_EQ(palettes->tbrStructures->width(), 124);
}

// Every tab of the strip lies whole inside the strip and the panel, beside no
// other, with room for its caption in the strip's own font; the pages lie
// below the strip.
void ExpectTabsWholeAndPagesBelow(const frmMain& main)
{
    const TabControl* tabs = main.palettes->tabObjects;
    const TabStripControl* strip = tabs->tabStrip();
    ASSERT_TRUE(strip->isVisible());
    const QRect panel = main.PicTools->rect();
    const QFontMetrics metrics = strip->fontMetrics();
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        const QRect tab = strip->tabRect(i);
        EXPECT_TRUE(strip->rect().contains(tab)) << tab.x() << "," << tab.y() << " " << tab.width() << "x" << tab.height();
        EXPECT_TRUE(panel.contains(QRect(strip->mapTo(main.PicTools, tab.topLeft()), tab.size())));
        // Each tab needs the caption's advance plus at least 4 pixels, and at least the font's
        // height.
        EXPECT_GE(tab.width(), metrics.horizontalAdvance(tabs->tabText(i)) + 4);
        EXPECT_GE(tab.height(), metrics.height());
        for (int j = i + 1; j < tabs->count(); ++j)
            EXPECT_FALSE(tab.intersects(strip->tabRect(j))) << tabs->tabText(j).toStdString();
    }
    const int stripBottom = strip->geometry().bottom();
    for (int i = 0; i < tabs->count(); ++i) {
        const QWidget* page = tabs->widget(i);
        // Each page's top, mapped into the tab control, must lie below the strip's bottom edge.
        EXPECT_GT(page->mapTo(tabs, QPoint(0, 0)).y(), stripBottom) << tabs->tabText(i).toStdString();
    }
}

TEST_F(PalettesTest, AllSevenTabsShowAtOnceAtTheDesignWidth)
{
    const TabStripControl* strip = palettes->tabObjects->tabStrip();
    ASSERT_EQ(strip->count(), 7);
    // More than one row is expected, because the captions wrap at this width.
    EXPECT_GT(strip->RowCount(), 1) << "seven captions do not fit in one row of 145 pixels";
    EXPECT_EQ(strip->width(), palettes->tabObjects->width());
    ExpectTabsWholeAndPagesBelow(*main);
    // The row of the selected tab lies next to the page.
    EXPECT_EQ(strip->tabRect(strip->currentIndex()).bottom(), strip->height() - 1);
    EXPECT_EQ(strip->currentIndex(), 1);
}

// The whole Items palette, the tallest at the design width, shows below the strip.
TEST_F(PalettesTest, TheTallestPaletteShowsWholeBelowTheStrip)
{
    palettes->tabObjects->setCurrentWidget(palettes->tbrItems->parentWidget());
    ToolbarControl* toolbar = palettes->tbrItems;
    // Button 28 is the last Items button; its rectangle in panel coordinates must fit inside the
    // panel.
    const QRect last(toolbar->Buttons(28).mapTo(main->PicTools, QPoint(0, 0)), toolbar->Buttons(28).size());
    EXPECT_TRUE(main->PicTools->rect().contains(last)) << last.bottom() << " " << main->PicTools->height();
    EXPECT_TRUE(palettes->tabObjects->pageRect().contains(
        QRect(toolbar->mapTo(palettes->tabObjects, QPoint(0, 0)), toolbar->size())));
}

TEST_F(PalettesTest, AClickOnEachTabShowsItsPalette)
{
    TabStripControl* strip = palettes->tabObjects->tabStrip();
    const std::vector<Tab> tabs = ExpectedTabs();
    // The order visits every tab and returns to tabs already shown, so each click must rearrange
    // the rows from whatever state the previous click left.
    for (const int t : { 0, 2, 3, 4, 5, 6, 1, 6, 0 }) {
        SCOPED_TRACE(tabs[static_cast<size_t>(t)].caption);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(t).center());
        EXPECT_EQ(palettes->tabObjects->currentIndex(), t);
        // The clicked tab's row moves to the bottom of the strip.
        EXPECT_EQ(strip->tabRect(t).bottom(), strip->height() - 1);
        ToolbarControl* toolbar = palettes->*tabs[static_cast<size_t>(t)].toolbar;
        EXPECT_TRUE(toolbar->isVisible());
        for (const Tab& other : tabs) {
            if (palettes->*other.toolbar != toolbar) {
                EXPECT_FALSE((palettes->*other.toolbar)->isVisible()) << other.caption;
            }
        }
        ExpectTabsWholeAndPagesBelow(*main);
    }
}

TEST_F(PalettesTest, TheArrowKeysGoFromTabToTab)
{
    TabStripControl* strip = palettes->tabObjects->tabStrip();
    strip->setFocus();
    // From the starting Structures tab, Left goes to Items. End goes to the last tab, Tools, and
    // Left from there goes to Plants.
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_EQ(palettes->tabObjects->currentIndex(), 0);
    EXPECT_TRUE(palettes->tbrItems->isVisible());
    QTest::keyClick(strip, Qt::Key_End);
    EXPECT_TRUE(palettes->tbrTool->isVisible());
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_TRUE(palettes->tbrPlants->isVisible());
}

// However the grip makes the panel narrower or wider, the tabs rearrange their
// rows, stay whole and keep the pages below them.
TEST_F(PalettesTest, DraggingTheGripRearrangesTheTabRows)
{
    const TabStripControl* strip = palettes->tabObjects->tabStrip();
    const int designRows = strip->RowCount();

    DragGripTo(300);
    // The tab control stays 5 pixels (75 twips) narrower than the panel, so a panel of 300 gives
    // 295.
    EXPECT_EQ(palettes->tabObjects->width(), 295);
    EXPECT_LT(strip->RowCount(), designRows);
    ExpectTabsWholeAndPagesBelow(*main);

    // The panel follows the pointer down to 142, below its least width of 145, so the tab control
    // becomes 137.
    DragGripTo(142); // narrower than the least width, until the next move
    EXPECT_EQ(palettes->tabObjects->width(), 137);
    EXPECT_GE(strip->RowCount(), designRows);
    ExpectTabsWholeAndPagesBelow(*main);

    // A move with no button held widens the panel back to 145.
    MoveOverPanel(20, Qt::NoButton);
    EXPECT_EQ(main->PicTools->width(), 145);
}

TEST_F(PalettesTest, AClickChoosesTheTypeAndPictureOfTheButton)
{
    const struct {
        ToolbarControl* Palettes::*toolbar;
        int16_t index;
        int16_t type;
        const ImageListControl Palettes::*list;
        const char* listName;
    } cases[] = {
        { &Palettes::tbrItems, 1, 31, &Palettes::imlItemXLarge, "imlItemXLarge" },
        { &Palettes::tbrItems, 28, 63, &Palettes::imlItemXLarge, "imlItemXLarge" },
        { &Palettes::tbrStructures, 1, 2, &Palettes::imlStructXLarge, "imlStructXLarge" },
        { &Palettes::tbrStructures, 27, 910, &Palettes::imlStructXLarge, "imlStructXLarge" },
        { &Palettes::tbrBots, 25, 300, &Palettes::imlBotsXLarge, "imlBotsXLarge" },
        { &Palettes::tbrAliens, 7, 10, &Palettes::imlAliensXLarge, "imlAliensXLarge" },
        { &Palettes::tbrWrckRuin, 5, 605, &Palettes::imlWrckRuinXLarge, "imlWrckRuinXLarge" },
        { &Palettes::tbrPlants, 15, 701, &Palettes::imlPlantXLarge, "imlPlantXLarge" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listName + std::string(" ") + std::to_string(c.index));
        Click(palettes->*c.toolbar, c.index);

        // The placed type comes from the clicked button's tag. The current item always shows the
        // extra-large list's picture for that index, converted to the shown format so the images
        // can be compared.
        EXPECT_EQ(gPlaceType, c.type);
        EXPECT_EQ(gObjects(0).ImageList(), c.listName);
        EXPECT_EQ(gObjects(0).ImageIndex(), c.index);
        const QImage shown = Forms::CurrentItem().picItem->Picture();
        EXPECT_EQ(shown, (palettes->*c.list).Picture(c.index).convertToFormat(shown.format()));
    }
    // Only map presses place objects; a palette click leaves the count at 0.
    EXPECT_EQ(gObjCount, 0) << "a palette click places nothing";
}

TEST_F(PalettesTest, AToolsClickChangesNothing)
{
    // Bots button 3 has tag 112. The four Tools clicks after it must leave the type, the list, the
    // index and the shown picture as they were.
    Click(palettes->tbrBots, 3);
    const QImage shown = Forms::CurrentItem().picItem->Picture();

    for (int16_t i = 1; i <= 4; ++i)
        Click(palettes->tbrTool, i);

    EXPECT_EQ(gPlaceType, 112);
    EXPECT_EQ(gObjects(0).ImageList(), "imlBotsXLarge");
    EXPECT_EQ(gObjects(0).ImageIndex(), 3);
    EXPECT_EQ(Forms::CurrentItem().picItem->Picture(), shown);
}

TEST_F(PalettesTest, APlantClickDrawsItsTypeOnceFromANewSeed)
{
    // Button 8 covers 90 to 93, four types. The first draw, 0.9 * 4 = 3.6, gives 93; the next, 0.1
    // * 4 = 0.4, gives 90.
    test::SequenceRandom random({ 0.9f, 0.1f });
    palettes->PlantRandom(random);

    Click(palettes->tbrPlants, 8); // "Random Tree"
    EXPECT_EQ(gPlaceType, 93);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(random.draws, 1u);
    EXPECT_EQ(gObjects(0).ImageList(), "imlPlantXLarge");
    EXPECT_EQ(gObjects(0).ImageIndex(), 8);

    // What the next presses on the map place stays until the next palette click.
    QApplication::processEvents();
    EXPECT_EQ(gPlaceType, 93);
    EXPECT_EQ(random.draws, 1u);

    Click(palettes->tbrPlants, 8);
    EXPECT_EQ(gPlaceType, 90);
    EXPECT_EQ(random.reseeds, 2);

    // Button 3 has the single type 78, so it reseeds but does not draw, and draws stays at 2.
    Click(palettes->tbrPlants, 3); // "3 Leged Cacti": one number, still a new seed
    EXPECT_EQ(gPlaceType, 78);
    EXPECT_EQ(random.reseeds, 3);
    EXPECT_EQ(random.draws, 2u);
}

TEST_F(PalettesTest, ApplyIconSizeSwitchesBetweenSmallAndMediumLists)
{
    // which is a pointer to a Lists field, which is itself a pointer to a Palettes member. Binding
    // counts only if every toolbar uses that list and each button shows image i at the list's
    // width.
    const auto boundTo = [&](ImageListControl Palettes::*Lists::*which) {
        for (size_t t = 0; t < std::size(kLists); ++t) {
            ToolbarControl* toolbar = palettes->*ExpectedTabs()[t].toolbar;
            const ImageListControl* list = &(palettes->*(kLists[t].*which));
            if (toolbar->ImageList() != list)
                return false;
            for (int16_t i = 1; i <= toolbar->ButtonCount(); ++i) {
                const ToolbarButton& button = toolbar->Buttons(i);
                if (button.Image() != i || !button.HasPicture() || button.iconSize().width() != list->ImageWidth())
                    return false;
            }
        }
        return true;
    };

    // The cases run in order, each starting from the binding the previous case left. Only the
    // exact strings "Small" and "Med" switch lists; anything else keeps the current binding.
    const struct {
        const char* iconSize;
        ImageListControl Palettes::*Lists::*bound;
    } cases[] = {
        { "Small", &Lists::small },
        { "Large", &Lists::small }, // unchanged
        { "", &Lists::small },
        { "Med", &Lists::med },
        { "small", &Lists::med }, // case matters
        { "Small ", &Lists::med },
        { "Small", &Lists::small },
        { "Med", &Lists::med },
    };
    for (const auto& c : cases) {
        gIconSize = c.iconSize;
        main->ApplyIconSize();
        EXPECT_TRUE(boundTo(c.bound)) << '"' << c.iconSize << '"';
    }
}

TEST_F(PalettesTest, SmallIconsGiveEveryBotItsPicture)
{
    gIconSize = "Small";
    main->ApplyIconSize();
    // Button 25, "Me", is the last Bots button; it must still have a picture in the small list.
    const ToolbarButton& me = palettes->tbrBots->Buttons(25);
    EXPECT_EQ(me.ToolTipText(), "Me");
    EXPECT_TRUE(me.HasPicture());
}

// At the design width a row holds three medium or four small buttons.
TEST_F(PalettesTest, SmallIconsFitMoreButtonsInARow)
{
    ToolbarControl* toolbar = palettes->tbrItems;
    const auto rowOf = [&](int16_t i) { return toolbar->Buttons(i).y(); };
    EXPECT_EQ(rowOf(3), rowOf(1));
    EXPECT_GT(rowOf(4), rowOf(1));
    // Items has 28 buttons. At three per row that is 10 rows of 39 pixels; at four per row with
    // small icons, 7 rows of 31 pixels.
    EXPECT_EQ(toolbar->height(), 10 * 39);

    gIconSize = "Small";
    main->ApplyIconSize();
    EXPECT_EQ(rowOf(4), rowOf(1));
    EXPECT_GT(rowOf(5), rowOf(1));
    EXPECT_EQ(toolbar->height(), 7 * 31);
    for (int16_t i = 1; i <= toolbar->ButtonCount(); ++i)
        EXPECT_LE(toolbar->Buttons(i).geometry().right(), toolbar->width() - 1) << i;
}

TEST_F(PalettesTest, StartUpAppliesTheStoredIconSize)
{
    // The forms are torn down and the state reset, so the settings file written next is read when
    // Forms::Main() builds a new form.
    Forms::DestroyAll();
    ResetEditorState();
    program.Write("AppInfo.ini", "[User Info]\r\nAppID=QWERTY\r\n[GeneralSettings]\r\nIconSize=Small\r\n");

    Palettes* started = Forms::Main().palettes;
    // Start-up binds the small lists, including the Tools palette's, without a call to
    // ApplyIconSize.
    EXPECT_EQ(started->tbrPlants->ImageList(), &started->imlPlantSmall);
    EXPECT_EQ(started->tbrTool->ImageList(), &started->imlToolSmall);
}

// The figures of a drag of the panel's right edge, in twips: the panel starts
// 2250 wide (150 pixels) and its grip is the strip right of 2175.
TEST_F(PalettesTest, DraggingTheGripWidensThePanelAndItsPalettes)
{
    QWidget* panel = main->PicTools;
    // 150 pixels is the 2250 twips of the design.
    ASSERT_EQ(panel->width(), 150);

    MoveOverPanel(100, Qt::NoButton); // 1500: not in the grip
    EXPECT_FALSE(main->Dragging);
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);

    MoveOverPanel(148, Qt::NoButton); // 2220: in the grip, no button
    EXPECT_FALSE(main->Dragging);
    EXPECT_EQ(panel->cursor().shape(), Qt::SizeHorCursor);
    // Hovering in the grip without a button changes only the cursor; StartX stays 0.
    EXPECT_EQ(main->StartX, 0);

    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(148, 40));
    // The press alone does not start a drag; this first held move sets Dragging and StartX without
    // resizing anything.
    MoveOverPanel(148, Qt::LeftButton); // the first drag move only notes the start
    EXPECT_TRUE(main->Dragging);
    EXPECT_EQ(main->StartX, 2220);
    EXPECT_EQ(panel->width(), 150);
    EXPECT_EQ(palettes->tabObjects->width(), 145); // 2250 - 75
    EXPECT_EQ(palettes->tbrItems->width(), 124); // 2175 - 315

    // The panel follows the pointer to 180. The tab control is 75 twips narrower and the six
    // object toolbars 315 twips narrower than that, while Tools keeps 124.
    MoveOverPanel(180, Qt::LeftButton); // 2700
    EXPECT_EQ(main->StartX, 2700);
    EXPECT_EQ(panel->width(), 180);
    EXPECT_EQ(palettes->tabObjects->width(), 175); // 2625 twips
    for (ToolbarControl* toolbar : { palettes->tbrItems, palettes->tbrStructures, palettes->tbrBots,
             palettes->tbrAliens, palettes->tbrWrckRuin, palettes->tbrPlants })
        EXPECT_EQ(toolbar->width(), 154); // 2310 twips
    EXPECT_EQ(palettes->tbrTool->width(), 124);

    MoveOverPanel(177, Qt::LeftButton); // back left, still in the grip
    EXPECT_EQ(panel->width(), 177);
    EXPECT_EQ(main->StartX, 2655);

    // Wide enough for a fourth button in a row, also on the tabs not shown.
    EXPECT_GT(palettes->tbrItems->Buttons(4).y(), 0);
    MoveOverPanel(182, Qt::LeftButton); // 2730
    EXPECT_EQ(palettes->tbrItems->width(), 156); // 2340 twips
    EXPECT_FALSE(palettes->tbrItems->isVisible());
    // The Items toolbar is hidden, yet its buttons still move to four per row.
    EXPECT_EQ(palettes->tbrItems->Buttons(4).y(), 0);
    MoveOverPanel(179, Qt::LeftButton);

    // A second held button ends the drag and leaves the width where it was. The release afterwards
    // balances the earlier press.
    MoveOverPanel(179, Qt::RightButton | Qt::LeftButton);
    EXPECT_FALSE(main->Dragging);
    EXPECT_EQ(panel->width(), 179);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(179, 40));
}

TEST_F(PalettesTest, APanelDraggedNarrowWidensAgainAtTheNextMove)
{
    QWidget* panel = main->PicTools;
    MoveOverPanel(148, Qt::LeftButton);
    // The held state alone starts the drag here: the move at 148 notes the start, and the later
    // moves resize.
    MoveOverPanel(146, Qt::LeftButton); // 2190
    MoveOverPanel(142, Qt::LeftButton); // 2130: stops at the pointer
    EXPECT_EQ(panel->width(), 142);
    EXPECT_EQ(main->StartX, 2130);
    EXPECT_EQ(palettes->tabObjects->width(), 137); // 2055 twips

    // A move with no button held restores the least width of 145.
    MoveOverPanel(20, Qt::NoButton);
    EXPECT_EQ(panel->width(), 145);
}

// A pointer beyond what 16-bit twips hold is ignored like any failure of the drag.
TEST_F(PalettesTest, APointerBeyondSixteenBitTwipsChangesNothing)
{
    // Here x and y are in twips, as the StartX of 2220 shows. 40000 twips is more than a 16-bit
    // signed value holds, so that move must leave StartX and all widths unchanged.
    main->PicTools_MouseMove(1, 0, 2220.0f, 40.0f);
    ASSERT_EQ(main->StartX, 2220);

    main->PicTools_MouseMove(1, 0, 40000.0f, 40.0f);
    EXPECT_EQ(main->StartX, 2220);
    EXPECT_EQ(main->PicTools->width(), 150);
    EXPECT_EQ(palettes->tabObjects->width(), 145);
}

TEST_F(PalettesTest, ThePanelsHeightReachesTheTabsFrom3690Twips)
{
    QWidget* panel = main->PicTools;
    TabControl* tabs = palettes->tabObjects;
    // The tabs are set to 300 tall, so the test can see whether a panel resize overrides that
    // height.
    tabs->resize(tabs->width(), 300);

    // Below 3690 twips of panel height the tabs keep their height; from 3690 on they take the
    // panel's height.
    panel->resize(panel->width(), 245); // 3675 twips
    EXPECT_EQ(tabs->height(), 300);

    panel->resize(panel->width(), 246); // 3690 twips
    EXPECT_EQ(tabs->height(), 246);

    panel->resize(panel->width(), 400);
    EXPECT_EQ(tabs->height(), 400);
}

// Pictures of the tool panel with each palette, kept in the build folder for
// people to look at.
TEST_F(PalettesTest, ScreenshotOfEveryPalette)
{
    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);

    // For each icon size, the sheet puts the seven palette views side by side, one panel width
    // each.
    for (const char* size : { "Med", "Small" }) {
        gIconSize = size;
        main->ApplyIconSize();
        QImage sheet(7 * main->PicTools->width(), main->PicTools->height(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int t = 0; t < 7; ++t) {
            palettes->tabObjects->setCurrentIndex(t);
            // Events are processed before each grab so the new tab's page is laid out and shown.
            QApplication::processEvents();
            painter.drawImage(t * main->PicTools->width(), 0, main->PicTools->grab().toImage());
        }
        painter.end();
        EXPECT_TRUE(sheet.save(QString::fromStdString((folder / (std::string("palettes-") + size + ".png")).string())));
    }

    // The panel at its design width and dragged narrower and wider.
    gIconSize = "Med";
    main->ApplyIconSize();
    palettes->tabObjects->setCurrentIndex(1);
    // The width is the sum of the three panel widths captured below.
    QImage sheet(150 + 142 + 300, main->PicTools->height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int left = 0;
    // The panel already starts at 150, so that width needs no drag; the drags then go to 142 and
    // on to 300.
    for (const int x : { 150, 142, 300 }) {
        if (x != main->PicTools->width())
            DragGripTo(x);
        QApplication::processEvents();
        painter.drawImage(left, 0, main->PicTools->grab().toImage());
        left += main->PicTools->width();
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString((folder / "palettes-dragged.png").string())));
}

} // namespace
} // namespace scrivala
