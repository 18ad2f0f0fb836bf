/*
 * Implements the runtime's number rules using the C library and <charconv>. The integer
 * conversions share tryConvert, which rounds half to even before it checks the range, so a value
 * just past a limit can round back inside it; the checked forms turn an empty result into
 * OverflowError. Text output goes through std::to_chars, which writes "." and a lowercase "e"
 * until they are swapped for the wanted separator and "E". Text input gathers a number's
 * characters into a plain string, and cNumber hands that string to strtod_l under the C locale.
 */
#include "platform/Numbers.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>

namespace scrivala {

namespace {

template <typename Int>
std::optional<Int> tryConvert(double v)
{
    // NaN fails both range comparisons below and would slip through them, so it is rejected first.
    if (std::isnan(v))
        return std::nullopt;
    const double r = RoundHalfEven(v);
    // The range is checked after rounding: 32767.5 rounds to 32768 and overflows int16_t, while
    // -32768.5 rounds to -32768 and fits. Infinities come back from RoundHalfEven unchanged and
    // fail here.
    if (r < static_cast<double>(std::numeric_limits<Int>::min())
        || r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

bool isNumberBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number in the C library's own form, read with "." as the point whatever the
// user's locale; out-of-range values come back as +/- HUGE_VAL or 0.
double cNumber(const std::string& number)
{
    // Static, so the C locale is created once, on the first call, and reused after that.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

double lenientNumber(std::string_view text, bool withExponent)
{
    // Gather the number's characters without the blanks, then convert them in one go.
    std::string number;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isNumberBlank(text[i]))
            ++i;
    };

    skipBlanks();
    // A "-" is kept for strtod; a "+" is dropped because it changes nothing.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number.push_back('-');
        ++i;
    }
    bool sawDigit = false;
    bool sawPoint = false;
    // Blanks are skipped between characters, so " 1 2.5" reads as 12.5. A second point ends the
    // number, so "1.2.3" gives 1.2.
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (isDigit(c)) {
            number.push_back(c);
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            number.push_back(c);
            sawPoint = true;
        } else {
            break;
        }
    }
    // Input such as "." or "-" with no digit returns 0 here and never reaches strtod.
    if (!sawDigit)
        return 0.0;

    // Optional exponent: taken only when at least one digit follows it.
    if (withExponent && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        while (j < text.size() && isNumberBlank(text[j]))
            ++j;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent.push_back(text[j++]);
        bool expDigit = false;
        for (;; ++j) {
            while (j < text.size() && isNumberBlank(text[j]))
                ++j;
            if (j >= text.size() || !isDigit(text[j]))
                break;
            exponent.push_back(text[j]);
            expDigit = true;
        }
        if (expDigit)
            number += exponent;
    }
    return cNumber(number);
}

} // namespace

double RoundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double r = std::round(v); // halves away from zero
    // For an exact half, halving v and rounding picks the even neighbour: 3.5 / 2 = 1.75 rounds to
    // 2, and doubled that is 4.
    if (std::fabs(r - v) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

int16_t CInt(double v)
{
    if (auto r = tryConvert<int16_t>(v))
        return *r;
    throw OverflowError();
}

int32_t CLng(double v)
{
    if (auto r = tryConvert<int32_t>(v))
        return *r;
    throw OverflowError();
}

std::optional<int16_t> TryCInt(double v)
{
    return tryConvert<int16_t>(v);
}

std::optional<int32_t> TryCLng(double v)
{
    return tryConvert<int32_t>(v);
}

float CSng(double v)
{
    // Infinities and NaN are not finite, so they pass through as float infinities and NaN.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))
        throw OverflowError();
    return static_cast<float>(v);
}

double Round2(double v)
{
    const double scaled = v * 100.0;
    // Beyond 2^52 a double has no fractional digits left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return v;
    return RoundHalfEven(scaled) / 100.0;
}

std::string DecimalText(double v, int digits, char point)
{
    // Zero is tested first because -0 == 0 is true, so -0 also prints "0".
    if (v == 0.0)
        return "0"; // also for -0
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";

    std::array<char, 64> buf{};
    // The general format picks fixed or exponent form from the precision, e.g. 1e15 at 15 digits
    // gives "1e+15", which the loop turns into "1E+15".
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, digits);
    std::string text(buf.data(), res.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
        else if (c == '.')
            c = point;
    }
    return text;
}

std::string PlainDecimalText(double v)
{
    if (std::isnan(v) || v == 0.0)
        return "0";
    if (std::isinf(v))
        v = std::copysign(DBL_MAX, v);

    // The 15 significant digits, correctly rounded, as d.dddddddddddddde+x.
    std::array<char, 32> buf {};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, 14);
    std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const std::size_t e = sci.find('e');
    // For 123.45 the text is 1.23450000000000e+02: the digits are 123450000000000 and the exponent
    // is 2.
    std::string digits = std::string(1, sci[0]) + std::string(sci.substr(2, e - 2));
    int exponent = 0;
    const std::string_view expText = sci.substr(e + 1);
    // from_chars does not accept a leading "+", so it is stepped over.
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(), exponent);

    // Just below the largest double, rounding up gives 1.79769313486232E+308, which
    // no longer reads back as a number; those digits are cut instead.
    constexpr std::string_view kLargest = "179769313486231";
    // Both strings are exactly 15 digits long, so comparing them as text orders them as numbers.
    if (exponent == 308 && digits > kLargest)
        digits = kLargest;

    // The first digit of a nonzero value in scientific form is never 0, so at least one digit
    // survives the erase.
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string text = negative ? "-" : "";
    // 1e-5 has exponent -5: the text is "0.", then four zeros, then "1", giving "0.00001".
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        // whole is the count of digits before the point. For 123.45 it is 3, giving "123.45"; for
        // 5e17 it is 18, so "5" gets 17 zeros appended.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole);
            text += '.';
            text += digits.substr(whole);
        }
    }
    return text;
}

std::string SingleText(float v, char point)
{
    return DecimalText(static_cast<double>(v), 7, point);
}

std::string StrText(double v)
{
    std::string text = DecimalText(v);
    // "-0.25" becomes "-.25" and "0.25" becomes ".25"; whole numbers and exponent forms stay
    // unchanged.
    if (text.starts_with("-0."))
        text.erase(1, 1);
    else if (text.starts_with("0."))
        text.erase(0, 1);
    // The blank stands for a plus sign: "3" becomes " 3" and "0" becomes " 0".
    if (text[0] != '-')
        text.insert(text.begin(), ' ');
    return text;
}

double Val(std::string_view text)
{
    return lenientNumber(text, true);
}

double ValWithoutExponent(std::string_view text)
{
    return lenientNumber(text, false);
}

double LeadingNumber(std::string_view text)
{
    // Unlike lenientNumber, this scans no blanks inside the number and passes the exact span, sign
    // included, to cNumber.
    std::size_t i = 0;
    while (i < text.size() && isNumberBlank(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const auto digits = [&](std::size_t from) {
        while (from < text.size() && isDigit(text[from]))
            ++from;
        return from;
    };
    std::size_t end = digits(i);
    bool sawDigit = end > i;
    // Digits on either side of the point are enough, so ".5" and "5." both count as numbers.
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = digits(end + 1);
        sawDigit = sawDigit || fraction > end + 1;
        end = fraction;
    }
    if (!sawDigit)
        return 0.0;
    // "1e" and "1e+" end before the "e" and give 1.
    if (end < text.size() && (text[end] == 'E' || text[end] == 'e')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const std::size_t expEnd = digits(e);
        if (expEnd > e)
            end = expEnd;
    }
    return cNumber(std::string(text.substr(start, end - start)));
}

} // namespace scrivala
