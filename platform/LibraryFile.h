#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivala {

// Whether a component library can be handed to the dynamic loader without harm.
//
// The loader opens the file with a call that blocks on a FIFO until a writer
// comes, and it maps every segment the ELF headers declare straight from the
// file: a library cut short (an interrupted copy) maps pages beyond the end of
// the file, and the first touch of one ends the program with a bus error inside
// the loader, where nothing can catch it. So before a library is loaded it must
// be a regular file, opened without blocking, that holds its ELF header, its
// program header table and every byte of every segment that table declares.
//
// An ELF file built for another processor, word size or byte order than the
// running program is refused as well: the loader would refuse it too, but with a
// message that does not say which file it was.
//
// 0 when it does; else an errno value, kNotRegularFile (RegularFile.h),
// kIncompleteLibrary or kOtherMachine.
int LibraryFileError(const std::string& path);

// The error of a file that is no ELF file, or that ends before the last of the
// bytes its headers declare. No system call sets it.
inline constexpr int kIncompleteLibrary = -2;
// The error of an ELF file for another machine than the running program's.
inline constexpr int kOtherMachine = -3;

// The error as the end of a sentence about the library: "is not a regular file".
std::string LibraryErrorText(int error);

// The two halves of the check on the bytes of the file.
//
// Where the program header table ends, read from the ELF header at the front of
// `start`; nothing when that is no ELF header of this machine.
std::optional<std::uint64_t> ProgramHeadersEnd(std::string_view start);
// 0 when `start`, the first bytes of a file of `size` bytes, holds the ELF header
// of this machine and the whole program header table, and the file holds every
// segment the table declares; else kOtherMachine or kIncompleteLibrary.
int ElfImageError(std::string_view start, std::uint64_t size);

} // namespace scrivala
