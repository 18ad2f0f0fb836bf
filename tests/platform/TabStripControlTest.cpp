/*
 * Checks how tabs are put into rows, first through TabLayout on its own and then through the strip
 * and tab control widgets. TabLayout takes the captions' widths, the strip's width and the
 * selected index, and gives each tab a row, a left edge and a width. Rows fill in order, are
 * widened to the strip, and are turned so that the selected tab's row comes last, next to the
 * page.
 */
#include "platform/TabControl.h"
#include "platform/TabStripControl.h"
#include "tests/support/Screenshots.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace scrivala {
namespace {

struct LayoutCase {
    const char* name;
    std::vector<int> widths;
    int stripWidth;
    int selected;
    std::vector<TabPlace> places; // row, left, width
};

TEST(TabLayout, PutsTheCaptionsInAsManyRowsAsTheyNeed)
{
    // Worked through: widths 60, 60, 60 and 30 in a strip of 100 make the rows [60], [60] and [60,
    // 30]. The selected tab 1 is on row 1, so every row moves down by one, wrapping round. The
    // last row's 10 spare pixels go 5 to each of its tabs, giving 65 and 35. A caption wider than
    // the strip is cut to the strip's width.
    const LayoutCase cases[] = {
        { "all fit in one row, at their own widths", { 30, 40, 20 }, 100, 0, { { 0, 0, 30 }, { 0, 30, 40 }, { 0, 70, 20 } } },
        { "exactly one row", { 50, 50 }, 100, 1, { { 0, 0, 50 }, { 0, 50, 50 } } },
        { "two rows, the selected one next to the page", { 40, 40, 40 }, 100, 0,
            { { 1, 0, 50 }, { 1, 50, 50 }, { 0, 0, 100 } } },
        { "two rows, the selected one already last", { 40, 40, 40 }, 100, 2,
            { { 0, 0, 50 }, { 0, 50, 50 }, { 1, 0, 100 } } },
        { "nothing selected turns nothing", { 40, 40, 40 }, 100, -1, { { 0, 0, 50 }, { 0, 50, 50 }, { 1, 0, 100 } } },
        { "three rows turn round the selected one", { 60, 60, 60, 30 }, 100, 1,
            { { 1, 0, 100 }, { 2, 0, 100 }, { 0, 0, 65 }, { 0, 65, 35 } } },
        { "the room left over goes to the first tabs of a row", { 10, 10, 10, 80 }, 100, 3,
            { { 0, 0, 34 }, { 0, 34, 33 }, { 0, 67, 33 }, { 1, 0, 100 } } },
        { "a caption wider than the strip has a row of its own", { 30, 150, 30 }, 100, 0,
            { { 2, 0, 100 }, { 0, 0, 100 }, { 1, 0, 100 } } },
        { "one caption wider than the strip", { 150 }, 100, 0, { { 0, 0, 100 } } },
        { "no tabs", {}, 100, 0, {} },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TabPlace> places = TabLayout(c.widths, c.stripWidth, c.selected);
        ASSERT_EQ(places.size(), c.places.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].row, c.places[i].row) << "tab " << i;
            EXPECT_EQ(places[i].left, c.places[i].left) << "tab " << i;
            EXPECT_EQ(places[i].width, c.places[i].width) << "tab " << i;
        }
    }
}

const char* const kCaptions[] = { "Items", "Structures", "Bots", "Aliens", "Wreck/Ruin", "Plants", "Tools" };

// Seven shown tabs at width 1000, where the first test expects them in one row.
class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* caption : kCaptions)
            strip.addTab(QString::fromLatin1(caption));
        strip.Width(1000);
        strip.show();
    }

    TabStripControl strip;
};

TEST_F(TabStripTest, ItsHeightFollowsItsRows)
{
    EXPECT_EQ(strip.RowCount(), 1);
    EXPECT_EQ(strip.height(), strip.TabHeight());

    // A width of only two of the captions forces the seven into at least three rows. The height
    // grows by one tab height per row, and every tab must stay inside the strip.
    strip.Width(strip.TabWidth(1) + strip.TabWidth(4));
    EXPECT_GE(strip.RowCount(), 3);
    EXPECT_EQ(strip.height(), strip.RowCount() * strip.TabHeight());
    for (int i = 0; i < strip.count(); ++i)
        EXPECT_TRUE(strip.rect().contains(strip.tabRect(i))) << kCaptions[i];

    strip.Width(1000);
    EXPECT_EQ(strip.height(), strip.TabHeight());
}

TEST_F(TabStripTest, APressOnATabSelectsIt)
{
    strip.Width(strip.TabWidth(1) + strip.TabWidth(4));
    QSignalSpy changed(&strip, &TabStripControl::currentChanged);
    EXPECT_EQ(strip.currentIndex(), 0);

    // Each press selects the tab, sends currentChanged once with its index, and turns the rows so
    // that the pressed tab's row sits at the bottom.
    for (const int tab : { 4, 6, 1 }) {
        QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, strip.tabRect(tab).center());
        EXPECT_EQ(strip.currentIndex(), tab);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.takeFirst().at(0).toInt(), tab);
        EXPECT_EQ(strip.tabRect(tab).bottom(), strip.height() - 1) << "its row comes next to the page";
    }

    // Pressing the tab already selected, or pressing with the right button, selects nothing new
    // and sends no signal.
    QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, strip.tabRect(1).center());
    QTest::mouseClick(&strip, Qt::RightButton, Qt::NoModifier, strip.tabRect(3).center());
    EXPECT_EQ(strip.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TabStripTest, TheKeysStepThroughTheTabsAndStopAtTheEnds)
{
    strip.setFocus();
    // Left at the first tab and Right at the last stay put. Down steps as Right does and Up as
    // Left, while Home and End jump to the ends.
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {
        { Qt::Key_Left, 0 },
        { Qt::Key_Right, 1 },
        { Qt::Key_Down, 2 },
        { Qt::Key_End, 6 },
        { Qt::Key_Right, 6 },
        { Qt::Key_Up, 5 },
        { Qt::Key_Home, 0 },
    };
    for (const auto& step : steps) {
        QTest::keyClick(&strip, step.key);
        EXPECT_EQ(strip.currentIndex(), step.selected) << QTest::toString(step.key);
    }
}

// A picture of the strip with the focus on its selected tab, and of a strip
// narrower than its longest caption.
TEST_F(TabStripTest, Screenshot)
{
    // At 145 pixels the seven captions take several rows, and tab 4 is selected so that its row is
    // drawn next to the page.
    strip.Width(145);
    strip.setCurrentIndex(4);
    strip.activateWindow();
    strip.setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&strip));
    EXPECT_TRUE(strip.hasFocus());
    // As after the Tab key brought the focus there.
    strip.setAttribute(Qt::WA_KeyboardFocusChange);
    TabStripControl narrow;
    narrow.addTab(QStringLiteral("Structures"));
    narrow.addTab(QStringLiteral("Bots"));
    // Twenty pixels narrower than its first caption, the narrow strip must cut that tab to its own
    // width.
    narrow.Width(narrow.TabWidth(0) - 20);
    narrow.show();
    EXPECT_EQ(narrow.tabRect(0).width(), narrow.width());

    QImage sheet(strip.width() + 10 + narrow.width(), strip.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, strip.grab().toImage());
    painter.drawImage(strip.width() + 10, 0, narrow.grab().toImage());
    painter.end();
    EXPECT_TRUE(test::SaveScreenshot(sheet, "tabstrip.png"));
}

// The pages start below the strip. When narrowing the control makes the strip take more rows, the
// pages move down by one tab height for each added row, while staying inside the control.
TEST(TabControl, ThePagesMoveDownWhenTheStripTakesMoreRows)
{
    TabControl tabs;
    std::vector<QWidget*> pages;
    for (const char* caption : kCaptions) {
        pages.push_back(new QWidget());
        tabs.addTab(pages.back(), QString::fromLatin1(caption));
    }
    tabs.resize(1000, 300);
    tabs.show();
    const TabStripControl* strip = tabs.tabStrip();
    ASSERT_EQ(strip->RowCount(), 1);
    const int oneRowTop = pages[0]->mapTo(&tabs, QPoint(0, 0)).y();
    EXPECT_GT(oneRowTop, strip->geometry().bottom());

    tabs.resize(strip->TabWidth(1) + strip->TabWidth(4), 300);
    EXPECT_EQ(strip->width(), tabs.width());
    EXPECT_GE(strip->RowCount(), 3);
    const int top = pages[0]->mapTo(&tabs, QPoint(0, 0)).y();
    EXPECT_EQ(top - oneRowTop, (strip->RowCount() - 1) * strip->TabHeight());
    EXPECT_GT(top, strip->geometry().bottom());
    EXPECT_LE(pages[0]->geometry().bottom(), tabs.height() - 1);

    // Choosing a page through the control selects the same tab in the strip and shows only that
    // page.
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_TRUE(pages[0]->isVisible());
    tabs.setCurrentWidget(pages[3]);
    EXPECT_EQ(strip->currentIndex(), 3);
    EXPECT_TRUE(pages[3]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
}

} // namespace
} // namespace scrivala
