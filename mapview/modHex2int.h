#pragma once

#include <string_view>

namespace scrivala {

// Value of a text of hexadecimal digits, read from the last character backwards.
// Only "0" to "9" and upper-case "A" to "F" are digits; any other character
// repeats the digit to its right (0 at the end of the text), so "1g" is 16 and
// "g1" is 17. A text too long for a 64-bit float gives infinity.
double Hex2Int(std::string_view text);

} // namespace scrivala
