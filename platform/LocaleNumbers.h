#pragma once

#include <QString>

#include <optional>

namespace scrivala {

// Numbers in the conventions of the user's locale (QLocale()): the text boxes a
// user types into and the read-outs the editor shows.

// The decimal separator of the user's locale; "." where that separator is not a
// single ASCII character, which could not travel in the editor's 8-bit text.
char LocaleDecimalPoint();

// The text as a number in the user's locale, or with "." as the decimal point;
// nothing for a text that is neither, or is not finite. Blanks around it are allowed.
std::optional<double> ReadLocaleNumber(const QString& text);

// The decimal text of a number (DecimalText: up to 15 significant digits, no group
// separators) with the locale's decimal separator.
QString LocaleNumberText(double v);

} // namespace scrivala
