#include "platform/LibraryFile.h"
#include "platform/RegularFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

namespace scrivala {
namespace {

// The running test program is an ELF file of this machine like any library;
// its copies, whole or cut at telling places, stand for the grid library.
class LibraryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = test::TempFolder::Read("/proc/self/exe");
        ASSERT_GE(image.size(), sizeof(ElfW(Ehdr)));
        std::memcpy(&header, image.data(), sizeof header);
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) segment { };
            std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
            segmentsEnd = std::max<std::size_t>(segmentsEnd, segment.p_offset + segment.p_filesz);
        }
        tableEnd = header.e_phoff + std::size_t { header.e_phnum } * sizeof(ElfW(Phdr));
        ASSERT_LT(tableEnd, segmentsEnd);
    }

    int errorOf(const std::string& bytes) const { return LibraryFileError(folder.Write("lib.so", bytes)); }

    test::TempFolder folder;
    std::string image;
    ElfW(Ehdr) header { };
    std::size_t tableEnd = 0;
    std::size_t segmentsEnd = 0;
};

TEST_F(LibraryFileTest, CompleteWhenEverySegmentIsInTheFile)
{
    EXPECT_EQ(errorOf(image), 0);
    // What follows the last segment (section headers, debug information) is
    // never mapped: a file that ends right behind it is whole.
    EXPECT_EQ(errorOf(image.substr(0, segmentsEnd)), 0);
}

TEST_F(LibraryFileTest, CutShortOrNoElfFileIsIncomplete)
{
    const struct {
        const char* what;
        std::size_t length;
    } cuts[] = {
        { "empty", 0 },
        { "inside the identification", 10 },
        { "inside the ELF header", sizeof(ElfW(Ehdr)) - 1 },
        { "inside the program headers", tableEnd - 1 },
        { "right behind the program headers", tableEnd },
        { "one byte short of the last segment", segmentsEnd - 1 },
    };
    for (const auto& cut : cuts)
        EXPECT_EQ(errorOf(image.substr(0, cut.length)), kIncompleteLibrary) << cut.what;

    EXPECT_EQ(errorOf("#!/bin/sh\necho not a library\n" + std::string(4096, ' ')), kIncompleteLibrary);
}

// The loader refuses such a file too, but without saying which; the check names it.
TEST_F(LibraryFileTest, LibraryForAnotherMachineIsRefused)
{
    const auto changed = [&](std::size_t offset, unsigned char value) {
        std::string bytes = image;
        bytes[offset] = static_cast<char>(value);
        return bytes;
    };
    std::string otherProcessor = image;
    ElfW(Ehdr) h = header;
    h.e_machine = header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
    std::memcpy(otherProcessor.data(), &h, sizeof h);
    const struct {
        const char* what;
        std::string bytes;
    } others[] = {
        { "another processor", otherProcessor },
        { "another word size", changed(EI_CLASS, sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64) },
        { "another byte order", changed(EI_DATA, header.e_ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB) },
    };
    for (const auto& other : others)
        EXPECT_EQ(errorOf(other.bytes), kOtherMachine) << other.what;
    EXPECT_EQ(LibraryErrorText(kOtherMachine), "is for another machine");
}

// Headers that point beyond the file, however they were damaged, must not make
// the check read or trust what is not there.
TEST_F(LibraryFileTest, HeadersPointingBeyondTheFileAreIncomplete)
{
    const auto patched = [&](auto field, std::uint64_t value) {
        std::string bytes = image.substr(0, segmentsEnd);
        ElfW(Ehdr) h = header;
        h.*field = static_cast<std::remove_reference_t<decltype(h.*field)>>(value);
        std::memcpy(bytes.data(), &h, sizeof h);
        return errorOf(bytes);
    };
    EXPECT_EQ(patched(&ElfW(Ehdr)::e_phoff, segmentsEnd), kIncompleteLibrary);
    EXPECT_EQ(patched(&ElfW(Ehdr)::e_phoff, UINT64_MAX - 8), kIncompleteLibrary);
    EXPECT_EQ(patched(&ElfW(Ehdr)::e_phnum, 0xFFFF), kIncompleteLibrary);
    EXPECT_EQ(patched(&ElfW(Ehdr)::e_phentsize, sizeof(ElfW(Phdr)) + 8), kIncompleteLibrary);

    std::string bytes = image.substr(0, segmentsEnd);
    ElfW(Phdr) segment { };
    std::memcpy(&segment, bytes.data() + header.e_phoff, sizeof segment);
    segment.p_offset = UINT64_MAX - 4;
    segment.p_filesz = 16;
    std::memcpy(bytes.data() + header.e_phoff, &segment, sizeof segment);
    EXPECT_EQ(errorOf(bytes), kIncompleteLibrary);
}

// A tool that grows the table may move it behind everything else; it is read
// there, and must be there whole.
TEST_F(LibraryFileTest, TableMovedBehindTheSegmentsIsReadThere)
{
    std::string bytes = image.substr(0, segmentsEnd);
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    ElfW(Ehdr) h = header;
    h.e_phoff = bytes.size();
    ASSERT_GT(h.e_phoff, 64u * 1024);
    bytes += image.substr(header.e_phoff, tableEnd - header.e_phoff);
    std::memcpy(bytes.data(), &h, sizeof h);
    EXPECT_EQ(errorOf(bytes), 0);
    EXPECT_EQ(errorOf(bytes.substr(0, bytes.size() - 1)), kIncompleteLibrary);
}

TEST_F(LibraryFileTest, OnlyARegularFileIsALibrary)
{
    const std::string fifo = folder.File("fifo.so");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0) << std::strerror(errno);
    EXPECT_EQ(LibraryFileError(fifo), kNotRegularFile);
    EXPECT_EQ(LibraryFileError(folder.Path().string()), EISDIR);
    EXPECT_EQ(LibraryFileError(folder.File("missing.so")), ENOENT);
    EXPECT_EQ(LibraryErrorText(kNotRegularFile), "is not a regular file");
}

} // namespace
} // namespace scrivala
