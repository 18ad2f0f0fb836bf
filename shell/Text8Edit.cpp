#include "shell/Text8Edit.h"

#include "platform/QtText8.h"
#include "platform/Text8.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace scrivala {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// The box keeps its text as blocks: it ends a block at CR LF, but also at a lone
// CR or LF and at the characters it takes for block and frame ends, and gives
// every block end back alike. Only CR LF ends a line of the text; anything else
// the box would turn into a line end is shown as the escapes of its bytes, which
// QtToText8 turns back into those bytes.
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

// Text of the box, raw (no character replaced), with its block ends as line ends.
std::string BoxText8(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return QtToText8(raw);
}

} // namespace

QMimeData* Text8MimeData(const std::string& text)
{
    // The bytes themselves as plain text: text that is not UTF-8 goes out as it
    // is, where a QString would carry the escapes instead.
    auto* data = new QMimeData;
    data->setData(kPlainText, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return data;
}

Text8Edit::Text8Edit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

std::string Text8Edit::Text() const
{
    return BoxText8(document()->toRawText());
}

void Text8Edit::Text(const std::string& text)
{
    setPlainText(ShownText(text));
}

QMimeData* Text8Edit::createMimeDataFromSelection() const
{
    return Text8MimeData(BoxText8(textCursor().selectedText()));
}

void Text8Edit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QByteArray bytes = source->data(kPlainText);
    const std::string text =
        bytes.isEmpty() ? QtToText8(source->text()) : std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    insertPlainText(ShownText(text));
}

} // namespace scrivala
