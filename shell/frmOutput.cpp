#include "shell/frmOutput.h"

#include "platform/DialogFont.h"
#include "platform/QtText8.h"
#include "platform/Text8.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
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

// The text box keeps its text as blocks: it ends a block at CR LF, but also at a
// lone CR or LF and at the characters it takes for block and frame ends, and gives
// every block end back alike. Only CR LF ends a line of the editor's text; anything
// else the box would turn into a line end is shown as the escapes of its bytes,
// which QtToText8 turns back into those bytes.
bool endsABlock(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

QString ShownText(const std::string& text)
{
    const QString decoded = Text8ToQt(text);
    QString shown;
    shown.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c == u'\r' && i + 1 < decoded.size() && decoded.at(i + 1) == u'\n') {
            shown += QStringLiteral("\r\n");
            ++i;
        } else if (endsABlock(c)) {
            for (const char byte : QtToText8(QString(c)))
                shown += QChar(Text8EscapeOf(static_cast<unsigned char>(byte)));
        } else {
            shown += c;
        }
    }
    return shown;
}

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
    txtOutput = new QPlainTextEdit(this);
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

// The editor's text ends its lines in CR LF, the box its blocks.
QString frmOutput::WholeText() const
{
    QString text = txtOutput->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

std::string frmOutput::Text() const
{
    return QtToText8(WholeText());
}

void frmOutput::Text(const std::string& text)
{
    txtOutput->setPlainText(ShownText(text));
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
    // The bytes themselves as plain text: text that is not UTF-8 reaches the
    // clipboard as it is, where a QString would carry the escapes instead.
    auto* bytes = new QMimeData;
    const std::string text = Text();
    bytes->setData(QStringLiteral("text/plain"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    clipboard->setMimeData(bytes);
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
