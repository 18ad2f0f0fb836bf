#include "platform/LibraryFile.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

namespace scrivala {

namespace {

// Enough for the ELF header and the program headers of a library as a linker
// makes it; a table further on (moved there by a tool that grew it) is read on
// its own.
constexpr std::size_t kHeadBytes = 64 * 1024;

bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

std::optional<ElfW(Ehdr)> ownHeader(std::string_view start)
{
    ElfW(Ehdr) header { };
    if (start.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, start.data(), sizeof header);
    const unsigned char* id = header.e_ident;
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned char ownData = ELFDATA2LSB;
#else
    const unsigned char ownData = ELFDATA2MSB;
#endif
    if (std::memcmp(id, ELFMAG, SELFMAG) != 0 || id[EI_CLASS] != ownClass || id[EI_DATA] != ownData)
        return std::nullopt;
    if (header.e_phnum != 0 && header.e_phentsize != sizeof(ElfW(Phdr)))
        return std::nullopt;
    return header;
}

} // namespace

std::optional<std::uint64_t> ProgramHeadersEnd(std::string_view start)
{
    const auto header = ownHeader(start);
    if (!header)
        return std::nullopt;
    const std::uint64_t tableBytes = std::uint64_t { header->e_phnum } * sizeof(ElfW(Phdr));
    if (header->e_phoff > std::numeric_limits<std::uint64_t>::max() - tableBytes)
        return std::nullopt;
    return header->e_phoff + tableBytes;
}

int ElfImageError(std::string_view start, std::uint64_t size)
{
    const auto header = ownHeader(start);
    const auto tableEnd = ProgramHeadersEnd(start);
    if (!header || !tableEnd || *tableEnd > start.size() || start.size() > size)
        return kIncompleteLibrary;
    for (std::uint64_t i = 0; i < header->e_phnum; ++i) {
        ElfW(Phdr) segment { };
        std::memcpy(&segment, start.data() + header->e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_filesz != 0 && !fits(segment.p_offset, segment.p_filesz, size))
            return kIncompleteLibrary;
    }
    return 0;
}

int LibraryFileError(const std::string& path)
{
    std::string start;
    if (const int error = ReadRegularFileStart(path, kHeadBytes, start))
        return error;
    // The size after the read: a file that grows meanwhile only helps, and one
    // that shrinks after this check was not cut short by the copy it came from.
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    const auto size = static_cast<std::uint64_t>(st.st_size);

    const auto tableEnd = ProgramHeadersEnd(start);
    if (!tableEnd || *tableEnd > size)
        return kIncompleteLibrary;
    if (*tableEnd > start.size()) {
        if (const int error = ReadRegularFileStart(path, static_cast<std::size_t>(*tableEnd), start))
            return error;
    }
    return ElfImageError(start, std::max<std::uint64_t>(size, start.size()));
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
