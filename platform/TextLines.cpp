/*
 * Splits 8-bit text into lines at CR LF or a lone CR. ReadTextLines reads the whole file through
 * ReadRegularFile and hands the text to the splitter.
 */
#include "platform/TextLines.h"

#include "platform/RegularFile.h"

namespace scrivala {

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop ends once start reaches the end, so "a\r\n" gives ["a"], while "a\r\r" gives ["a",
    // ""].
    while (start < text.size()) {
        const std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, cr - start));
        start = cr + 1;
        // LF counts only right after a CR, so "a\nb" stays one line.
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& fileName)
{
    std::string text;
    // Any nonzero result from ReadRegularFile counts as failure.
    if (ReadRegularFile(fileName, text) != 0)
        return std::nullopt;
    return SplitTextLines(text);
}

} // namespace scrivala
