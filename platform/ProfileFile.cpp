#include "platform/ProfileFile.h"

#include "platform/ProfileText.h"
#include "platform/WriteAccess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scrivala {

namespace {

enum class FileState { Missing, Loaded, Unreadable };

struct FileContents {
    FileState state = FileState::Missing;
    std::string text;
    mode_t mode = 0;
};

// Closes a descriptor on every way out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool closeChecked()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

FileContents load(const std::string& path)
{
    FileContents contents;
    if (path.empty())
        return contents;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            contents.state = FileState::Unreadable;
        return contents;
    }
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || static_cast<std::uintmax_t>(st.st_size) > ProfileFile::kMaxFileSize) {
        contents.state = FileState::Unreadable;
        return contents;
    }
    contents.mode = st.st_mode & 07777;
    // Sized from the file, with room to notice a file that grew meanwhile.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > ProfileFile::kMaxFileSize) {
                contents.state = FileState::Unreadable;
                return contents;
            }
            text.resize(std::min(text.size() * 2, ProfileFile::kMaxFileSize + 1));
        }
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            contents.state = FileState::Unreadable;
            return contents;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    contents.state = FileState::Loaded;
    contents.text = std::move(text);
    return contents;
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Writes the text to a fresh file beside the target and renames it over the
// target, so a reader sees either the old or the new file, never a part of one.
bool replace(const std::string& path, const std::string& text, const FileContents& old)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec)
            return false;
    }
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    static std::atomic<unsigned> counter { 0 };
    std::string tempPath;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        tempPath = (folder
            / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(counter++)
                + ".tmp"))
                       .string();
        rawFd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (rawFd < 0 && errno != EEXIST)
            return false;
    }
    if (rawFd < 0)
        return false;

    Descriptor fd(rawFd);
    const bool written = (old.state != FileState::Loaded || ::fchmod(fd.get(), old.mode) == 0)
        && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0 && fd.closeChecked()
        && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the folder.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

ProfileText readText(const std::string& path)
{
    const FileContents contents = load(path);
    return contents.state == FileState::Loaded ? ProfileText(contents.text) : ProfileText();
}

} // namespace

ProfileFile::ProfileFile(std::string path)
    : path_(std::move(path))
{
}

std::size_t ProfileFile::CopyValue(std::string_view text, std::span<char> buffer)
{
    if (buffer.empty())
        return 0;
    const std::size_t n = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), n, buffer.begin());
    buffer[n] = '\0';
    return n;
}

std::size_t ProfileFile::CopyList(std::span<const std::string> names, std::span<char> buffer)
{
    if (buffer.empty())
        return 0;
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
        if (list.size() >= buffer.size())
            break; // the rest is cut anyway
    }
    if (list.size() + 1 <= buffer.size()) {
        std::copy(list.begin(), list.end(), buffer.begin());
        buffer[list.size()] = '\0';
        if (list.size() + 1 < buffer.size())
            buffer[list.size() + 1] = '\0';
        return list.size();
    }
    if (buffer.size() < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t n = buffer.size() - 2;
    std::copy_n(list.begin(), n, buffer.begin());
    buffer[n] = '\0';
    buffer[n + 1] = '\0';
    return n;
}

std::size_t ProfileFile::GetString(std::optional<std::string_view> section, std::optional<std::string_view> key,
    std::string_view def, std::span<char> buffer) const
{
    const ProfileText text = readText(path_);
    if (!section)
        return CopyList(text.SectionNames(), buffer);
    if (!key)
        return CopyList(text.KeyNames(*section), buffer);
    const std::optional<std::string> value = text.Value(*section, *key);
    return CopyValue(value ? std::string_view(*value) : def, buffer);
}

std::size_t ProfileFile::GetSection(std::string_view section, std::span<char> buffer) const
{
    return CopyList(readText(path_).Entries(section), buffer);
}

int32_t ProfileFile::GetInt(std::string_view section, std::string_view key, int32_t def) const
{
    const std::optional<std::string> value = readText(path_).Value(section, key);
    if (!value || value->empty())
        return def;
    std::size_t i = 0;
    bool negative = false;
    if ((*value)[i] == '+' || (*value)[i] == '-')
        negative = (*value)[i++] == '-';
    int64_t number = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
        number = number * 10 + ((*value)[i] - '0');
        if (number > int64_t { INT32_MAX } + 1)
            return def;
    }
    if (negative)
        number = -number;
    if (number > INT32_MAX)
        return def;
    return static_cast<int32_t>(number);
}

bool ProfileFile::WriteString(
    std::string_view section, std::optional<std::string_view> key, std::optional<std::string_view> value) const
{
    if (path_.empty())
        return false;
    const FileContents contents = load(path_);
    if (contents.state == FileState::Unreadable)
        return false;
    // The rename below needs only the folder's permission; a file the user may
    // not write must fail every write and delete and stay as it is.
    if (OverwriteError(path_) != 0)
        return false;
    ProfileText text(contents.text);
    if (!key || !value) {
        const bool changed = key ? text.DeleteKey(section, *key) : text.DeleteSection(section);
        // Deleting what is not there succeeds without touching (or creating) the file.
        if (!changed)
            return true;
    } else if (!text.SetValue(section, *key, *value)) {
        return false;
    }
    return replace(path_, text.Text(), contents);
}

} // namespace scrivala
