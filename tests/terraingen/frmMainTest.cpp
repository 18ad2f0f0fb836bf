/*
 * Drives the terrain generator's main window through its click handlers and checks the pixel map,
 * the picture box, saved files and message boxes. The Dunmere fixture writes the grey BMP template
 * into a temporary application folder before it constructs the form with that folder and a pointer
 * to a scripted random source, then requires Form_Load to succeed, so each fixture test starts
 * from a loaded window with roughness 0 and Normalize checked. ScriptedDialogs records every
 * message box and file request and hands out queued file names, so tests read prompts and pick
 * save paths without user input. RoughnessValue is tested on its own under switched default
 * locales, which are restored afterwards.
 */
#include "terraingen/frmMain.h"

#include "platform/PictureBox.h"
#include "platform/PseudoRandom.h"
#include "platform/QtText8.h"
#include "terraingen/modSaveGreyBMP.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SequenceRandom.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <string>

namespace scrivala::dunmere {
namespace {

std::string tempPath(const QTemporaryDir& dir, const char* name)
{
    // Builds a path inside the temporary folder as the std::string the form and the file streams
    // take.
    return dir.filePath(QString::fromLatin1(name)).toStdString();
}

std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which then fails any comparison with
    // expected bytes.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The draws of one ordinary generation, fixed so that every run sees the same map.
std::vector<float> terrainDraws()
{
    PseudoRandom rnd(2024);
    // The draws are taken once from seed 2024 so that SequenceRandom replays the same list in
    // every run and a regenerated map can be compared with an earlier one.
    std::vector<float> draws(300000);
    for (auto& d : draws)
        d = rnd.Rnd();
    return draws;
}

class Dunmere : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appDir_.isValid());
        // The template is written before the form exists because Form_Load reads it from the
        // folder given to the constructor.
        const auto header = GreyBmpHeader();
        std::ofstream(tempPath(appDir_, BmpTemplateName), std::ios::binary)
            .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        form_ = std::make_unique<frmMain>(appDir_.path().toStdString(), &random_);
        // An ASSERT in SetUp ends the test at once, so no test body runs against a window whose
        // template failed to load.
        ASSERT_TRUE(form_->Form_Load());
    }

    // The picture box shows exactly the grey levels of the pixel map.
    void expectShown()
    {
        for (int x = 0; x < PixelMap::Size; ++x)
            for (int y = 0; y < PixelMap::Size; ++y) {
                const int v = form_->Pixels().Pixel(x, y);
                // Each colour byte repeats the grey level, so level 0x40 must read back as
                // 0x404040.
                ASSERT_EQ(form_->picMapMake->Point(x, y), v | v << 8 | v << 16) << x << "," << y;
            }
    }

    // Counts how many of the 256 grey levels occur at least once; a map with little variation
    // gives a low count.
    int distinctLevels() const
    {
        std::array<bool, 256> seen {};
        for (int x = 0; x < PixelMap::Size; ++x)
            for (int y = 0; y < PixelMap::Size; ++y)
                seen[form_->Pixels().Pixel(x, y)] = true;
        return static_cast<int>(std::count(seen.begin(), seen.end(), true));
    }

    test::ScriptedDialogs dialogs_;
    // The form keeps this member's address, so assigning a new SequenceRandom to it later changes
    // the draws the same form uses.
    test::SequenceRandom random_ { terrainDraws() };
    QTemporaryDir appDir_;
    QTemporaryDir work_;
    // Declared last so it is destroyed first, before random_, whose address it holds.
    std::unique_ptr<frmMain> form_;
};

TEST(DunmereWindow, ControlsAsDesigned)
{
    // Built without Form_Load, so only layout, captions, tooltips and starting states are checked.
    frmMain form("/nonexistent");
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" Dimaond Square Kelmora - Ardessa V1.1"));
    EXPECT_EQ(form.size(), QSize(419, 177));
    EXPECT_EQ(form.picMapMake->geometry(), QRect(8, 8, 161, 161));
    EXPECT_EQ(form.picMapMake->Point(0, 0), 0);
    EXPECT_EQ(form.picMapMake->Point(160, 160), 0);
    EXPECT_EQ(form.fraOptions->title(), QStringLiteral("Options"));
    EXPECT_EQ(form.fraOptions->geometry(), QRect(184, 8, 121, 161));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Roughness:"));
    EXPECT_EQ(form.txtRoughness->text(), QStringLiteral("0"));
    EXPECT_EQ(form.txtRoughness->toolTip(),
        QStringLiteral("Rough > 0 Will result in a rougher map; Rough < 0 Will result in a near flat map."));
    EXPECT_EQ(form.chkNormalize->text(), QStringLiteral("Normalize:"));
    EXPECT_TRUE(form.chkNormalize->isChecked());
    EXPECT_EQ(form.chkNormalize->toolTip(),
        QStringLiteral("Unchecked this will create maps that are rigged with large flat areas; Checked this will "
                       "result much like having Roughness set to 0."));
    EXPECT_EQ(form.Label2->text(),
        QStringLiteral("I will shortly be adding a layering meathead where you can actually stack generations, this "
                       "will help with the maps that result in a large amount of black."));
    const std::pair<QPushButton*, const char*> buttons[] = {
        { form.cmdGen, "Gen Map" },
        { form.cmdInvert, "Invert Map" },
        { form.cmdSave, "Save File..." },
        { form.cmdExit, "Exit" },
    };
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), QString::fromLatin1(caption));
    // Being the default button lets Enter in the other controls start a generation, as
    // EnterRunsGenMap checks.
    EXPECT_TRUE(form.cmdGen->isDefault());
    EXPECT_EQ(form.cmdExit->geometry(), QRect(312, 152, 100, 20));
}

// Every map would carry the template in front of its rows: one cut short (an
// interrupted copy) stops the start as a missing one does.
TEST(DunmereWindow, MissingOrCutTemplateStopsTheStart)
{
    const BmpHeader header = GreyBmpHeader();
    const struct {
        std::size_t length; // 0: no template
        std::string reason;
    } cases[] = {
        { 0, "No such file or directory" },
        { 1077, "The template holds 1077 bytes instead of 1078." },
        { 54, "The template holds 54 bytes instead of 1078." },
    };
    for (const auto& c : cases) {
        test::ScriptedDialogs dialogs;
        QTemporaryDir folder;
        // Only a prefix of the real header is written, so the file exists but is shorter than
        // Form_Load accepts; the reason gives both sizes.
        if (c.length != 0) {
            std::ofstream(tempPath(folder, BmpTemplateName), std::ios::binary)
                .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(c.length));
        }
        frmMain form(folder.path().toStdString());
        EXPECT_FALSE(form.Form_Load()) << c.length;
        // A fresh recorder per case makes exactly one message box the expected result of each
        // failed load.
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.length;
        EXPECT_EQ(dialogs.boxes[0].title, "Error loading");
        EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly + vbCritical);
        EXPECT_EQ(dialogs.boxes[0].prompt, "Error loading Bitmap templat!\r\n" + c.reason + "\r\nUnable to continue.");
    }
}

// A nullopt value means the text is rejected. The cases show that surrounding spaces and the
// locale's group separator are accepted, NaN and infinity words are refused, and exponents past
// the double range clamp to plus or minus DBL_MAX or to 0 instead of failing.
TEST(DunmereWindow, RoughnessIsReadInTheUsersLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        std::string text;
        std::optional<double> value;
    } cases[] = {
        { english, "0", 0.0 },
        { english, " 1.5 ", 1.5 },
        { english, "-2", -2.0 },
        { english, "1e2", 100.0 },
        { english, "1,500", 1500.0 },
        { english, "1,5", std::nullopt },
        { english, "", std::nullopt },
        { english, "abc", std::nullopt },
        { english, "1.5x", std::nullopt },
        { english, "nan", std::nullopt },
        { english, "inf", std::nullopt },
        // A number beyond the 64-bit range is still a number.
        { english, "1e999", DBL_MAX },
        { english, "-1e999", -DBL_MAX },
        { english, "1" + std::string(400, '0'), DBL_MAX },
        { english, "1e-999", 0.0 },
        { english, "-1.5e-999", 0.0 },
        { english, "1e-999x", std::nullopt },
        // No second decimal point besides the locale's own.
        { german, "1,5", 1.5 },
        { german, " -2,25 ", -2.25 },
        { german, "1.500", 1500.0 },
        { german, "1.500,5", 1500.5 },
        { german, "1.5", std::nullopt },
        { german, "0.5", std::nullopt },
        { german, "1,5e-3", 0.0015 },
        { german, "1e999", DBL_MAX },
        { german, "1,5e-999", 0.0 },
    };
    // EXPECT failures do not leave the test early, so restoring this saved locale runs even when a
    // case fails and later tests keep their own settings.
    const QLocale before;
    for (const auto& c : cases) {
        // RoughnessValue reads with the process default locale, so switching it per case is what
        // selects the decimal and group separators.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(frmMain::RoughnessValue(QString::fromStdString(c.text)), c.value)
            << c.text << " in " << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

TEST_F(Dunmere, GenMapReseedsGeneratesAndShows)
{
    // One click must reseed once and draw over 200000 values without any message, and the result
    // must use more than 200 grey levels and appear exactly in the picture box.
    form_->cmdGen_Click();
    EXPECT_EQ(random_.reseeds, 1);
    EXPECT_GT(random_.draws, 200000u);
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_GT(distinctLevels(), 200);
    expectShown();
}

TEST_F(Dunmere, EnterRunsGenMap)
{
    form_->show();
    // Return in the text box and Enter on the check box each reach the default Gen Map button; the
    // reseed count rising by one per key shows a generation ran each time.
    QTest::keyClick(form_->txtRoughness, Qt::Key_Return);
    EXPECT_EQ(random_.reseeds, 1);
    form_->chkNormalize->setFocus();
    QTest::keyClick(form_->chkNormalize, Qt::Key_Enter);
    EXPECT_EQ(random_.reseeds, 2);
}

TEST_F(Dunmere, GenMapYieldsWhileItWorks)
{
    bool working = false;
    bool ranDuring = false;
    // The zero-delay timer fires only when events are processed, and between setting and clearing
    // working only cmdGen_Click can do that; ranDuring being true shows the handler lets the event
    // loop run while it generates.
    QTimer::singleShot(0, [&] { ranDuring = working; });
    working = true;
    form_->cmdGen_Click();
    working = false;
    EXPECT_TRUE(ranDuring);
}

TEST_F(Dunmere, RoughnessThatIsNotANumberLeavesThePicture)
{
    // Both rejections must leave the earlier map and picture as they were. Text that is no number
    // is quoted in the prompt, while 2000 parses but is too large for the heights and appears
    // without quotes.
    form_->cmdGen_Click();
    const PixelMap before = form_->Pixels();
    const struct {
        const char* text;
        const char* prompt;
    } cases[] = {
        { "rough", "The roughness \"rough\" is not a number." },
        { "2000",
            "The roughness 2000 is too large: the heights no longer fit in a number. Choose a smaller "
            "roughness." },
    };
    for (const auto& c : cases) {
        dialogs_.boxes.clear();
        form_->txtRoughness->setText(QString::fromLatin1(c.text));
        form_->cmdGen_Click();
        ASSERT_EQ(dialogs_.boxes.size(), 1u) << c.text;
        EXPECT_EQ(dialogs_.boxes[0].prompt, c.prompt);
        EXPECT_EQ(dialogs_.boxes[0].title, "Gen Map");
        EXPECT_EQ(dialogs_.boxes[0].style, vbExclamation);
        EXPECT_EQ(form_->Pixels(), before) << c.text;
        expectShown();
    }
}

// The message names the roughness as it was typed, whatever characters it holds.
TEST_F(Dunmere, TheMessageShowsTheRoughnessAsTyped)
{
    for (const QString& typed : { QStringLiteral("\u00E9t\u00E9"), QStringLiteral("x\uF7E9"),
             QStringView(u"\uFEFFrough").toString(), QStringLiteral("1,5 \u20AC") }) {
        // Each text holds characters outside ASCII and must come back unchanged once the prompt's
        // 8-bit text is turned back into a QString with Text8ToQt.
        SCOPED_TRACE(typed.toStdString());
        dialogs_.boxes.clear();
        form_->txtRoughness->setText(typed);
        form_->cmdGen_Click();
        ASSERT_EQ(dialogs_.boxes.size(), 1u);
        EXPECT_EQ(Text8ToQt(dialogs_.boxes[0].prompt), "The roughness \"" + typed + "\" is not a number.");
    }
}

TEST_F(Dunmere, ARoughnessBeyondTheNumberRangeIsTooLargeOrFlat)
{
    form_->cmdGen_Click();
    const PixelMap before = form_->Pixels();
    // 1e999 parses to DBL_MAX and is refused as too large, yet the prompt repeats the typed text
    // rather than the clamped value.
    form_->txtRoughness->setText(QStringLiteral("1e999"));
    form_->cmdGen_Click();
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].prompt,
        "The roughness 1e999 is too large: the heights no longer fit in a number. Choose a smaller roughness.");
    EXPECT_EQ(form_->Pixels(), before);

    // Far below zero the noise vanishes, as it does for -2000.
    dialogs_.boxes.clear();
    PixelMap flat[2];
    const char* texts[] = { "-1e999", "-2000" };
    for (int i = 0; i < 2; ++i) {
        // Each run replays the draws from the start, so the two maps can differ only through
        // roughness; -1e999 clamps to -DBL_MAX and must give the same map as -2000, unlike the
        // roughness-0 map made first.
        random_ = test::SequenceRandom(terrainDraws());
        form_->txtRoughness->setText(QString::fromLatin1(texts[i]));
        form_->cmdGen_Click();
        flat[i] = form_->Pixels();
    }
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_EQ(flat[0], flat[1]);
    EXPECT_NE(flat[0], before);
    expectShown();
}

TEST_F(Dunmere, RoughnessInACommaLocale)
{
    const QLocale before;
    // Here the comma is the decimal point and the dot groups digits, so "1.500" reads as 1500 and
    // is refused as too large, while "1.5" is no number at all.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* text;
        const char* prompt; // none: the map is made
    } cases[] = {
        { "1,5", nullptr },
        { "-0,5", nullptr },
        { "1.5", "The roughness \"1.5\" is not a number." },
        { "1.500",
            "The roughness 1.500 is too large: the heights no longer fit in a number. Choose a smaller roughness." },
    };
    for (const auto& c : cases) {
        dialogs_.boxes.clear();
        // Taken before each click so that a success shows as exactly one more reseed.
        const int reseeds = random_.reseeds;
        form_->txtRoughness->setText(QString::fromLatin1(c.text));
        form_->cmdGen_Click();
        if (c.prompt) {
            ASSERT_EQ(dialogs_.boxes.size(), 1u) << c.text;
            EXPECT_EQ(dialogs_.boxes[0].prompt, c.prompt);
        } else {
            EXPECT_TRUE(dialogs_.boxes.empty()) << c.text;
            EXPECT_EQ(random_.reseeds, reseeds + 1) << c.text;
        }
    }
    QLocale::setDefault(before);
}

TEST_F(Dunmere, FoldedWhenNormalizeIsOff)
{
    // Equal corners and noise draws of 0.5 (noise 0) make every height 64.
    random_ = test::SequenceRandom({ 0.25f, 0.25f, 0.25f, 0.25f, 0.5f });
    // With Normalize off, a height of 64 shows as grey level 64 at both the centre and an edge
    // point.
    form_->chkNormalize->setChecked(false);
    form_->cmdGen_Click();
    EXPECT_EQ(form_->Pixels().Pixel(80, 80), 64);
    EXPECT_EQ(form_->Pixels().Pixel(0, 160), 64);
    form_->chkNormalize->setChecked(true);
    form_->cmdGen_Click();
    EXPECT_EQ(form_->Pixels().Pixel(80, 80), 0) << "equal heights normalise to black";
}

TEST_F(Dunmere, InvertingBeforeGeneratingGivesWhiteAndTwiceRestores)
{
    // A fresh map is all 0, so inverting before any generation turns every pixel and the picture
    // white, 0xFFFFFF.
    form_->cmdInvert_Click();
    EXPECT_EQ(form_->Pixels().Pixel(0, 0), 255);
    EXPECT_EQ(form_->picMapMake->Point(160, 160), 0xFFFFFF);
    form_->cmdGen_Click();
    const PixelMap generated = form_->Pixels();
    // A generated map inverts to 255 - v per pixel, and a second inversion restores it exactly.
    form_->cmdInvert_Click();
    EXPECT_EQ(form_->Pixels().Pixel(7, 9), 255 - generated.Pixel(7, 9));
    expectShown();
    form_->cmdInvert_Click();
    EXPECT_EQ(form_->Pixels(), generated);
    expectShown();
}

TEST_F(Dunmere, SavingBeforeGeneratingWritesHeaderAndZeros)
{
    const auto path = tempPath(work_, "black.bmp");
    // The path queued in dialogs_.files is what the save dialog returns.
    dialogs_.files.push_back(path);
    form_->cmdSave_Click();
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs_.fileRequests[0].save);
    EXPECT_EQ(dialogs_.fileRequests[0].filter, "Maps(*.BMP)|*.BMP");
    // With no generation yet the file is the template header followed by the all-zero pixel map.
    EXPECT_EQ(readAll(path), GreyBmpBytes(GreyBmpHeader(), PixelMap {}));
    EXPECT_TRUE(dialogs_.boxes.empty());
}

// The file written is the one the dialog named, not the one whose name the 8-bit
// text pair would make of it.
TEST_F(Dunmere, SaveWritesTheFileTheDialogNamed)
{
    form_->cmdGen_Click();
    // The name holds a character outside ASCII; the file is read back under the same name as
    // std::string bytes.
    dialogs_.files.push_back(work_.path() + QStringLiteral("/map\uF7E9.bmp"));
    form_->cmdSave_Click();
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_EQ(
        readAll(work_.path().toStdString() + "/map\xEF\x9F\xA9.bmp"), GreyBmpBytes(GreyBmpHeader(), form_->Pixels()));
    // A single file in the folder shows no second file was written under a differently converted
    // name.
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(Dunmere, CancelledSaveWritesNothing)
{
    const auto path = tempPath(work_, "map.bmp");
    form_->cmdGen_Click();
    dialogs_.files.push_back(path);
    form_->cmdSave_Click();
    const auto saved = readAll(path);
    ASSERT_EQ(saved.size(), GreyBmpFileSize);

    // Inverting changes the map, so any write by the two later saves would change the file's
    // bytes.
    form_->cmdInvert_Click();
    // A dialog that returns no name or an empty name must write nothing and show no message.
    dialogs_.files.push_back(std::nullopt);
    form_->cmdSave_Click();
    dialogs_.files.push_back(std::string());
    form_->cmdSave_Click();
    EXPECT_EQ(readAll(path), saved);
    // Counting hidden entries too shows no stray file was left beside the map.
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(Dunmere, FailedSaveSaysWhy)
{
    // The subfolder missing is never created, so opening the file fails and the prompt gives the
    // path and the system's reason.
    const auto path = tempPath(work_, "missing/map.bmp");
    dialogs_.files.push_back(path);
    form_->cmdSave_Click();
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].prompt, "Unable to save the map to\r\n" + path + "\r\nNo such file or directory");
    EXPECT_EQ(dialogs_.boxes[0].title, "Save File");
    EXPECT_EQ(dialogs_.boxes[0].style, vbCritical);
}

TEST_F(Dunmere, QtImageLoaderReadsTheSavedMap)
{
    // The editor's Load Map reads the file through Qt's image loader.
    form_->cmdGen_Click();
    const auto path = tempPath(work_, "map.bmp");
    dialogs_.files.push_back(path);
    form_->cmdSave_Click();

    // QImage counts rows from the top, so reading every (x, y) through it checks the header, the
    // row order and that each level comes back as equal red, green and blue.
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(161, 161));
    for (int x = 0; x < PixelMap::Size; ++x)
        for (int y = 0; y < PixelMap::Size; ++y) {
            const int v = form_->Pixels().Pixel(x, y);
            ASSERT_EQ(image.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
        }
}

TEST_F(Dunmere, ExitClosesTheWindow)
{
    form_->show();
    ASSERT_TRUE(form_->isVisible());
    // Exit must hide the window shown above.
    form_->cmdExit_Click();
    EXPECT_FALSE(form_->isVisible());
}

} // namespace
} // namespace scrivala::dunmere
