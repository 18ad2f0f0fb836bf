#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

// The lines of an 8-bit text, read the way the editor reads its text files: a
// line ends at CR LF or at a lone CR, while a lone LF stays inside the line. A
// last line without an ending is a line too; an ending at the very end of the
// text starts no further line, so an empty text has no lines at all.
std::vector<std::string> SplitTextLines(std::string_view text);

// The lines of a file, or nothing when the file cannot be opened or read or is
// no regular file (a FIFO or a device is not waited for).
std::optional<std::vector<std::string>> ReadTextLines(const std::string& fileName);

} // namespace scrivala
