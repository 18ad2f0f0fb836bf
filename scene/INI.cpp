/*
 * Each INI call opens a fresh ProfileFile on fileName_ (on IniFile for key deletion) and turns its
 * boolean, count or number result into the 1/0, -1/0 or IniResult form the callers get. All text
 * reads go through readBuffer, which owns the buffer, detects a read that filled it, and trims the
 * buffer to the count read.
 */
#include "scene/INI.h"

#include "platform/ProfileFile.h"

#include <limits>
#include <string>

namespace scrivala {

namespace {

// A read into a buffer of BufferLen NULs; `read` copies into it and returns the
// count. A count of BufferLen - `cutCount` means the buffer was filled.
template <typename Read> IniResult readBuffer(int16_t BufferLen, int16_t cutCount, Read read)
{
    // A BufferLen below the cut has no room for the closing NUL or NULs, so a full read could not
    // be told from a short one.
    if (BufferLen < cutCount)
        return IniResult::Error();
    std::string buffer(static_cast<std::size_t>(BufferLen), '\0');
    const std::size_t n = read(std::span<char>(buffer));
    // With BufferLen 10, a value read returning 9 or a list read returning 8 counts as a filled
    // buffer and gives the error value.
    if (n == static_cast<std::size_t>(BufferLen - cutCount))
        return IniResult::Error();
    buffer.resize(n);
    return IniResult(std::move(buffer));
}

constexpr int16_t kValueCut = 1;
constexpr int16_t kListCut = 2;

} // namespace

int32_t INI::INIDeleteSection(std::string_view SelectionName) const
{
    // The key is left out, so the write acts on the section as a whole; the boolean result becomes
    // 1 or 0.
    return ProfileFile(fileName_).WriteString(SelectionName, std::nullopt, "") ? 1 : 0;
}

bool INI::INIDeleteKey(std::string_view SectionName, std::string_view KeyName, const std::string& IniFile) const
{
    return ProfileFile(IniFile).WriteString(SectionName, KeyName, std::nullopt);
}

IniResult INI::INIEnumKeys(std::string_view SectionName, int16_t BufferLen) const
{
    return readBuffer(BufferLen, kListCut, [&](std::span<char> buffer) {
        return ProfileFile(fileName_).GetString(SectionName, std::nullopt, "", buffer);
    });
}

IniResult INI::INIEnumSections(int16_t BufferLen) const
{
    return readBuffer(BufferLen, kListCut, [&](std::span<char> buffer) {
        // With neither section nor key given, the read lists the section names.
        return ProfileFile(fileName_).GetString(std::nullopt, std::nullopt, "", buffer);
    });
}

IniResult INI::INIGetSection(std::string_view SectionName, int16_t BufferLen) const
{
    return readBuffer(BufferLen, kListCut,
        [&](std::span<char> buffer) { return ProfileFile(fileName_).GetSection(SectionName, buffer); });
}

int32_t INI::INIGetBoolean(std::string_view SectionName, std::string_view KeyName, std::string_view) const
{
    // 24 bytes hold 23 characters and the NUL; an absent key reads as "0" and so gives 0.
    char buffer[24] = {};
    const std::size_t n = ProfileFile(fileName_).GetString(SectionName, KeyName, "0", buffer);
    std::string value(buffer, n);
    // Only ASCII capitals are folded, so "TRUE" and "True" both give -1, while "yes" or "2" give
    // 0.
    for (char& c : value) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return (value == "-1" || value == "1" || value == "true") ? -1 : 0;
}

int16_t INI::INIGetInt(std::string_view SectionName, std::string_view KeyName, int16_t Default) const
{
    const int32_t value = ProfileFile(fileName_).GetInt(SectionName, KeyName, Default);
    // GetInt reads 32 bits; 40000 fits there but not in 16 bits, and so gives Default.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return Default;
    return static_cast<int16_t>(value);
}

int32_t INI::INIGetLong(std::string_view SectionName, std::string_view KeyName, int32_t Default) const
{
    return ProfileFile(fileName_).GetInt(SectionName, KeyName, Default);
}

IniResult INI::INIGetString(
    std::string_view SectionName, std::string_view KeyName, int16_t BufferLen, std::string_view Default) const
{
    // Values use the one-NUL cut, unlike the three list reads above.
    return readBuffer(BufferLen, kValueCut, [&](std::span<char> buffer) {
        return ProfileFile(fileName_).GetString(SectionName, KeyName, Default, buffer);
    });
}

int16_t INI::INIWriteString(
    std::string_view SectionName, std::string_view KeyName, std::string_view StringToWrite) const
{
    return ProfileFile(fileName_).WriteString(SectionName, KeyName, StringToWrite) ? 1 : 0;
}

} // namespace scrivala
