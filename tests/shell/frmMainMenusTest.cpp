/*
 * Tests the main window's menus and the windows they open. The fixture sets up the editor, then
 * calls Main(), and each test reaches the forms through Forms::. The tests cover the full menu
 * tree with its captions, ticks and disabled items. They also check how the zoom step reaches the
 * map's zoom buttons, that Show and Always on Top interact for the two side windows, and what
 * SetAlwaysOnTop does to a bare widget. The map, options and feedback windows are checked through
 * their menu items.
 */
#include "feedback/frmFeedback.h"
#include "mapview/frmCurrentItem.h"
#include "mapview/frmMiniMap.h"
#include "mapview/frmTopo.h"
#include "platform/PictureBox.h"
#include "shell/frmMain.h"
#include "shell/frmOptions.h"
#include "shell/modAlwaysOnTop.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace scrivala {
namespace {

// Each test starts from the base editor fixture plus a Main() call, so the menus are in the state
// Main() leaves them in.
class WindowMenus : public test::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Main() runs only after the base fixture's SetUp, so it sees the editor already prepared.
        Main();
    }

    static frmMain& MainWindow() { return Forms::Main(); }

    // Reads only the window flag, so it reports the requested topmost state rather than the actual
    // stacking on screen.
    static bool OnTop(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

    // The menu as the user reads it: one line per item, submenus indented, a
    // tick as "[x]", an item that cannot be chosen as "(off)".
    static void Describe(const QMenu& menu, const std::string& indent, std::vector<std::string>& lines)
    {
        // Recurses with two more spaces per level, so "Set Zoom Step" at "  " lists its steps at "
        // ".
        for (const QAction* item : menu.actions()) {
            if (item->isSeparator()) {
                lines.push_back(indent + "---");
                continue;
            }
            std::string line = indent + item->text().toStdString();
            // A checkable but unticked item gets no marker, so the unticked zoom steps appear as
            // bare numbers.
            if (item->isCheckable() && item->isChecked())
                line += " [x]";
            if (!item->isEnabled())
                line += " (off)";
            lines.push_back(line);
            if (item->menu())
                Describe(*item->menu(), indent + "  ", lines);
        }
    }
};

TEST_F(WindowMenus, TheMenuTreeHasItsCaptionsTicksAndStates)
{
    std::vector<std::string> lines;
    // Top-level captions go in unindented, and each bar action is expected to carry a submenu,
    // since its menu() is dereferenced without a check.
    for (const QAction* menu : MainWindow().menuBar()->actions()) {
        lines.push_back(menu->text().toStdString());
        Describe(*menu->menu(), "  ", lines);
    }

    const std::vector<std::string> expected {
        "File",
        "  Exit",
        "Tools",
        "  Options...",
        "  ---",
        "  Load Map (BMP)...",
        "  Load Scene File...",
        "  Build Script...",
        "Zoom",
        "  Zoom Standard",
        "  Set Zoom Step",
        "    2",
        "    4",
        "    8",
        "    16",
        "    32",
        "    64 [x]",
        "    128",
        "Window",
        "  Show Currnt Item Window",
        "    Show",
        "    Always onTop [x]",
        "  Show Mini Map Window",
        "    Show",
        "    Always on Top [x]",
        "  Show Map Window",
        "Contact",
        "  Send Feedback...",
        "  Report A Bug...",
        "  Ask A Question...",
        "  Check For A Newer Version... (off)",
    };
    EXPECT_EQ(lines, expected);
    // In the tree above, the Tools action at index 1 is the separator after "Options...", so mnuH1
    // must be that separator.
    EXPECT_EQ(MainWindow().mnuH1, MainWindow().mnuTools->actions().at(1));
}

TEST_F(WindowMenus, SetZoomStepTicksOnlyTheChosenStepAndTheZoomButtonsTakeIt)
{
    frmMain& main = MainWindow();
    frmTopo& topo = Forms::Topo();
    // A copy is kept so the multiplier can be compared before and after the zoom actions.
    const clsMapInfo before = topo.MapInfo;

    // The steps run 2, 4, 8, … 128, so index 2 is 8; triggering it twice shows that choosing the
    // ticked step again leaves it ticked.
    main.mnuZoomFactor[2]->trigger();
    main.mnuZoomFactor[2]->trigger();

    EXPECT_EQ(gZoomStep, 8);
    for (std::size_t i = 0; i < main.mnuZoomFactor.size(); ++i)
        EXPECT_EQ(main.mnuZoomFactor[i]->isChecked(), i == 2) << i;
    EXPECT_EQ(topo.MapInfo.Multiplyer(), before.Multiplyer()) << "the view stays until the next zoom";

    topo.picZoomIn_Click();
    // Zooming in adds the chosen step to the multiplier, so a start of m becomes m + 8.
    EXPECT_EQ(topo.MapInfo.Multiplyer(), before.Multiplyer() + 8);

    // Calling the handler directly with index 6 selects 128 and moves the tick off index 2, just
    // as a menu trigger would.
    main.mnuZoomFactor_Click(6);
    EXPECT_EQ(gZoomStep, 128);
    EXPECT_TRUE(main.mnuZoomFactor[6]->isChecked());
    EXPECT_FALSE(main.mnuZoomFactor[2]->isChecked());
}

TEST_F(WindowMenus, ZoomStandardShowsTheWholeMapAgain)
{
    frmTopo& topo = Forms::Topo();
    const double standard = topo.MapInfo.Multiplyer();
    topo.picZoomIn_Click();
    ASSERT_NE(topo.MapInfo.Multiplyer(), standard);

    // Reset is expected to restore both the starting multiplier and the view origin at 0,0.
    MainWindow().mnuZoomReset->trigger();

    EXPECT_EQ(topo.MapInfo.Multiplyer(), standard);
    EXPECT_EQ(topo.MapInfo.XStart(), 0);
    EXPECT_EQ(topo.MapInfo.YStart(), 0);
}

// "Always onTop" starts ticked, so the first Show puts the window above all others.
TEST_F(WindowMenus, ShowOpensTheCurrentItemWindowOnTopAndShowAgainClosesIt)
{
    frmMain& main = MainWindow();

    main.mnuSCIShow->trigger();

    frmCurrentItem& item = Forms::CurrentItem();
    EXPECT_TRUE(item.isVisible());
    EXPECT_TRUE(OnTop(item));
    EXPECT_TRUE(main.mnuSCIShow->isChecked());

    main.mnuSCIShow->trigger();
    EXPECT_FALSE(Forms::CurrentItem().isVisible());
    EXPECT_FALSE(main.mnuSCIShow->isChecked());
}

TEST_F(WindowMenus, ShowOpensTheMiniMapOnTopAndShowAgainHidesItWithItsPicture)
{
    frmMain& main = MainWindow();
    frmMiniMap& mini = Forms::MiniMap();
    // A 161×161 grey picture gives something to check after the window has been hidden and shown
    // again.
    QImage picture(161, 161, QImage::Format_BGR888);
    picture.fill(QColor(90, 90, 90));
    mini.picMiniMap->Picture(picture);

    main.mnuMiniShow->trigger();
    EXPECT_TRUE(mini.isVisible());
    EXPECT_TRUE(OnTop(mini));
    EXPECT_TRUE(main.mnuMiniShow->isChecked());

    main.mnuMiniShow->trigger();
    EXPECT_FALSE(mini.isVisible());
    EXPECT_FALSE(main.mnuMiniShow->isChecked());

    // The third Show returns the same instance with the same picture, so Show only hides the mini
    // map and keeps its contents.
    main.mnuMiniShow->trigger();
    EXPECT_EQ(&Forms::MiniMap(), &mini);
    EXPECT_TRUE(mini.isVisible());
    EXPECT_EQ(mini.picMiniMap->Picture(), picture);
}

TEST_F(WindowMenus, ShowAfterClosingTheCurrentItemWindowGivesAnEmptyOne)
{
    frmMain& main = MainWindow();
    main.mnuSCIShow->trigger();
    QImage picture(64, 64, QImage::Format_BGR888);
    picture.fill(Qt::red);
    Forms::CurrentItem().picItem->Picture(picture);

    main.mnuSCIShow->trigger();
    EXPECT_FALSE(Forms::CurrentItem().isVisible());
    // Unlike the mini map, the reopened current-item window has a null picture, so hiding it
    // through Show discards the earlier form's contents.
    main.mnuSCIShow->trigger();

    EXPECT_TRUE(Forms::CurrentItem().isVisible());
    EXPECT_TRUE(Forms::CurrentItem().picItem->Picture().isNull());
    EXPECT_TRUE(main.mnuSCIShow->isChecked());
}

TEST_F(WindowMenus, ClosingASideWindowClearsItsShowTick)
{
    frmMain& main = MainWindow();
    main.mnuSCIShow->trigger();
    main.mnuMiniShow->trigger();

    // Closing through the window itself, not through the menu, must still untick the matching Show
    // item.
    Forms::CurrentItem().close();
    Forms::MiniMap().close();

    EXPECT_FALSE(main.mnuSCIShow->isChecked());
    EXPECT_FALSE(main.mnuMiniShow->isChecked());
    EXPECT_FALSE(Forms::MiniMap().isVisible());
    main.mnuMiniShow->trigger();
    EXPECT_TRUE(Forms::MiniMap().isVisible());
    EXPECT_TRUE(main.mnuMiniShow->isChecked());
}

// Choosing a topmost item shows its window even while it is hidden; the Show
// item stays as it was and a later Show ticks it.
TEST_F(WindowMenus, TheTopmostItemsTurnTheirTickOverAndShowTheWindow)
{
    frmMain& main = MainWindow();
    // Pointers to members and a form getter let one loop run the same checks on both side windows.
    const struct {
        const char* name;
        QAction* frmMain::*show;
        QAction* frmMain::*onTop;
        QWidget& (*window)();
    } sides[] = {
        { "current item", &frmMain::mnuSCIShow, &frmMain::mnuSCIAlwaysOnTop,
            [] () -> QWidget& { return Forms::CurrentItem(); } },
        { "mini map", &frmMain::mnuMiniShow, &frmMain::mnuMiniOnTop, [] () -> QWidget& { return Forms::MiniMap(); } },
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        QAction* show = main.*side.show;
        QAction* onTop = main.*side.onTop;

        // Always on Top starts ticked, so this first trigger unticks it. The window is still
        // shown, but not topmost, and Show stays unticked.
        onTop->trigger();
        EXPECT_FALSE(onTop->isChecked());
        EXPECT_TRUE(side.window().isVisible());
        EXPECT_FALSE(OnTop(side.window()));
        EXPECT_FALSE(show->isChecked());

        // Show now ticks without putting the window back on top, because the unticked choice is
        // kept.
        show->trigger();
        EXPECT_TRUE(show->isChecked());
        EXPECT_TRUE(side.window().isVisible());
        EXPECT_FALSE(OnTop(side.window())) << "the unticked choice holds for the next Show";

        onTop->trigger();
        EXPECT_TRUE(onTop->isChecked());
        EXPECT_TRUE(OnTop(side.window()));
    }
}

TEST_F(WindowMenus, SetAlwaysOnTopKeepsThePlaceAndShowsTheWindow)
{
    // A bare top-level window with a known place and size, so we can check that changing the flag
    // does not move or resize it.
    QWidget window(nullptr, Qt::Window);
    window.setGeometry(40, 50, 120, 80);

    SetAlwaysOnTop(window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(OnTop(window));
    EXPECT_EQ(window.pos(), QPoint(40, 50));
    EXPECT_EQ(window.size(), QSize(120, 80));

    // The WId overload reaches the same window through its native handle.
    SetAlwaysOnTop(window.winId(), false);
    EXPECT_FALSE(OnTop(window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(40, 50));

    window.hide();
    // A zero handle leaves the hidden window hidden.
    SetAlwaysOnTop(WId(0), true);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowMenus, ShowMapWindowBringsBackAClosedMapWindow)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(Forms::Topo().parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->close();
    // Events are processed so the close takes effect before the state is checked.
    QApplication::processEvents();
    // The precondition only requires that the map is not both loaded and framed on screen,
    // whichever way the close left it.
    ASSERT_FALSE(Forms::Topo().IsLoaded() && frame->isVisible());

    MainWindow().mnuShowmap->trigger();

    EXPECT_TRUE(Forms::Topo().IsLoaded());
    EXPECT_TRUE(Forms::Topo().isVisible());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(WindowMenus, OptionsOpensTheOptionsDialog)
{
    MainWindow().mnuOptions->trigger();

    EXPECT_TRUE(Forms::Options().isVisible());
}

TEST_F(WindowMenus, TheContactItemsOpenTheFeedbackWindowForTheirKind)
{
    const struct {
        // Index into mnuSendFBQV; entries 1 to 3 each open the feedback window with their own
        // title.
        int16_t item;
        const char* caption;
    } kinds[] = { { 1, "Feedback Submission" }, { 2, "Bug Report" }, { 3, "Ask A Question" } };
    for (const auto& kind : kinds) {
        MainWindow().mnuSendFBQV[static_cast<std::size_t>(kind.item)]->trigger();

        const frmFeedback& feedback = Forms::Feedback();
        EXPECT_TRUE(feedback.isVisible()) << kind.item;
        EXPECT_EQ(feedback.windowTitle().toStdString(), kind.caption);
    }
    // Index 4 must be disabled, like the one Contact item the tree shows as "(off)".
    EXPECT_FALSE(MainWindow().mnuSendFBQV[4]->isEnabled());
}

} // namespace
} // namespace scrivala
