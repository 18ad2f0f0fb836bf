#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace scrivala {

// Whole-file reads and writes of the files the programs keep their data in.
//
// Only a regular file is read or written. Anything else at the path (a FIFO, a
// socket, a device) is refused before it is opened, and every open is one that
// cannot block: opening a FIFO waits for a writer, and a device may never end
// its data, so either would hang the caller for good.
//
// Results are 0 or the error: an errno value, or kNotRegularFile.

// The error of a path that holds something other than a regular file or a folder
// (a folder gives EISDIR). No system call sets it.
inline constexpr int kNotRegularFile = -1;

// The error as a sentence for a message.
std::string FileErrorText(int error);

// Whether the error says that nothing is at the path (ENOENT, ENOTDIR).
bool IsNoFileError(int error);

// The whole file; EFBIG when it holds more than maxSize bytes.
int ReadRegularFile(
    const std::string& path, std::string& bytes, std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// The first `count` bytes of the file, or all of a shorter one.
int ReadRegularFileStart(const std::string& path, std::size_t count, std::string& bytes);

// Makes `bytes` the file's contents, creating the file when nothing is there; a
// symbolic link is followed and stays. A file the process may not write (see
// OverwriteError) is refused with the file as it was.
//
// The new contents go to a fresh file beside the old one, which a rename then
// puts in its place, so a reader or a crash sees the old file or the new one and
// never a part. The fresh file takes the old one's mode, owner and group. Where
// that cannot be done the file is written in place instead, so that it stays the
// same file to everyone who shares it:
// - the process may not give the fresh file the old one's owner and group (the
//   file belongs to another user, or to a group the user is not in);
// - the folder takes no new file or no rename (a folder the user may not write, a
//   sticky folder of another user, a file that is a mount point of its own);
// - the file has a second name (a hard link) or an access control list, which a
//   rename would leave behind with the old contents;
// - the disk has no room for the fresh file, and the new contents are no longer
//   than the old.
// An in-place write reserves the room first, so a full disk fails it before a
// byte changes, and puts the old contents back when a write fails midway.
int WriteRegularFile(const std::string& path, std::string_view bytes);

// As WriteRegularFile, for a file of a fixed name in a folder others may write
// to, such as the current folder: a symbolic link at the path is replaced by the
// new file, and the file it named stays as it was.
int ReplaceRegularFile(const std::string& path, std::string_view bytes);

} // namespace scrivala
