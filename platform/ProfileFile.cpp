/*
 * Reads and writes a sectioned key-value profile file through ProfileText, rereading the file on
 * every call so that no parsed copy is kept between calls. Reads treat a missing or unreadable
 * file as empty text. They fill the caller's character buffer either with one null-terminated
 * value or with a list of names, each ended by a null, with one more null after the last.
 * WriteString loads the text, checks that the file may be overwritten, applies one set or delete
 * and writes the whole text back.
 */
#include "platform/ProfileFile.h"

#include "platform/ProfileText.h"
#include "platform/RegularFile.h"
#include "platform/WriteAccess.h"

#include <algorithm>

namespace scrivala {

namespace {

enum class FileState { Missing, Loaded, Unreadable };

struct FileContents {
    FileState state = FileState::Missing;
    std::string text;
};

FileContents load(const std::string& path)
{
    FileContents contents;
    const int error = ReadRegularFile(path, contents.text, ProfileFile::kMaxFileSize);
    // An error that IsNoFileError accepts counts as a missing file; any other error counts as
    // unreadable.
    contents.state = error == 0 ? FileState::Loaded : IsNoFileError(error) ? FileState::Missing : FileState::Unreadable;
    return contents;
}

ProfileText readText(const std::string& path)
{
    const FileContents contents = load(path);
    // Readers see a missing file and an unreadable one alike, as empty text.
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
    // The text is cut to one less than the buffer size: "abcdef" in a 4-char buffer gives "abc"
    // and a null, and the result is 3. An empty buffer gets nothing and the result is 0.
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
    // When the list and a final null fit, "a\0b\0" in a 6-char buffer becomes a, null, b, null,
    // null, null, and the result is 4. With no names, the buffer starts with two nulls and the
    // result is 0.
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
    // A cut list keeps size - 2 chars and ends with two nulls: "alpha\0beta\0" in an 8-char buffer
    // becomes "alpha", then three nulls, and the result is 6.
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
    // A missing section lists section names, a missing key lists the key names of the section, and
    // a missing value gives def.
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
    // Blanks kept inside quotes may stand before the number.
    std::size_t i = value->find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    // Digits are read up to the first non-digit: "12abc" gives 12, while "abc" or a lone sign
    // gives 0.
    bool negative = false;
    if ((*value)[i] == '+' || (*value)[i] == '-')
        negative = (*value)[i++] == '-';
    int64_t number = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
        number = number * 10 + ((*value)[i] - '0');
        // Capping the magnitude at INT32_MAX + 1 keeps the int64_t from overflowing and still
        // admits -2147483648; 2147483648 without a sign returns def.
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
    // Writing after a failed read would replace the unread contents with a text built from
    // nothing, so the write fails instead.
    if (contents.state == FileState::Unreadable)
        return false;
    // Asked before the text is changed, so that a file the user may not write
    // fails every write and delete, even one that would change nothing.
    if (OverwriteError(path_) != 0)
        return false;
    ProfileText text(contents.text);
    // A missing key deletes the whole section; a key with a missing value deletes that key.
    if (!key || !value) {
        const bool changed = key ? text.DeleteKey(section, *key) : text.DeleteSection(section);
        // Deleting what is not there succeeds without touching (or creating) the file.
        if (!changed)
            return true;
    } else if (!text.SetValue(section, *key, *value)) {
        // When SetValue refuses, the file is left unwritten.
        return false;
    }
    return WriteRegularFile(path_, text.Text()) == 0;
}

} // namespace scrivala
