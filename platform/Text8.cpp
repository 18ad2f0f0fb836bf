/*
 * Converts 8-bit text to UTF-16 and back so that any byte string comes back exactly. Text8ToUtf16
 * walks the bytes, passes ASCII through and checks each other lead with wellFormedSequence; a byte
 * that starts no valid sequence becomes its escape character, and a valid character becomes one
 * unit or a surrogate pair. Utf16ToText8 maps escape characters back to single bytes, joins
 * surrogate pairs and writes everything else as UTF-8 through appendUtf8.
 */
#include "platform/Text8.h"

namespace scrivala {

namespace {

// Both directions treat the whole range from kText8Escape up to this character as escapes.
constexpr char32_t kEscapeLast = kText8Escape + 0xFF;

// The length of the well-formed UTF-8 sequence at the front of text and its
// character, or 0 when the first byte starts none.
std::size_t wellFormedSequence(std::string_view text, char32_t& character)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The allowed range of the second byte; some leads narrow it below, e.g. 0xE0 needs 0xA0 to
    // 0xBF.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // No overlong forms, no encoded surrogates.
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // No overlong forms, nothing above U+10FFFF.
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so a lead at the very end of the text is rejected without reading
    // past it.
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh)
        return 0;
    // The lead keeps 7 minus `length` payload bits; for C3 A9 this gives 0xC3 & 0x1F = 3, then (3
    // << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut short by ASCII or a new lead fails here, and the caller escapes only its
        // first byte.
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    character = value;
    return length;
}

// Writes 1 to 4 bytes by size; for example U+20AC becomes E2 82 AC. Callers pass at most U+10FFFF.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::u16string Text8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Each byte yields at most one UTF-16 unit (a 4-byte sequence yields two), so this reserve is
    // never outgrown.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = wellFormedSequence(text.substr(i), c);
        if (length == 0) {
            // Only the lead is escaped and the scan goes on at the next byte, so the bytes after
            // it are each examined on their own.
            out += Text8EscapeOf(lead);
            ++i;
        } else if (c >= kText8Escape && c <= kEscapeLast) {
            // A character of the escape range would come back as one byte: its
            // bytes are escaped one by one instead, so they come back as they were.
            for (std::size_t k = 0; k < length; ++k)
                out += Text8EscapeOf(static_cast<unsigned char>(text[i + k]));
            i += length;
        } else if (c >= 0x10000) {
            // For U+1F600: 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives D83D, and 0xF600
            // & 0x3FF = 0x200 gives DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            i += length;
        } else {
            // Encoded surrogates never get here, since wellFormedSequence rejects ED A0 to ED BF.
            out += static_cast<char16_t>(c);
            i += length;
        }
    }
    return out;
}

std::string Utf16ToText8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // This also covers U+F700 to U+F77F, which the decoder never produces; they come back as
        // the bytes 0x00 to 0x7F.
        if (c >= kText8Escape && c <= kEscapeLast) {
            out += static_cast<char>(c - kText8Escape);
        } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes.
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            appendUtf8(out, 0xFFFD);
        } else {
            // A unit below 0x80 becomes the same single byte.
            appendUtf8(out, c);
        }
    }
    return out;
}

} // namespace scrivala
