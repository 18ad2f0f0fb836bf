#pragma once

// The UTF-8 of U+FEFF and U+FFFE, which a UTF-16 reader takes for a byte-order
// mark when it stands at the front; in 8-bit text they are characters like any.

#include <string>

namespace scrivala::test {

inline const std::string kBom = "\xEF\xBB\xBF";
inline const std::string kSwappedBom = "\xEF\xBF\xBE";

} // namespace scrivala::test
