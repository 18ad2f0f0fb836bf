#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace scrivala {

// Reading and writing one profile file on disk with the results the editor's
// INI class is built on: reads copy into a caller's buffer and report the count
// of characters copied, cutting values and lists at the buffer's end in the
// classic way; writes create the section and the file as needed and delete a
// key or a whole section. The layout of the file is that of ProfileText.
//
// Every call opens, reads or writes, and closes the file; nothing is cached.
// A file that cannot be read (missing, no regular file, no permission, larger
// than kMaxFileSize) reads as an empty file; a FIFO or device at the path is
// never opened, so it cannot block a call. A write goes through
// WriteRegularFile: atomically through a temporary file in the same folder
// where that keeps the file's owner, group and mode, else in place. A file that
// exists but cannot be read, or that the user may not write, is never written.
class ProfileFile {
public:
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

    explicit ProfileFile(std::string path);

    const std::string& Path() const { return path_; }

    // With a section and a key: the key's value, or `def` when the section or key
    // is absent; a text longer than buffer.size() - 1 is cut there, NUL-terminated,
    // and the count is then buffer.size() - 1.
    // Without a key: the section's key names; without a section: the file's section
    // names. Each name is followed by a NUL and the list by one more NUL; a list
    // that does not fit is cut, ends in two NULs and the count is buffer.size() - 2.
    // Returns the count of characters copied, the final NUL not counted; 0 for an
    // empty buffer, which is left untouched.
    std::size_t GetString(std::optional<std::string_view> section, std::optional<std::string_view> key,
        std::string_view def, std::span<char> buffer) const;

    // The section's key=value lines in the list form of GetString.
    std::size_t GetSection(std::string_view section, std::span<char> buffer) const;

    // The key's value read as a whole number (blanks, an optional sign, decimal
    // digits up to the first other character; no digit gives 0). `def` when the
    // key is absent, its value empty, or the number beyond the 32-bit range.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t def) const;

    // With a key and a value: writes key=value, creating the section and the file
    // when needed. Without a value: deletes the key. Without a key: deletes the whole
    // section. Returns false when the file could not be written or the text cannot
    // be held by the file (see ProfileText::SetValue), and for any write or delete
    // of a file the user may not write; the file is then unchanged.
    bool WriteString(
        std::string_view section, std::optional<std::string_view> key, std::optional<std::string_view> value) const;

    // The buffer rules of GetString, for a text and for a list of names.
    static std::size_t CopyValue(std::string_view text, std::span<char> buffer);
    static std::size_t CopyList(std::span<const std::string> names, std::span<char> buffer);

private:
    std::string path_;
};

} // namespace scrivala
