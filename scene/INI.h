#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivala {

// What a text read of INI gives: the text, or the error value (code 1) when the
// value or list filled its buffer and may have been cut. The error value is
// distinct from every text, the empty one included.
class IniResult {
public:
    static constexpr int32_t kErrorCode = 1;

    explicit IniResult(std::string text)
        : text_(std::move(text))
    {
    }
    static IniResult Error() { return IniResult(); }

    bool IsError() const { return error_; }
    // The text read; empty for the error value.
    const std::string& Text() const { return text_; }
    // The text read, or `fallback` for the error value.
    std::string ValueOr(std::string fallback) const { return error_ ? std::move(fallback) : text_; }

    bool operator==(const IniResult&) const = default;

private:
    IniResult()
        : error_(true)
    {
    }

    std::string text_;
    bool error_ = false;
};

// One profile file (sections in square brackets with key=value lines), read and
// written one key per call; it keeps no file open and caches nothing, so two
// instances on one file see each other's writes at once.
//
// BufferLen is the buffer a read offers, the final NUL included: a value of
// BufferLen - 2 characters is the longest that reads back whole, and a list
// (names or lines, each followed by a NUL) must stay below BufferLen - 2
// characters. A BufferLen that cannot hold a value (below 1) or a list (below 2)
// gives the error value. While FileName is empty every read gives its default
// and every write fails.
class INI {
public:
    INI() = default;

    const std::string& FileName() const { return fileName_; }
    void FileName(std::string strVal) { fileName_ = std::move(strVal); }

    // Removes the section with all its keys; nonzero on success.
    int32_t INIDeleteSection(std::string_view SelectionName) const;
    // Removes the key from IniFile (not from FileName); true on success.
    bool INIDeleteKey(std::string_view SectionName, std::string_view KeyName, const std::string& IniFile) const;
    // The section's key names, each followed by a NUL.
    IniResult INIEnumKeys(std::string_view SectionName, int16_t BufferLen) const;
    // The file's section names, each followed by a NUL.
    IniResult INIEnumSections(int16_t BufferLen) const;
    // The section's key=value lines, each followed by a NUL.
    IniResult INIGetSection(std::string_view SectionName, int16_t BufferLen) const;
    // -1 when the value (its first 23 characters) is "-1", "1" or "true" in any case, else 0.
    // StringToWrite is not used.
    int32_t INIGetBoolean(
        std::string_view SectionName, std::string_view KeyName, std::string_view StringToWrite = {}) const;
    // The value as a whole number; Default when the key is absent or its number does not fit 16 bits.
    int16_t INIGetInt(std::string_view SectionName, std::string_view KeyName, int16_t Default) const;
    // The value as a whole number; Default when the key is absent or its number does not fit 32 bits.
    int32_t INIGetLong(std::string_view SectionName, std::string_view KeyName, int32_t Default) const;
    // The value, or Default when the key is absent; the error value when it has
    // BufferLen - 1 characters or more.
    IniResult INIGetString(
        std::string_view SectionName, std::string_view KeyName, int16_t BufferLen, std::string_view Default) const;
    // Writes key=value, creating the section and the file as needed; 1 on success, 0 on failure.
    int16_t INIWriteString(
        std::string_view SectionName, std::string_view KeyName, std::string_view StringToWrite) const;

private:
    std::string fileName_;
};

} // namespace scrivala
