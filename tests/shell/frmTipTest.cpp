/*
 * Tests the start-up tip window: whether the stored "Show Tips at Startup" value lets it open, how
 * its check box and OK button store and close, and how tips are read from a file and drawn. Tests
 * that need known draws build their own frmTip around a test::SequenceRandom, and their expected
 * CurrentTip values trace its listed draws in order. The other tests use the shared form from
 * Forms::Tip(). The fixture points gAppPath at its program folder, so a TIPOFDAY.TXT written there
 * is the one the form loads. The last two tests read the shipped tip file from the folder named by
 * SCRIVALA_BIN_DIR.
 */
#include "shell/frmTip.h"

#include "platform/QtText8.h"
#include "platform/UserSettingsStore.h"
#include "shell/frmMain.h"
#include "shell/frmOptions.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/SequenceRandom.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

namespace scrivala {
namespace {

using Lines = std::vector<std::string>;

class TipWindow : public test::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Set after the base SetUp so that TIPOFDAY.TXT written by a test lands where the form
        // looks for it.
        gAppPath = program.Path().string();
    }

    // The default "none" is neither "0" nor "1", so a missing key cannot pass for a stored value.
    static std::string StoredTipsValue() { return GetSetting(kProgramName, "Options", "Show Tips at Startup", "none"); }

    static bool TipWindowVisible()
    {
        // Every top-level window is searched because at start-up Main creates the tip form, not
        // the test.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmTip*>(window) && window->isVisible())
                return true;
        return false;
    }

    // Starts the editor again from scratch, as the next run of the program.
    static void StartAgain()
    {
        // Forms go before the state is reset, and Main then runs the start-up path again, which
        // decides anew whether the tip window opens.
        Forms::DestroyAll();
        ResetEditorState();
        Main();
    }
};

QString Shown(const frmTip& tip)
{
    return tip.lblTipText->text();
}

TEST_F(TipWindow, OnlyAStoredZeroTurnsTipsOff)
{
    // Only text that reads as zero, with optional spaces around it and one sign, turns tips off.
    // Other numbers, words, the empty text, a fraction, trailing letters, a doubled sign and a
    // number too large for any integer all leave tips on.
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
        {"+-0", true},
        {"99999999999999999999", true},
    };
    for (const auto& c : cases) {
        SaveSetting(kProgramName, "Options", "Show Tips at Startup", c.stored);
        EXPECT_EQ(TipsAtStartup(), c.on) << '"' << c.stored << '"';
        EXPECT_EQ(ShowTipsSetting(false), c.on) << '"' << c.stored << '"';
    }

    // With no key at all TipsAtStartup still says on, while ShowTipsSetting(false) gives false;
    // this is the one case where the two differ.
    DeleteSetting(kProgramName, "Options", "Show Tips at Startup");
    EXPECT_TRUE(TipsAtStartup());
    EXPECT_FALSE(ShowTipsSetting(false));
}

TEST_F(TipWindow, TipsOffCloseTheWindowWhileItLoads)
{
    ShowTipsAtStartup(false);
    frmTip& tip = Forms::Tip();
    // Forms::Tip() loads the form, and with tips off that load closes it again, so it reports not
    // loaded before Show is called.
    EXPECT_FALSE(tip.IsLoaded());

    // Showing it again still leaves it hidden, and the stored "0" is kept.
    tip.Show();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(StoredTipsValue(), "0");
}

TEST_F(TipWindow, TipsOnShowTheWindowUntilOK)
{
    ShowTipsAtStartup(true);
    frmTip& tip = Forms::Tip();
    tip.Show();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.size(), QSize(361, 238));
    EXPECT_TRUE(tip.chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(tip.cmdNextTip->text(), "&Next Tip");
    EXPECT_EQ(tip.chkLoadTipsAtStartup->text(), "&Show Tips at Startup");
    EXPECT_EQ(tip.Label1->text(), "Did you know...");

    // OK both hides the form and unloads it.
    tip.cmdOK->click();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.IsLoaded());
}

TEST_F(TipWindow, NoStoredValueOpensTheWindowAndStoresOne)
{
    // With the key gone, showing the window treats tips as on and stores "1", so the next start
    // finds a value.
    DeleteSetting(kProgramName, "Options", "Show Tips at Startup");
    frmTip& tip = Forms::Tip();
    tip.Show();

    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(StoredTipsValue(), "1");
}

TEST_F(TipWindow, TheCheckBoxStoresItsState)
{
    ShowTipsAtStartup(true);
    frmTip& tip = Forms::Tip();

    // Each click stores the box's new state at once, as "0" or "1".
    tip.chkLoadTipsAtStartup->click();
    EXPECT_EQ(StoredTipsValue(), "0");
    tip.chkLoadTipsAtStartup->click();
    EXPECT_EQ(StoredTipsValue(), "1");
}

TEST_F(TipWindow, WithoutATipFileTheWindowSaysHowToMakeOne)
{
    ShowTipsAtStartup(true);
    frmTip& tip = Forms::Tip();

    // Loading already looked for TIPOFDAY.TXT in the program folder. Finding none leaves Tips
    // empty and puts a message in the label.
    EXPECT_TRUE(tip.IsLoaded());
    EXPECT_TRUE(tip.Tips.empty());
    EXPECT_EQ(Shown(tip),
        "That the TIPOFDAY.TXT file was not found? \n\nCreate a text file named TIPOFDAY.TXT using NotePad with 1 "
        "tip per line. Then place it in the same directory as the application. ");

    // With no tips there is nothing to draw, so Next Tip keeps the message.
    tip.cmdNextTip->click();
    EXPECT_TRUE(Shown(tip).startsWith("That the TIPOFDAY.TXT file"));
}

TEST_F(TipWindow, TipsAreTheLinesOfTheFile)
{
    test::SequenceRandom random({0.0f});
    frmTip tip(&random);
    // A CR LF pair and a lone CR each end a tip, but a lone LF stays inside one, so the third tip
    // spans two lines.
    const std::string file = program.Write("tips.txt", "one\r\ntwo\rthree\nstill three\r\n");

    EXPECT_TRUE(tip.LoadTips(file));
    EXPECT_EQ(tip.Tips, (Lines {"one", "two", "three\nstill three"}));

    // A second file adds its lines behind the first one's.
    EXPECT_TRUE(tip.LoadTips(program.Write("more.txt", "four")));
    EXPECT_EQ(tip.Tips, (Lines {"one", "two", "three\nstill three", "four"}));
}

TEST_F(TipWindow, NoFileNoTips)
{
    test::SequenceRandom random;
    frmTip tip(&random);
    tip.lblTipText->setText("before");

    // An empty name, a missing file and a folder all fail.
    for (const std::string& name : {std::string(), program.File("missing.txt"), program.Path().string()})
        EXPECT_FALSE(tip.LoadTips(name)) << name;
    EXPECT_TRUE(tip.Tips.empty());
    // A failed load draws nothing and leaves the label as it was; only a successful load picks and
    // shows a tip.
    EXPECT_EQ(random.draws, 0u);
    EXPECT_EQ(Shown(tip), "before");
}

TEST_F(TipWindow, EveryTipCanBeDrawnTheEmptyLineIncluded)
{
    ShowTipsAtStartup(true);
    program.Write("TIPOFDAY.TXT", "first\r\n\r\nthird\r\n");
    test::SequenceRandom random({0.0f, 0.5f, 0.99f, 0.34f});
    frmTip tip(&random);
    tip.Load();

    // Load reseeds the generator once before its first draw.
    EXPECT_EQ(random.reseeds, 1);
    // The four draws give tips 1, 2, 3, 2, each fitting floor(3 × draw) + 1: 0.99 gives 2.97, so
    // 3, and 0.34 gives 1.02, so 2. Tip 2 is the empty line and shows as empty text.
    EXPECT_EQ(tip.CurrentTip, 1);
    EXPECT_EQ(Shown(tip), "first");
    tip.cmdNextTip->click();
    EXPECT_EQ(tip.CurrentTip, 2);
    EXPECT_EQ(Shown(tip), "");
    tip.cmdNextTip->click();
    EXPECT_EQ(tip.CurrentTip, 3);
    EXPECT_EQ(Shown(tip), "third");
    tip.cmdNextTip->click();
    EXPECT_EQ(tip.CurrentTip, 2);
    EXPECT_EQ(Shown(tip), "");
}

TEST_F(TipWindow, OneLineIsAlwaysTheTip)
{
    ShowTipsAtStartup(true);
    program.Write("TIPOFDAY.TXT", "the only tip");
    // With one tip, floor(1 × draw) + 1 is 1 for every listed draw, even 0.99999.
    test::SequenceRandom random({0.0f, 0.5f, 0.99999f});
    frmTip tip(&random);
    tip.Load();

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tip.CurrentTip, 1);
        EXPECT_EQ(Shown(tip), "the only tip");
        tip.cmdNextTip->click();
    }
}

TEST_F(TipWindow, ATipShowsUtf8AsItsCharactersAndKeepsOtherBytes)
{
    ShowTipsAtStartup(true);
    // The text holds a two-byte UTF-8 é and later a lone 0xE9 byte that is not valid UTF-8.
    program.Write("TIPOFDAY.TXT", "Caf\xC3\xA9 and caf\xE9");
    test::SequenceRandom random({0.0f});
    frmTip tip(&random);
    tip.Load();

    EXPECT_TRUE(Shown(tip).startsWith(QStringLiteral("Caf\u00E9 and caf")));
    EXPECT_FALSE(Shown(tip).contains(QChar(QChar::ReplacementCharacter)));
    // The valid pair shows as one character, the lone byte gets no replacement character, and
    // QtToText8 gives back the exact bytes of the file.
    EXPECT_EQ(QtToText8(Shown(tip)), "Caf\xC3\xA9 and caf\xE9");
}

TEST_F(TipWindow, AnEmptyFileShowsNothingAndNextTipChangesNothing)
{
    ShowTipsAtStartup(true);
    program.Write("TIPOFDAY.TXT", "");
    test::SequenceRandom random({0.7f});
    frmTip tip(&random);
    tip.Load();

    EXPECT_TRUE(tip.Tips.empty());
    // With no tips, CurrentTip keeps its starting 1, the label stays empty and Next Tip leaves it
    // so.
    EXPECT_EQ(tip.CurrentTip, 1);
    EXPECT_EQ(Shown(tip), "");
    tip.cmdNextTip->click();
    EXPECT_EQ(Shown(tip), "");
}

TEST_F(TipWindow, UntickedTipsStayOffUntilTheOptionsTurnThemOn)
{
    ShowTipsAtStartup(true);
    // Tips are on, so this start opens the tip window beside the main one.
    Main();
    frmTip& tip = Forms::Tip();
    ASSERT_TRUE(TipWindowVisible());
    tip.chkLoadTipsAtStartup->click();
    tip.cmdOK->click();

    // After unticking and OK, the next start opens only the main window.
    StartAgain();
    EXPECT_FALSE(TipWindowVisible());
    EXPECT_TRUE(Forms::Main().isVisible());

    frmOptions& options = Forms::Options();
    options.Show();
    // The options box mirrors the stored value. Ticking it and pressing OK stores "1", and the
    // start after that shows tips again.
    EXPECT_FALSE(options.chkTips->isChecked());
    options.chkTips->click();
    options.cmdOK->click();
    EXPECT_EQ(StoredTipsValue(), "1");

    StartAgain();
    EXPECT_TRUE(TipWindowVisible());
}

// The tips that ship with the editor lie beside the program, one a line, each
// line ended by CR LF.
TEST_F(TipWindow, ShippedTipFileLiesBesideTheProgram)
{
    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const std::string file = (std::filesystem::path(binDir) / "TIPOFDAY.TXT").string();
    const std::string text = test::TempFolder::Read(file);
    ASSERT_FALSE(text.empty()) << file;

    EXPECT_TRUE(text.ends_with("\r\n"));
    std::size_t lines = 0;
    // Each LF must follow a CR and each CR must precede an LF. The text ends in CR LF, so counting
    // CRs counts lines. Every byte must be ASCII.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "a line feed without a carriage return at " << at;
        }
        if (text[at] == '\r') {
            EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << "a lone carriage return at " << at;
            ++lines;
        }
        EXPECT_TRUE(static_cast<unsigned char>(text[at]) < 0x80) << "a byte outside ASCII at " << at;
    }

    test::SequenceRandom random({0.5f});
    frmTip tip(&random);
    ASSERT_TRUE(tip.LoadTips(file));
    // LoadTips must find one tip per CR LF pair, so no line was joined or split.
    EXPECT_EQ(tip.Tips.size(), lines);
    EXPECT_GE(lines, 20u);
    for (const std::string& line : tip.Tips) {
        EXPECT_FALSE(line.empty());
        // A tip fits the label of the window.
        EXPECT_LE(line.size(), 200u) << line;
    }
    // A draw of 0.5 shows Tips[size / 2]. For 25 tips, floor(25 × 0.5) + 1 = 13, the 13th tip, at
    // index 12 = 25 / 2.
    EXPECT_EQ(Shown(tip).toStdString(), tip.Tips[tip.Tips.size() / 2]);
}

// A picture of the tip window with a shipped tip, kept in the build folder.
TEST_F(TipWindow, Screenshot)
{
    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    // Copied into the program folder so that the form's own load at Show finds it.
    std::filesystem::copy_file(std::filesystem::path(binDir) / "TIPOFDAY.TXT", program.File("TIPOFDAY.TXT"));
    ShowTipsAtStartup(true);
    test::SequenceRandom random({0.55f});
    frmTip tip(&random);
    tip.Show();
    // Lets pending events run so the grab catches the drawn window.
    QApplication::processEvents();

    const QImage shot = tip.grab().toImage();
    EXPECT_EQ(shot.size(), tip.size());
    // The picture goes to a screenshots folder beside the build folder, created if needed.
    const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "tip.png").string())));
}

} // namespace
} // namespace scrivala
