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

// The text as a number in the user's locale alone, its decimal separator and group
// separators as the locale has them (in German "1,5" is 1.5, "1.500" is 1500 and
// "1.5" is no number). Blanks around it are allowed. A number beyond the 64-bit
// range gives the largest value of its sign, one too small for it 0; nothing for
// a text that is not a number ("nan" and "inf" included).
std::optional<double> ReadUserNumber(const QString& text);

// The decimal text of a number (DecimalText: up to 15 significant digits, no group
// separators) with the locale's decimal separator.
QString LocaleNumberText(double v);

} // namespace scrivala
