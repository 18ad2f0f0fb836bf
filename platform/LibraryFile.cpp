#include "platform/LibraryFile.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

// The running program's own ELF header, which the linker maps at the front of
// its first segment; null where a linker does not provide it.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((weak, visibility("hidden")));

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

std::uint16_t ownMachine()
{
    return &__ehdr_start != nullptr ? __ehdr_start.e_machine : std::uint16_t { EM_NONE };
}

// 0 when `start` begins with an ELF identification of this word size and byte
// order and names this program's processor; kOtherMachine for any other ELF
// file; kIncompleteLibrary for anything else, a file too short to tell included.
int machineError(std::string_view start)
{
    const auto* id = reinterpret_cast<const unsigned char*>(start.data());
    if (start.size() < EI_NIDENT + 4 || std::memcmp(id, ELFMAG, SELFMAG) != 0)
        return kIncompleteLibrary;
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned char ownData = ELFDATA2LSB;
#else
    const unsigned char ownData = ELFDATA2MSB;
#endif
    // e_machine follows e_type right behind the identification in either word
    // size, and is written in the file's own byte order.
    const unsigned char* field = id + EI_NIDENT + 2;
    const auto machine = static_cast<std::uint16_t>(
        id[EI_DATA] == ELFDATA2MSB ? (field[0] << 8) | field[1] : field[0] | (field[1] << 8));
    if (id[EI_CLASS] != ownClass || id[EI_DATA] != ownData || (ownMachine() != EM_NONE && machine != ownMachine()))
        return kOtherMachine;
    return 0;
}

std::optional<ElfW(Ehdr)> ownHeader(std::string_view start)
{
    ElfW(Ehdr) header { };
    if (start.size() < sizeof header || machineError(start) != 0)
        return std::nullopt;
    std::memcpy(&header, start.data(), sizeof header);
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
    if (const int error = machineError(start))
        return error;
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

    if (const int error = machineError(start))
        return error;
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
    if (error == kOtherMachine)
        return "is for another machine";
    if (error == kNotRegularFile)
        return "is not a regular file";
    return "cannot be read (" + FileErrorText(error) + ")";
}

} // namespace scrivala
