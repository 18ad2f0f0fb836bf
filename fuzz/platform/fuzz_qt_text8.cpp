// 8-bit text and file names through a QString: any bytes come back exactly from
// the text pair, the QString holds exactly the characters the plain pair gives
// (a leading U+FEFF or U+FFFE included), and any QString taken to bytes shows as
// text that gives the same bytes again.

#include "fuzz/platform/Utf16Units.h"
#include "platform/QtFileName.h"
#include "platform/QtText8.h"
#include "platform/Text8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace scrivala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString shown = Text8ToQt(bytes);
    const std::u16string wide = Text8ToUtf16(bytes);
    if (static_cast<std::size_t>(shown.size()) != wide.size()
        || std::u16string_view(reinterpret_cast<const char16_t*>(shown.utf16()), wide.size()) != wide)
        std::abort();
    if (QtToText8(shown) != bytes)
        std::abort();

    // Whatever a widget holds, lone surrogates included.
    const std::u16string units = Utf16Units(data, size);
    const QString typed(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
    const std::string back = QtToText8(typed);
    if (QtToText8(Text8ToQt(back)) != back)
        std::abort();

    // A file name comes back as its bytes unless Qt showed some of them as U+FFFD;
    // a name Qt gives comes back as that name.
    const QString name = FileNameToQt(bytes);
    if (QtToFileName(name) != bytes && !name.contains(QChar(QChar::ReplacementCharacter)))
        std::abort();
    const std::string named = QtToFileName(typed);
    if (QtToFileName(FileNameToQt(named)) != named)
        std::abort();
    return 0;
}
