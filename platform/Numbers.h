#pragma once

// The number rules of the editor's runtime, written once for every caller:
// conversion of floating-point values to 16- and 32-bit integers (halves to the
// even neighbour, overflow reported rather than wrapped), two-decimal rounding,
// the decimal text of a number and the lenient reading of a number from text.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scrivala {

// Thrown when a value does not fit the integer (or 32-bit float) it is converted to.
class OverflowError : public std::overflow_error {
public:
    OverflowError() : std::overflow_error("Overflow") {}
};

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double v);

// 16-bit and 32-bit conversions: round half to even, then range-check.
// The checked forms throw OverflowError; the Try forms return nothing instead.
int16_t CInt(double v);
int32_t CLng(double v);
std::optional<int16_t> TryCInt(double v);
std::optional<int32_t> TryCLng(double v);

// A 64-bit value as a 32-bit float (nearest float); throws OverflowError when a
// finite value lies beyond the float range.
float CSng(double v);

// Two-decimal rounding: v x 100 rounded half to even, divided by 100
// (0.125 -> 0.12, 0.375 -> 0.38). Values too large to carry decimals come back unchanged.
double Round2(double v);

// Decimal text of a number: rounded to `digits` significant digits, no trailing
// zeros or point, "0" before the point below 1, an exponent ("1E+15", "1E-05")
// for magnitudes of 10^digits or more and below 10^-4. `point` is the decimal
// separator; the default "." is independent of the user's locale.
std::string DecimalText(double v, int digits = 15, char point = '.');

// Positional decimal text of a number, for texts that are read back without an
// exponent: rounded to 15 significant digits, no trailing zeros or point, "0"
// before the point below 1, "." as the point whatever the locale, never an
// exponent (1e-5 -> "0.00001", 5e17 -> "500000000000000000"). Where rounding to
// nearest would step beyond the largest 64-bit value, the digits are cut instead,
// so that every text reads back as a finite number. -0 and NaN give "0"; an
// infinity gives the largest value of its sign.
std::string PlainDecimalText(double v);

// Shortest decimal text of a 32-bit float (at most 7 significant digits).
std::string SingleText(float v, char point = '.');

// The settings file's number form: a blank before a zero or positive number,
// a "-" before a negative one, no "0" before a leading point (" .25", "-.25", " 3").
std::string StrText(double v);

// Lenient number reading: blanks, tabs and line feeds are skipped wherever they
// stand; then an optional sign, digits with at most one "." and an optional
// exponent (E or e, optional sign, digits) are read up to the first other
// character. No digit gives 0; a comma ends the number. A number beyond the
// 64-bit range gives +/- infinity, one too small for it gives 0.
double Val(std::string_view text);

// Val without an exponent: the letter of an exponent ends the number ("1e5" -> 1).
double ValWithoutExponent(std::string_view text);

// The longest leading decimal number of a text: blanks before it are skipped, then
// an optional sign, digits with an optional "." and further digits (".5" and "5."
// are numbers), and an optional exponent (E or e, optional sign, digits; taken
// only when a digit follows). Nothing else may stand inside it, so "1 2" gives 1
// and "- 5" gives 0. No number at the start gives 0; beyond the 64-bit range
// +/- infinity, too small for it 0.
double LeadingNumber(std::string_view text);

} // namespace scrivala
