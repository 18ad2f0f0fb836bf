#pragma once

#include <QPlainTextEdit>

#include <string>

class QMimeData;

namespace scrivala {

// A plain-text box over 8-bit text whose lines end in CR LF. What it shows, what
// it gives back and what a copy, a cut or a drag puts on the clipboard are the
// same bytes: the selection goes out as its 8-bit bytes with CR LF line ends, as
// any other program reads plain text, and pasted or dropped plain text comes in
// as those bytes again.
class Text8Edit : public QPlainTextEdit {
public:
    explicit Text8Edit(QWidget* parent = nullptr);

    std::string Text() const;
    void Text(const std::string& text);

    // What a copy, a cut or a drag of the selection carries: its bytes as "text/plain".
    QMimeData* createMimeDataFromSelection() const override;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

// 8-bit text as "text/plain" data, byte for byte.
QMimeData* Text8MimeData(const std::string& text);

} // namespace scrivala
