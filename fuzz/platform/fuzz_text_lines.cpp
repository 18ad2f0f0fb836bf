// Text files the editor reads line by line (the tip file, scene files): any bytes
// split into lines that hold no CR, lose nothing but their line ends, and split
// the same way again once written back with CR LF.

#include "platform/TextLines.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace scrivala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = SplitTextLines(text);

    std::string written;
    std::size_t kept = 0;
    for (const std::string& line : lines) {
        if (line.find('\r') != std::string::npos)
            std::abort();
        kept += line.size();
        written += line + "\r\n";
    }
    std::size_t carriageReturns = 0;
    for (char c : text)
        carriageReturns += c == '\r';
    std::size_t lineFeedsAfterCr = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        lineFeedsAfterCr += text[i] == '\n' && text[i - 1] == '\r';
    if (kept != text.size() - carriageReturns - lineFeedsAfterCr)
        std::abort();
    if (SplitTextLines(written) != lines)
        std::abort();
    return 0;
}
