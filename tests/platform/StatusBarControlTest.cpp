#include "platform/StatusBarControl.h"

#include "platform/QtText8.h"
#include "tests/support/ByteOrderMarks.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace scrivala {
namespace {

// The panels, in the bar's order of creation.
QList<QLabel*> Panels(const StatusBarControl& bar)
{
    return bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

TEST(StatusBarControl, PanelsFollowEachOtherUnlessPlacedOnTheirOwn)
{
    QWidget window;
    StatusBarControl bar(&window, 3, 96);
    bar.setGeometry(0, 0, 600, 19);
    window.show();
    const QList<QLabel*> panels = Panels(bar);
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->geometry(), QRect(2, 2, 96, 15));
    EXPECT_EQ(panels[1]->geometry(), QRect(100, 2, 96, 15));
    EXPECT_EQ(panels[2]->geometry(), QRect(198, 2, 96, 15));

    bar.PanelWidth(1, 150);
    bar.PanelLeft(2, 260);
    EXPECT_EQ(bar.PanelLeft(1), 2);
    EXPECT_EQ(bar.PanelWidth(1), 150);
    EXPECT_EQ(panels[1]->geometry(), QRect(260, 2, 96, 15));
    EXPECT_EQ(panels[2]->geometry(), QRect(358, 2, 96, 15));

    bar.resize(600, 25);
    EXPECT_EQ(panels[2]->geometry(), QRect(358, 2, 96, 21));
    EXPECT_EQ(bar.PanelWidth(4), 0);
}

// The room a panel reports is what its text may take, as the panel itself
// measures it: a text that fits leaves the panel no narrower than it asks for.
TEST(StatusBarControl, PanelTextWidthIsTheRoomTheTextHas)
{
    QWidget window;
    StatusBarControl bar(&window, 1, 96);
    bar.setGeometry(0, 0, 600, 19);
    QLabel& panel = *Panels(bar).front();
    const QFontMetrics metrics(bar.font());

    for (const char* text : { "Coordinates", "(-399.99;-4089.99) [1345;897]", "W" }) {
        // Laid out as a label lays out its text, whole pixels rounded up.
        const int width
            = metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::AlignLeft, QString::fromLatin1(text)).width();
        bar.PanelText(1, text);
        bar.PanelWidth(1, bar.PanelWidth(1) - bar.PanelTextWidth(1) + width);
        EXPECT_EQ(bar.PanelTextWidth(1), width) << text;
        EXPECT_GE(panel.width(), panel.sizeHint().width()) << text;
        bar.PanelWidth(1, bar.PanelWidth(1) - 1);
        EXPECT_LT(panel.width(), panel.sizeHint().width()) << text;
    }
}

// A panel shows its text and tip as the 8-bit text they are and gives them back
// byte for byte: a NUL does not end them, and a leading byte-order mark is a
// character of its own.
TEST(StatusBarControl, PanelTextsAndTipsKeepTheirBytes)
{
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        { "Zoom: 1.5", QStringLiteral("Zoom: 1.5") },
        { std::string("a\0b", 3), QStringView(u"a\0b", 3).toString() },
        { std::string("\0", 1), QString(QChar(u'\0')) },
        { "caf\xC3\xA9", QStringLiteral("caf\u00E9") },
        { "b\xE9t", Text8ToQt("b\xE9t") },
        { test::kBom + "x", QStringView(u"\uFEFFx").toString() },
        { test::kSwappedBom + "x", QStringView(u"\uFFFEx").toString() },
    };
    QWidget window;
    StatusBarControl bar(&window, 2, 96);
    const QList<QLabel*> panels = Panels(bar);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        bar.PanelText(1, c.bytes);
        bar.PanelToolTipText(2, c.bytes);
        EXPECT_EQ(panels[0]->text(), c.shown);
        EXPECT_EQ(panels[1]->toolTip(), c.shown);
        EXPECT_EQ(bar.PanelText(1), c.bytes);
        EXPECT_EQ(bar.PanelToolTipText(2), c.bytes);
        EXPECT_FALSE(panels[0]->text().contains(QChar(QChar::ReplacementCharacter)));
    }
}

} // namespace
} // namespace scrivala
