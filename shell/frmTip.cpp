/*
 * The tip window builds its controls once in the constructor; each Load then quietly unticks the
 * check box, clears the label and runs Form_Load. When tips are off, Form_Load unloads at once.
 * Otherwise it ticks the box, which stores the setting, calls Randomize on the random source and
 * reads the tip file. LoadTips appends the lines to Tips, and ShowRandomTip picks a 1-based
 * CurrentTip that DisplayCurrentTip puts in the label; Next Tip draws again. OK and the close box
 * only clear the loaded flag, so the next Show runs the load step again.
 */
#include "shell/frmTip.h"

#include "platform/PictureBox.h"
#include "platform/QtText8.h"
#include "platform/Rnd.h"
#include "platform/TextLines.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "platform/UserSettingsStore.h"
#include "shell/EditorState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace scrivala {

namespace {

constexpr const char* kOptionsSection = "Options";
constexpr const char* kShowTipsName = "Show Tips at Startup";

// What the window shows when there is no tip file to draw from.
std::string notFoundText()
{
    return std::string("That the ") + kTipFileName + " file was not found? " + "\r\n" + "\r\n"
        + "Create a text file named " + kTipFileName + " using NotePad with 1 tip per line. "
        + "Then place it in the same directory as the application. ";
}

// A whole number with blanks around it and an optional sign; nothing for any
// other text, a number too large for a long included.
std::optional<long> wholeNumber(std::string_view text)
{
    // Only the space character counts as a blank; an empty or all-blank text gives nothing.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // Trims both ends, e.g. " +12 " becomes "+12".
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // from_chars takes a leading '-' but not '+', so a plus is dropped here; "+-5" is refused so
    // that only one sign is accepted.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    long number = 0;
    const char* end = text.data() + text.size();
    // A stop short of the end refuses trailing text: "1.5" stops at '.', giving nothing. A value
    // too large for long gives an error.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

// 8-bit text for a label, its CR LF breaks as plain line breaks.
QString labelText(const std::string& text)
{
    return Text8ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A light bulb, 32 x 32 pixels.
QImage bulbIcon()
{
    QImage icon(32, 32, QImage::Format_BGR888);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 80, 0), 1.5));
    painter.setBrush(QColor(255, 230, 80));
    painter.drawEllipse(QRectF(7, 2, 18, 18));
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRect(QRectF(12, 20, 8, 7));
    painter.drawLine(QPointF(12, 23.5), QPointF(20, 23.5));
    painter.drawRect(QRectF(14, 27, 4, 2));
    return icon;
}

} // namespace

// random_ is a reference, so a source passed in must live as long as the window.
frmTip::frmTip(RandomSource* random)
    : QWidget(nullptr, Qt::Window)
    , random_(random ? *random : ProgramRandom())
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFixedSize(TwipsToPixels(5415), TwipsToPixels(3570));

    Picture1 = new PictureBox(this);
    Picture1->setGeometry(TwipsRect(120, 120, 3735, 3075));
    Picture1->BackColor(0xFFFFFF);
    Picture1->BorderStyle(1);
    Picture1->Picture(bulbIcon());

    // Label1 and lblTipText are children of Picture1, so their rectangles are measured from the
    // picture box, not the window.
    Label1 = new QLabel(QStringLiteral("Did you know..."), Picture1);
    Label1->setGeometry(TwipsRect(540, 180, 2655, 255));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    lblTipText = new QLabel(Picture1);
    lblTipText->setGeometry(TwipsRect(180, 840, 3255, 2115));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a tip that happens to look like markup is shown as written.
    lblTipText->setTextFormat(Qt::PlainText);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(TwipsRect(4080, 120, 1215, 300));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);

    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setGeometry(TwipsRect(4080, 600, 1215, 300));
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setGeometry(TwipsRect(120, 3240, 2055, 315));
    // Fonts here can run wider than the design's; the caption keeps its whole width.
    chkLoadTipsAtStartup->resize(
        std::max(chkLoadTipsAtStartup->width(), chkLoadTipsAtStartup->sizeHint().width()),
        chkLoadTipsAtStartup->height());
    chkLoadTipsAtStartup->setChecked(false);
    // A tick set by the window itself counts as a click, like the user's own.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, &frmTip::chkLoadTipsAtStartup_Click);
}

frmTip::~frmTip() = default;

void frmTip::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    {
        // The blocker keeps this reset from firing toggled, which would otherwise store tips as
        // off.
        const QSignalBlocker quiet(chkLoadTipsAtStartup);
        chkLoadTipsAtStartup->setChecked(false);
    }
    lblTipText->clear();
    Form_Load();
}

void frmTip::Show()
{
    Load();
    // Form_Load may already have called Unload, clearing loaded_; the window then stays hidden.
    if (loaded_)
        show();
}

void frmTip::Unload()
{
    loaded_ = false;
    hide();
}

bool frmTip::LoadTips(const std::string& sFile)
{
    if (sFile.empty())
        return false;
    std::error_code error;
    // The error_code overload makes a missing path or a failed status check return false instead
    // of throwing.
    if (!std::filesystem::is_regular_file(sFile, error))
        return false;
    const auto lines = ReadTextLines(sFile);
    if (!lines)
        return false;
    Tips.insert(Tips.end(), lines->begin(), lines->end());
    ShowRandomTip();
    return true;
}

void frmTip::DisplayCurrentTip()
{
    // CurrentTip starts at 0, so nothing is shown until a tip has been drawn.
    if (CurrentTip < 1 || static_cast<std::size_t>(CurrentTip) > Tips.size())
        return;
    // CurrentTip is 1-based, hence the minus one: tip 4 is Tips[3].
    lblTipText->setText(labelText(Tips[static_cast<std::size_t>(CurrentTip) - 1]));
}

// Every tip has the same chance, the one shown included.
void frmTip::ShowRandomTip()
{
    // The count is capped at the int32_t maximum so any drawn position fits CurrentTip.
    const double count = static_cast<double>(std::min<std::size_t>(Tips.size(), std::numeric_limits<int32_t>::max()));
    // With 10 tips and a draw of 0.37: floor(3.7 + 1) = 4, so tip 4 is shown.
    const double drawn = std::floor(static_cast<double>(random_.Rnd()) * count + 1);
    // The clamp keeps the position in 1 to count whatever the draw. With no tips the upper bound
    // is 1, so CurrentTip becomes 1 and DisplayCurrentTip leaves the label unchanged.
    CurrentTip = static_cast<int32_t>(std::clamp(drawn, 1.0, std::max(count, 1.0)));
    DisplayCurrentTip();
}

void frmTip::Form_Load()
{
    if (!TipsAtStartup()) {
        // Unload hides the window and clears loaded_, which Show checks before showing.
        Unload();
        return;
    }
    chkLoadTipsAtStartup->setChecked(true);
    random_.Randomize();
    // When LoadTips fails, the label explains how to make the file instead.
    if (!LoadTips(gAppPath + "/" + kTipFileName))
        lblTipText->setText(labelText(notFoundText()));
}

void frmTip::cmdNextTip_Click()
{
    ShowRandomTip();
}

void frmTip::cmdOK_Click()
{
    Unload();
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    SaveShowTipsSetting(chkLoadTipsAtStartup->isChecked());
}

void frmTip::closeEvent(QCloseEvent* event)
{
    // The close box hides the window once the event is accepted; clearing loaded_ makes the next
    // Show run the load step again.
    loaded_ = false;
    event->accept();
}

bool ShowTipsSetting(bool absent)
{
    // The default handed to GetSetting is "1" or "0", so a missing value parses back to exactly
    // `absent`; a stored " 0 " gives 0 and is off.
    const auto number = wholeNumber(GetSetting(kProgramName, kOptionsSection, kShowTipsName, absent ? "1" : "0"));
    return !number || *number != 0;
}

void SaveShowTipsSetting(bool on)
{
    // Stores "1" or "0", which wholeNumber reads back as 1 or 0.
    SaveSetting(kProgramName, kOptionsSection, kShowTipsName, on ? "1" : "0");
}

bool TipsAtStartup()
{
    return ShowTipsSetting(true);
}

} // namespace scrivala
