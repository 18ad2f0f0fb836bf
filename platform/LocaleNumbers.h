#pragma once

namespace scrivala {

// The decimal separator of the user's regional settings (QLocale's default),
// as the read-outs write numbers with it; "." where the locale's separator is
// not a single 8-bit character.
char LocaleDecimalPoint();

} // namespace scrivala
