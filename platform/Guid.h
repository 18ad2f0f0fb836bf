#pragma once

// A 128-bit class, interface or library identifier of the component layer,
// written as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in the component registry.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivala {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

    // Upper-case hex digits in braces.
    std::string ToString() const;
    // Reads the braced form (either case of hex digits); nothing for any other text.
    static std::optional<Guid> Parse(std::string_view text);
};

} // namespace scrivala
