#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace scrivala {

// The fuzzer's bytes read as little-endian UTF-16 units: whatever a widget may
// hold, lone surrogates included.
inline std::u16string Utf16Units(const uint8_t* data, std::size_t size)
{
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return units;
}

} // namespace scrivala
