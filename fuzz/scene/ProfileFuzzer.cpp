// Feeds arbitrary bytes to the profile-file reader, in memory and on disk, and
// checks what every caller relies on: the text comes back byte for byte, a write
// changes only its own key, and the buffer counts follow their rules.

#include "platform/NoCase.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileText.h"
#include "scene/INI.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace scrivala;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string& scratchFile()
{
    static const std::string path = [] {
        std::string name = (std::filesystem::temp_directory_path() / "scrivala-fuzz-profile-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        check(fd >= 0);
        ::close(fd);
        return name;
    }();
    return path;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProfileText text(bytes);
    check(text.Text() == bytes);

    const std::vector<std::string> sections = text.SectionNames();
    const std::string section = sections.empty() ? "Fuzz" : sections.front();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t s = 0; s < sections.size() && s < 8; ++s) {
        const std::vector<std::string> keys = text.KeyNames(sections[s]);
        for (std::size_t k = 0; k < keys.size() && k < 8; ++k) {
            check(text.Value(sections[s], keys[k]).has_value());
            pairs.emplace_back(sections[s], keys[k]);
        }
    }

    ProfileText edited = text;
    check(edited.SetValue(section, "fuzzkey", " new value "));
    check(edited.Value(section, "fuzzkey") == "new value");
    const ProfileText reread(edited.Text());
    for (const auto& [s, k] : pairs) {
        // Keys are found whatever their case: the write took over "FuzzKey" too.
        if (s == section && EqualsNoCase(k, "fuzzkey"))
            continue;
        check(edited.Value(s, k) == text.Value(s, k));
        check(reread.Value(s, k) == text.Value(s, k));
    }
    edited.DeleteSection(section);
    check(!edited.Value(section, "fuzzkey").has_value());

    // On disk: the buffer rules of the first key, through the file functions and INI.
    const std::string& path = scratchFile();
    writeFile(path, bytes);
    if (!pairs.empty()) {
        const auto& [s, k] = pairs.front();
        const std::string value = *text.Value(s, k);
        INI ini;
        ini.FileName(path);
        for (const std::size_t len :
            { std::size_t { 0 }, std::size_t { 1 }, value.size(), value.size() + 1, value.size() + 2 }) {
            std::vector<char> buffer(len, '#');
            const std::size_t n = ProfileFile(path).GetString(s, k, "", buffer);
            check(len == 0 ? n == 0 : n == std::min(value.size(), len - 1));
            if (len > 32767)
                continue;
            const IniResult result = ini.INIGetString(s, k, static_cast<int16_t>(len), "");
            check(result.IsError() == (len == 0 || value.size() >= len - 1));
            check(result.IsError() || result.Text() == value);
        }
        ini.INIGetInt(s, k, 7);
        ini.INIGetBoolean(s, k);
    }
    INI ini;
    ini.FileName(path);
    ini.INIEnumSections(64);
    ini.INIGetSection(section, 64);
    // A write syncs the file to disk, which is slow; a few inputs in a hundred take that road.
    if (size % 61 == 7) {
        check(ini.INIWriteString(section, "fuzzkey", "1") == 1);
        check(ini.INIGetLong(section, "fuzzkey", 0) == 1);
    }
    return 0;
}
