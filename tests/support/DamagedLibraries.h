#pragma once

// Copies of a whole library damaged the ways the copies users end up with are:
// the headers of each still describe a whole library, so only loading it tells.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

namespace scrivala::test {

// Where the segments the loader maps end, and the dynamic section, read from
// the program headers of `image`.
struct LoadedParts {
    std::size_t segmentsEnd = 0;
    std::size_t dynamicOffset = 0;
    std::size_t dynamicSize = 0;
};

inline LoadedParts ReadLoadedParts(const std::string& image)
{
    LoadedParts parts;
    ElfW(Ehdr) header {};
    std::memcpy(&header, image.data(), sizeof header);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment {};
        std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD)
            parts.segmentsEnd = std::max<std::size_t>(parts.segmentsEnd, segment.p_offset + segment.p_filesz);
        if (segment.p_type == PT_DYNAMIC) {
            parts.dynamicOffset = segment.p_offset;
            parts.dynamicSize = segment.p_filesz;
        }
    }
    return parts;
}

// Space reserved at full size and filled only as far as the first block, as a
// copy that was preallocated and then interrupted leaves it.
inline std::string PreallocatedAndCut(const std::string& whole)
{
    std::string bytes = whole;
    std::fill(bytes.begin() + 4096, bytes.end(), '\0');
    return bytes;
}

// Zeros from the middle of what the loader maps to the end of the file: the
// second half of a library without debugging information.
inline std::string SecondHalfZeroed(const std::string& whole)
{
    std::string bytes = whole;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(ReadLoadedParts(whole).segmentsEnd / 2), bytes.end(), '\0');
    return bytes;
}

inline std::string DynamicSectionOverwritten(const std::string& whole)
{
    std::string bytes = whole;
    const LoadedParts parts = ReadLoadedParts(whole);
    for (std::size_t i = 0; i < parts.dynamicSize; ++i)
        bytes[parts.dynamicOffset + i] = static_cast<char>(0xA5 ^ (i * 7));
    return bytes;
}

// The same library with the header naming another processor.
inline std::string ForAnotherMachine(const std::string& whole)
{
    std::string bytes = whole;
    ElfW(Ehdr) header {};
    std::memcpy(&header, bytes.data(), sizeof header);
    header.e_machine = header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

// The file of a system library this process has loaded (the compression
// library, which Qt needs); empty when it has not.
inline std::string LoadedSystemLibrary(const char* soname)
{
    void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return {};
    link_map* map = nullptr;
    std::string path;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        path = map->l_name;
    ::dlclose(handle);
    return path;
}

} // namespace scrivala::test
