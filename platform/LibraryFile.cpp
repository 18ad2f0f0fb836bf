#include "platform/LibraryFile.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

namespace scrivala {

namespace {

// Enough for the ELF header and the program headers of any library a linker
// makes; a table further on is read on its own.
constexpr std::size_t kHeadBytes = 64 * 1024;

bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

bool isOwnElf(const ElfW(Ehdr) & header)
{
    const unsigned char* id = header.e_ident;
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned char ownData = ELFDATA2LSB;
#else
    const unsigned char ownData = ELFDATA2MSB;
#endif
    return std::memcmp(id, ELFMAG, SELFMAG) == 0 && id[EI_CLASS] == ownClass && id[EI_DATA] == ownData;
}

} // namespace

int LibraryFileError(const std::string& path)
{
    std::string head;
    if (const int error = ReadRegularFileStart(path, kHeadBytes, head))
        return error;
    // The size after the read: a file that grows meanwhile only helps, and one
    // that shrinks after this check was not cut short by the copy it came from.
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    const auto size = static_cast<std::uint64_t>(st.st_size);

    ElfW(Ehdr) header { };
    if (head.size() < sizeof header)
        return kIncompleteLibrary;
    std::memcpy(&header, head.data(), sizeof header);
    if (!isOwnElf(header))
        return kIncompleteLibrary;
    if (header.e_phnum == 0)
        return 0;
    if (header.e_phentsize != sizeof(ElfW(Phdr)))
        return kIncompleteLibrary;

    const std::uint64_t tableBytes = std::uint64_t { header.e_phnum } * sizeof(ElfW(Phdr));
    if (!fits(header.e_phoff, tableBytes, size))
        return kIncompleteLibrary;
    const std::uint64_t tableEnd = header.e_phoff + tableBytes;
    if (tableEnd > head.size()) {
        if (tableEnd > std::numeric_limits<std::size_t>::max())
            return kIncompleteLibrary;
        if (const int error = ReadRegularFileStart(path, static_cast<std::size_t>(tableEnd), head))
            return error;
        if (head.size() < tableEnd)
            return kIncompleteLibrary;
    }

    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment { };
        std::memcpy(&segment, head.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_filesz != 0 && !fits(segment.p_offset, segment.p_filesz, size))
            return kIncompleteLibrary;
    }
    return 0;
}

std::string LibraryErrorText(int error)
{
    if (error == kIncompleteLibrary)
        return "is cut short or is no library of this system";
    if (error == kNotRegularFile)
        return "is not a regular file";
    return "cannot be read (" + FileErrorText(error) + ")";
}

} // namespace scrivala
