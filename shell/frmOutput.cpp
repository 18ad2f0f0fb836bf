#include "shell/frmOutput.h"

#include "platform/DialogFont.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/Text8Edit.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextDocument>

namespace scrivala {

namespace {

// Design inside of the window, in twips.
constexpr int kInsideWidth = 9405;
constexpr int kInsideHeight = 6960;
// The layout rules go by the window's outer size, which its design frame makes
// this much larger than the inside: borders and title bar.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 405;
constexpr int kMinimumOuterWidth = 2085;
constexpr int kMinimumOuterHeight = 1725;

} // namespace

frmOutput::frmOutput()
    : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("Output!!!"));
    UseDialogFont(*this);
    setMinimumSize(TwipsToPixels(kMinimumOuterWidth - kFrameWidth), TwipsToPixels(kMinimumOuterHeight - kFrameHeight));

    Command1 = new QPushButton(QStringLiteral("Copy All to Clip Board"), this);
    Command1->setGeometry(TwipsRect(120, 120, 1695, 255));
    cmdCommaFix = new QPushButton(QStringLiteral("Character-Set Fix"), this);
    cmdCommaFix->setGeometry(TwipsRect(7560, 120, 1695, 255));
    txtOutput = new Text8Edit(this);
    txtOutput->setGeometry(TwipsRect(120, 480, 9135, 6315));
    txtOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(Command1, &QPushButton::clicked, this, &frmOutput::Command1_Click);
    connect(cmdCommaFix, &QPushButton::clicked, this, &frmOutput::cmdCommaFix_Click);
}

frmOutput::~frmOutput() = default;

void frmOutput::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    txtOutput->clear();
    resize(TwipsToPixels(kInsideWidth), TwipsToPixels(kInsideHeight));
}

void frmOutput::Show()
{
    Load();
    show();
    raise();
    activateWindow();
}

void frmOutput::Unload()
{
    loaded_ = false;
    hide();
}

std::string frmOutput::Text() const
{
    return txtOutput->Text();
}

void frmOutput::Text(const std::string& text)
{
    txtOutput->Text(text);
}

// Regional settings that write a decimal comma leave numbers the game cannot
// read; every comma of the text becomes a point, whatever its length.
void frmOutput::cmdCommaFix_Click()
{
    QString text = txtOutput->document()->toRawText();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    txtOutput->setPlainText(text);
}

void frmOutput::Command1_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(Text8MimeData(Text()));
}

void frmOutput::Form_Resize()
{
    if (isMinimized())
        return;
    const int outerWidth = PixelsToTwips(width()) + kFrameWidth;
    const int outerHeight = PixelsToTwips(height()) + kFrameHeight;
    txtOutput->resize(TwipsToPixels(outerWidth - 390), TwipsToPixels(outerHeight - 1050));
    cmdCommaFix->move(TwipsToPixels(outerWidth - 1965), cmdCommaFix->y());
}

void frmOutput::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Restoring a minimised window may leave its size as it was.
void frmOutput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmOutput::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
}

} // namespace scrivala
