// 8-bit text shown in Qt's UTF-16 and taken back: any bytes come back exactly,
// and the text shown is taken back to the same text again.

#include "fuzz/platform/Utf16Units.h"
#include "platform/Text8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace scrivala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = Text8ToUtf16(bytes);
    if (text.size() > bytes.size())
        std::abort();
    if (Utf16ToText8(text) != bytes)
        std::abort();
    // The way back from any UTF-16, lone surrogates included, gives bytes that
    // survive a second round trip.
    const std::string back = Utf16ToText8(Utf16Units(data, size));
    if (Utf16ToText8(Text8ToUtf16(back)) != back)
        std::abort();
    return 0;
}
