#pragma once

// 8-bit text where it meets Qt: shown as its characters when it is UTF-8, and
// back byte for byte whatever it holds (see platform/Text8.h).

#include <QString>

#include <string>
#include <string_view>

namespace scrivala {

QString Text8ToQt(std::string_view text);
std::string QtToText8(const QString& text);

} // namespace scrivala
