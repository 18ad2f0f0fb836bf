#include "shell/frmTip.h"

#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "platform/UserSettingsStore.h"
#include "shell/EditorState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <charconv>

namespace scrivala {

namespace {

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

frmTip::frmTip()
    : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFixedSize(TwipsToPixels(5415), TwipsToPixels(3570));

    Picture1 = new PictureBox(this);
    Picture1->setGeometry(TwipsRect(120, 120, 3735, 3075));
    Picture1->BackColor(0xFFFFFF);
    Picture1->BorderStyle(1);
    Picture1->Picture(bulbIcon());

    Label1 = new QLabel(QStringLiteral("Did you know..."), Picture1);
    Label1->setGeometry(TwipsRect(540, 180, 2655, 255));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    lblTipText = new QLabel(Picture1);
    lblTipText->setGeometry(TwipsRect(180, 840, 3255, 2115));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setTextFormat(Qt::PlainText);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(TwipsRect(4080, 120, 1215, 300));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);

    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setGeometry(TwipsRect(4080, 600, 1215, 300));

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setGeometry(TwipsRect(120, 3240, 2055, 315));
    chkLoadTipsAtStartup->setChecked(false);
}

frmTip::~frmTip() = default;

void frmTip::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void frmTip::Show()
{
    Load();
    if (loaded_)
        show();
}

void frmTip::Unload()
{
    loaded_ = false;
    hide();
}

void frmTip::Form_Load()
{
    if (!TipsAtStartup())
        Unload();
}

void frmTip::cmdOK_Click()
{
    Unload();
}

void frmTip::closeEvent(QCloseEvent* event)
{
    loaded_ = false;
    event->accept();
}

bool TipsAtStartup()
{
    const std::string value = GetSetting(kProgramName, "Options", "Show Tips at Startup", "1");
    const auto first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return true;
    const auto last = value.find_last_not_of(' ');
    long number = 0;
    const char* begin = value.data() + first;
    if (*begin == '+')
        ++begin;
    const char* end = value.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, number);
    return error != std::errc() || stop != end || number != 0;
}

} // namespace scrivala
