#include "platform/TextLines.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace scrivala {

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& fileName)
{
    // A folder opens like a file here but gives nothing to read.
    std::error_code error;
    if (std::filesystem::is_directory(fileName, error))
        return std::nullopt;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
        return std::nullopt;
    return SplitTextLines(text);
}

} // namespace scrivala
