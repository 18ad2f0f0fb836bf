#pragma once

#include <string>
#include <string_view>

namespace scrivala {

// 8-bit text as UTF-16 and back, losing nothing. Every well-formed UTF-8
// sequence becomes its character; every other byte (stray continuation bytes,
// truncated and overlong sequences, encoded surrogates, anything above U+10FFFF)
// becomes the escape character kText8Escape + byte, a private-use character of
// U+F780 to U+F7FF. The way back turns every character of U+F700 to U+F7FF into
// the single byte it stands for and everything else into UTF-8. A well-formed
// sequence for a character of that range is escaped byte by byte itself, so any
// bytes survive the trip exactly. The decoder escapes only bytes 0x80 to 0xFF; the
// lower part of the range is there for callers whose widgets would change an
// ASCII byte (a lone line end in a text box), which they show escaped instead.
inline constexpr char16_t kText8Escape = 0xF700;

// The character that stands for one byte; a widget that would change a byte as
// it stands (a line end, say) may show it escaped, and the way back restores it.
constexpr char16_t Text8EscapeOf(unsigned char byte)
{
    return static_cast<char16_t>(kText8Escape + byte);
}

std::u16string Text8ToUtf16(std::string_view text);

// A lone surrogate, which no byte sequence decodes to, becomes the UTF-8 of
// U+FFFD, the replacement character.
std::string Utf16ToText8(std::u16string_view text);

} // namespace scrivala
