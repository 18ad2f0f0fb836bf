#include "platform/QtText8.h"

#include "platform/Text8.h"

namespace scrivala {

QString Text8ToQt(std::string_view text)
{
    const std::u16string wide = Text8ToUtf16(text);
    // Copied as characters: Qt's UTF-16 decoders would read a leading U+FEFF or
    // U+FFFE as a byte-order mark, dropping it or swapping every character after it.
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::string QtToText8(const QString& text)
{
    return Utf16ToText8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

} // namespace scrivala
