#pragma once

#include <string>
#include <string_view>

namespace scrivala {

// 8-bit text as UTF-16 and back, losing nothing. Every maximal well-formed UTF-8
// sequence becomes its character; every other byte (and each byte of a
// well-formed sequence for a character of the escape range) becomes the escape
// character kText8Escape + byte. The way back turns the escape range into single
// bytes and everything else into UTF-8, so 8-bit text survives the trip byte for
// byte whatever it holds.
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
