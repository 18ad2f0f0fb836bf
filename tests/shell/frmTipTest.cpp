#include "shell/frmTip.h"

#include "platform/UserSettingsStore.h"
#include "tests/support/EditorFixture.h"

#include <QPushButton>

namespace scrivala {
namespace {

using TipWindow = test::EditorFixture;

TEST_F(TipWindow, OnlyAStoredZeroTurnsTipsOff)
{
    const struct {
        const char* stored;
        bool on;
    } cases[] = {
        {"0", false},
        {" 0 ", false},
        {"+0", false},
        {"-0", false},
        {"1", true},
        {"7", true},
        {"-1", true},
        {"", true},
        {"no", true},
        {"0.5", true},
        {"0x", true},
    };
    for (const auto& c : cases) {
        SaveSetting(kProgramName, "Options", "Show Tips at Startup", c.stored);
        EXPECT_EQ(TipsAtStartup(), c.on) << '"' << c.stored << '"';
    }
}

TEST_F(TipWindow, TipsOffCloseTheWindowWhileItLoads)
{
    ShowTipsAtStartup(false);
    frmTip& tip = Forms::Tip();
    EXPECT_FALSE(tip.IsLoaded());

    tip.Show();
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipWindow, TipsOnShowTheWindowUntilOK)
{
    ShowTipsAtStartup(true);
    frmTip& tip = Forms::Tip();
    tip.Show();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.size(), QSize(361, 238));

    tip.cmdOK->click();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.IsLoaded());
}

} // namespace
} // namespace scrivala
