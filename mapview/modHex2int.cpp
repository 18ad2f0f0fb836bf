#include "mapview/modHex2int.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace scrivala {

double Hex2Int(std::string_view text)
{
    double value = 0;
    int digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[text.size() - 1 - i];
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Beyond 256 digits the place value is infinite; a zero digit adds
        // nothing there rather than infinity times zero.
        if (digit != 0)
            value += std::ldexp(static_cast<double>(digit), static_cast<int>(std::min<std::size_t>(4 * i, 4096)));
    }
    return value;
}

} // namespace scrivala
