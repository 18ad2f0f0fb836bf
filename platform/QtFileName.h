#pragma once

// File names where they meet Qt. A file is named by bytes; Qt names it by the
// string its own file-name encoding (QFile::encodeName and decodeName) gives
// for them, and so do its dialogs and picture readers. A chosen name must reach
// the file the dialog showed, so these are not the 8-bit text pair: U+F7E9 in a
// chosen name is the UTF-8 of that character, not the byte E9.

#include <QString>

#include <string>
#include <string_view>

namespace scrivala {

// Bytes that are not UTF-8 show as U+FFFD, as everywhere in Qt; a name that
// begins with EF BB BF keeps that character instead of losing it as a
// byte-order mark.
QString FileNameToQt(std::string_view name);
std::string QtToFileName(const QString& name);

} // namespace scrivala
