#include "platform/RegularFile.h"

#include "platform/Descriptor.h"
#include "platform/WriteAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace scrivala {

namespace {

int typeError(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

// Looks before it opens, so that nothing but a regular file is ever opened,
// and looks again at what was opened, in case the name changed hands between.
int openForReading(const std::string& path, Descriptor& fd, struct stat& st)
{
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    if (const int error = typeError(st))
        return error;
    fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    return typeError(st);
}

// Reads from the descriptor's position to the end, or up to `limit` bytes when
// `cut`; else more than `limit` bytes give EFBIG.
int readFrom(int fd, off_t size, std::size_t limit, bool cut, std::string& bytes)
{
    const std::size_t room = limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
    const std::size_t expected = static_cast<std::size_t>(std::max<off_t>(size, 0));
    // Sized from the file, with room to notice a file that grew meanwhile.
    std::string text(std::min(expected, room - 1) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > limit)
                break;
            text.resize(std::min(std::max<std::size_t>(text.size() * 2, 4096), room));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        if (!cut)
            return EFBIG;
        got = limit;
    }
    text.resize(got);
    bytes = std::move(text);
    return 0;
}

int readRegularFile(const std::string& path, std::size_t limit, bool cut, std::string& bytes)
{
    Descriptor fd;
    struct stat st { };
    if (const int error = openForReading(path, fd, st))
        return error;
    if (!cut && static_cast<std::uintmax_t>(st.st_size) > limit)
        return EFBIG;
    return readFrom(fd.get(), st.st_size, limit, cut, bytes);
}

int writeAllAt(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t put = ::pwrite(fd, data.data(), data.size(), offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return EIO;
        data.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return 0;
}

// Makes `bytes` the whole contents of an open file.
int overwrite(int fd, std::string_view bytes)
{
    if (const int error = writeAllAt(fd, bytes, 0))
        return error;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// Without O_TRUNC, so that until the new bytes are written over them the old
// ones stay; the file keeps its inode, and with it its owner, group, mode,
// links and access control list.
int writeInPlace(const std::string& path, std::string_view bytes)
{
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor fd(::open(path.c_str(), O_RDWR | flags));
    bool readable = true;
    if (fd.get() < 0 && errno == EACCES) {
        readable = false;
        fd.reset(::open(path.c_str(), O_WRONLY | flags));
    }
    if (fd.get() < 0)
        return errno;
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (const int error = typeError(st))
        return error;
    std::string previous;
    const bool restorable =
        readable && readFrom(fd.get(), st.st_size, std::numeric_limits<std::size_t>::max(), false, previous) == 0;
    // The room for a longer text is taken before a byte changes, so a full disk
    // fails the write with the old contents whole. A file system without
    // fallocate leaves it to the writes.
    if (static_cast<std::uintmax_t>(st.st_size) < bytes.size()
        && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return errno;
    if (const int error = overwrite(fd.get(), bytes)) {
        if (restorable)
            overwrite(fd.get(), previous);
        return error;
    }
    return fd.close();
}

// Errors that say the folder will not take the fresh file or the rename,
// while the file itself may be written.
bool cannotReplace(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

bool hasAccessControlList(const std::string& path)
{
    return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// Random characters for a temporary name, as mkostemps draws them: nobody can
// tell the name beforehand and take it first. False when no randomness could be had.
bool randomLetters(std::size_t count, std::string& letters)
{
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string bytes(count, '\0');
    for (std::size_t got = 0; got < count;) {
        const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    letters.clear();
    for (const char byte : bytes)
        letters += kAlphabet[static_cast<unsigned char>(byte) % kAlphabet.size()];
    return true;
}

// A fresh name beside `target`, opened exclusively so that nothing already
// there (a file, a planted link, a FIFO) is opened or written through. The name
// is random: one made of the process id and a count would let another user of a
// shared folder create it first and so stop every write.
int createTemporary(const std::string& target, mode_t mode, std::string& name)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Short enough for the longest name a folder takes.
    const std::string base = target.substr(folder.size(), 200);
    std::string letters;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!randomLetters(12, letters))
            return -1;
        name = folder + "." + base + "." + letters + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the fresh file the old one's owner, group and mode; false when the
// process may not.
bool takeOver(int fd, const struct stat& old)
{
    struct stat made { };
    if (::fstat(fd, &made) != 0)
        return false;
    // Owner and group before the mode: a change of owner clears the set-id bits.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The write through a fresh file and a rename; `old` describes the file it
// replaces, or is null when there is none yet.
int replace(const std::string& target, std::string_view bytes, const struct stat* old)
{
    std::string temporary;
    // A new file gets the mode the user's umask gives it; a replacement starts
    // private and takes the old file's mode below.
    Descriptor fd(createTemporary(target, old ? 0600 : 0666, temporary));
    if (fd.get() < 0)
        return old && cannotReplace(errno) ? writeInPlace(target, bytes) : errno;

    bool inPlace = old && !takeOver(fd.get(), *old);
    int error = 0;
    if (!inPlace) {
        error = writeAllAt(fd.get(), bytes, 0);
        if (error == 0 && ::fsync(fd.get()) != 0)
            error = errno;
        if (const int closed = fd.close(); error == 0)
            error = closed;
        if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
            if (old && cannotReplace(errno))
                inPlace = true;
            else
                error = errno;
        }
    }
    if (inPlace || error != 0) {
        ::unlink(temporary.c_str());
        // A full disk has no room for a fresh copy, but a file that does not grow
        // takes its new contents in the room it already holds.
        if (!inPlace && old && (error == ENOSPC || error == EDQUOT)
            && bytes.size() <= static_cast<std::uintmax_t>(old->st_size))
            inPlace = true;
        return inPlace ? writeInPlace(target, bytes) : error;
    }
    // The rename itself reaches the disk only with the folder.
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return 0;
}

} // namespace

std::string FileErrorText(int error)
{
    if (error == kNotRegularFile)
        return "Not a regular file";
    return std::generic_category().message(error);
}

bool IsNoFileError(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

int ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxSize)
{
    return readRegularFile(path, maxSize, false, bytes);
}

int ReadRegularFileStart(const std::string& path, std::size_t count, std::string& bytes)
{
    return readRegularFile(path, count, true, bytes);
}

int WriteRegularFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return ENOENT;
    // The file a link names is written; the link stays a link.
    std::string target = path;
    struct stat link { };
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr)
            return errno;
        target = real;
        std::free(real);
    }
    struct stat old { };
    if (::stat(target.c_str(), &old) != 0) {
        if (!IsNoFileError(errno))
            return errno;
        return replace(target, bytes, nullptr);
    }
    if (const int error = typeError(old))
        return error;
    if (const int error = OverwriteError(target))
        return error;
    if (old.st_nlink > 1 || hasAccessControlList(target))
        return writeInPlace(target, bytes);
    return replace(target, bytes, &old);
}

int ReplaceRegularFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return ENOENT;
    // The rename puts the fresh file in the place of the link itself.
    struct stat link { };
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return replace(path, bytes, nullptr);
    return WriteRegularFile(path, bytes);
}

} // namespace scrivala
