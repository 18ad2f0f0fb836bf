#pragma once

#include <QString>

#include <optional>

namespace scrivala {

// Numbers in the text boxes a user types into, in the conventions of the user's
// locale (QLocale()).

// The text as a number in the user's locale, or with "." as the decimal point;
// nothing for a text that is neither, or is not finite. Blanks around it are allowed.
std::optional<double> ReadLocaleNumber(const QString& text);

// The decimal text of a number (DecimalText: up to 15 significant digits, no group
// separators) with the locale's decimal separator.
QString LocaleNumberText(double v);

} // namespace scrivala
