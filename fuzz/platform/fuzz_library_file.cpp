// The headers of a component library, as whatever lies at a registered path
// gives them, read before the library is handed to the dynamic loader.

#include "platform/LibraryFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace scrivala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first eight bytes say how much longer than these bytes the file is,
    // so that tables and segments beyond what was read are tried as well.
    std::uint64_t more = 0;
    if (size >= sizeof more) {
        std::memcpy(&more, data, sizeof more);
        data += sizeof more;
        size -= sizeof more;
    }
    const std::string_view start(reinterpret_cast<const char*>(data), size);
    const std::uint64_t fileSize = size + (more >> 1);

    const auto tableEnd = ProgramHeadersEnd(start);
    const int error = ElfImageError(start, fileSize);
    if (error != 0 && error != kIncompleteLibrary && error != kOtherMachine)
        std::abort();
    // Only an ELF file of another machine is taken for one.
    if (error == kOtherMachine && !start.starts_with("\x7f" "ELF"))
        std::abort();
    // A file whose table was not read whole is never taken for complete.
    if (error == 0 && (!tableEnd || *tableEnd > start.size()))
        std::abort();
    return 0;
}
