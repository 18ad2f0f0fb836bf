/*
 * Stores and looks up component registrations as sections of a profile file, one each for a class,
 * a ProgID, a type library and an interface, named by a prefix and the GUID text or ProgID.
 * writeRegistration produces the entries of a type library in one fixed order and hands them
 * either to the file (Register) or to an in-memory profile kept per registry file
 * (RegisterForSession), so both hold the same layout. Every lookup goes through read, which asks
 * the session entries for this file before the file itself, so a session entry hides a file entry
 * under the same section and key. Unregister removes sections from both places.
 */
#include "platform/ComponentRegistry.h"

#include "platform/ProfileFile.h"
#include "platform/ProfileText.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <vector>

namespace scrivala {

namespace {

std::string classSection(const Guid& clsid)
{
    return "CLSID/" + clsid.ToString();
}

std::string progIdSection(std::string_view progId)
{
    return "ProgID/" + std::string(progId);
}

std::string typeLibSection(const Guid& libid)
{
    return "TypeLib/" + libid.ToString();
}

std::string interfaceSection(const Guid& iid)
{
    return "Interface/" + iid.ToString();
}

// Only a leading slash counts as absolute; registration refuses any other path, and FindClass
// treats a class whose library path fails this test as unregistered.
bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

} // namespace

ComponentRegistry::ComponentRegistry(std::string file)
    : mFile(std::move(file))
{
}

std::string ComponentRegistry::DefaultFile()
{
    std::string base;
    // An unset or relative XDG_CONFIG_HOME falls back to HOME plus "/.config", and with neither
    // absolute the temporary folder holds the registry; for example, with XDG_CONFIG_HOME unset
    // and HOME "/home/a", the file is "/home/a/.config/Scrivala/components.ini".
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        base = std::filesystem::temp_directory_path().string();
    return base + "/Scrivala/components.ini";
}

namespace {

using Writer = std::function<bool(const std::string& section, std::string_view key, std::string_view value)>;

// The entries of one registration, in the order they are written.
bool writeRegistration(const TypeLibInfo& lib, const std::string& libraryPath, const Writer& writeEntry)
{
    const std::string version = lib.VersionText();
    bool ok = true;
    const auto write = [&](const std::string& section, std::string_view key, std::string_view value) {
        // The write runs before "&& ok" is evaluated, so every entry is still attempted after one
        // fails, and the result is false if any of them failed.
        ok = writeEntry(section, key, value) && ok;
    };

    const std::string libSection = typeLibSection(lib.libid);
    write(libSection, "Name", lib.name);
    write(libSection, "Version", version);
    write(libSection, "HelpString", lib.helpString);
    write(libSection, "LCID", std::to_string(lib.lcid));
    write(libSection, "Library", libraryPath);

    for (const auto& itf : lib.interfaces) {
        write(interfaceSection(itf.iid), "Name", itf.name);
        write(interfaceSection(itf.iid), "TypeLib", lib.libid.ToString());
    }

    for (const auto& cls : lib.classes) {
        const std::string section = classSection(cls.clsid);
        write(section, "Name", cls.name);
        write(section, "ProgID", cls.progId);
        write(section, "Library", libraryPath);
        write(section, "TypeLib", lib.libid.ToString());
        write(section, "Version", version);
        write(section, "Control", cls.control ? "1" : "0");
        // The ProgID entry is written after its class section, and it maps the ProgID to the class
        // just described.
        write(progIdSection(cls.progId), "CLSID", cls.clsid.ToString());
    }
    return ok;
}

// Registrations held for the session, by the registry file they stand in for.
// Only the program's one window thread registers and looks up components.
std::map<std::string, ProfileText>& sessionRegistrations()
{
    static std::map<std::string, ProfileText> registrations;
    return registrations;
}

} // namespace

bool ComponentRegistry::Register(const TypeLibInfo& lib, const std::string& libraryPath) const
{
    if (!isAbsolute(libraryPath))
        return false;
    std::error_code ec;
    // A folder that cannot be created is not reported here; the writes that follow then fail, and
    // Register returns false.
    std::filesystem::create_directories(std::filesystem::path(mFile).parent_path(), ec);

    const ProfileFile file(mFile);
    return writeRegistration(lib, libraryPath, [&](const std::string& section, std::string_view key,
                                                   std::string_view value) { return file.WriteString(section, key, value); });
}

bool ComponentRegistry::RegisterForSession(const TypeLibInfo& lib, const std::string& libraryPath) const
{
    if (!isAbsolute(libraryPath))
        return false;
    // The subscript operator creates an empty session store for this file on first use, which
    // every registry on the same file then shares.
    ProfileText& session = sessionRegistrations()[mFile];
    return writeRegistration(lib, libraryPath, [&](const std::string& section, std::string_view key,
                                                   std::string_view value) { return session.SetValue(section, key, value); });
}

bool ComponentRegistry::Unregister(const TypeLibInfo& lib) const
{
    const ProfileFile file(mFile);
    auto& sessions = sessionRegistrations();
    const auto session = sessions.find(mFile);
    bool ok = true;
    const auto remove = [&](const std::string& section) {
        if (session != sessions.end())
            session->second.DeleteSection(section);
        // The file is written to even when the session held the section, and any failed file write
        // makes Unregister return false.
        ok = file.WriteString(section, std::nullopt, std::nullopt) && ok;
    };
    for (const auto& cls : lib.classes) {
        // Another library may have taken the ProgID over since; leave its entry.
        if (ClassOfProgId(cls.progId) == cls.clsid)
            remove(progIdSection(cls.progId));
        remove(classSection(cls.clsid));
    }
    for (const auto& itf : lib.interfaces)
        remove(interfaceSection(itf.iid));
    remove(typeLibSection(lib.libid));
    return ok;
}

std::optional<std::string> ComponentRegistry::read(const std::string& section, std::string_view key) const
{
    auto& sessions = sessionRegistrations();
    if (const auto session = sessions.find(mFile); session != sessions.end())
        if (auto value = session->second.Value(section, key))
            return value;
    // Room for the longest path the system allows; a cut value counts as unusable.
    // The default is a text no registration writes, so an absent key tells from an empty one.
    std::vector<char> buffer(8192);
    // A value that fills the buffer may have been cut: with 8192 bytes, n = 8191 gives 8192 >=
    // 8192, so the value is treated as absent.
    const std::size_t n = ProfileFile(mFile).GetString(section, key, "\x01", buffer);
    if (n + 1 >= buffer.size())
        return std::nullopt;
    std::string value(buffer.data(), n);
    if (value == "\x01")
        return std::nullopt;
    return value;
}

std::optional<Guid> ComponentRegistry::ClassOfProgId(std::string_view progId) const
{
    if (const auto text = read(progIdSection(progId), "CLSID"))
        return Guid::Parse(*text);
    return std::nullopt;
}

std::optional<ClassRegistration> ComponentRegistry::FindClass(const Guid& clsid) const
{
    const std::string section = classSection(clsid);
    ClassRegistration reg;
    reg.clsid = clsid;
    const auto library = read(section, "Library");
    // The library path is checked before any other key is read, and a class without an absolute
    // library path yields nothing at all.
    if (!library || !isAbsolute(*library))
        return std::nullopt;
    reg.library = *library;
    reg.name = read(section, "Name").value_or("");
    reg.progId = read(section, "ProgID").value_or("");
    // A TypeLib entry that is missing or cannot be parsed leaves a default Guid.
    reg.typeLib = Guid::Parse(read(section, "TypeLib").value_or("")).value_or(Guid{});
    reg.version = read(section, "Version").value_or("");
    // Only the exact text "1" marks a class as a control; a missing entry or any other text counts
    // as not a control.
    reg.control = read(section, "Control").value_or("0") == "1";
    return reg;
}

std::optional<TypeLibRegistration> ComponentRegistry::FindTypeLib(const Guid& libid) const
{
    const std::string section = typeLibSection(libid);
    const auto library = read(section, "Library");
    // Unlike FindClass, any library text is accepted here, including a relative path.
    if (!library)
        return std::nullopt;
    TypeLibRegistration reg;
    reg.libid = libid;
    reg.library = *library;
    reg.name = read(section, "Name").value_or("");
    reg.version = read(section, "Version").value_or("");
    reg.helpString = read(section, "HelpString").value_or("");
    // strtoul reads the text in base 10, so an entry that is not a number gives an LCID of 0.
    reg.lcid = static_cast<uint32_t>(std::strtoul(read(section, "LCID").value_or("0").c_str(), nullptr, 10));
    return reg;
}

std::optional<std::string> ComponentRegistry::InterfaceName(const Guid& iid) const
{
    return read(interfaceSection(iid), "Name");
}

} // namespace scrivala
