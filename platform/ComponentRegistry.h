#pragma once

// The component registry: a profile file in the user's configuration folder
// ("Scrivala/components.ini" under XDG_CONFIG_HOME, or ~/.config) in which
// component libraries record their classes, ProgIDs, type libraries and
// interfaces, and through which a program finds the library of a ProgID.
//
//   [ProgID/Properties.PlovikProperties]   CLSID={...}
//   [CLSID/{...}]                          Name, ProgID, Library, TypeLib, Version, Control
//   [TypeLib/{...}]                        Name, Version, HelpString, LCID, Library
//   [Interface/{...}]                      Name, TypeLib

#include "platform/Guid.h"
#include "platform/TypeInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace scrivala {

struct ClassRegistration {
    Guid clsid;
    std::string name;
    std::string progId;
    std::string library; // absolute path of the component library
    Guid typeLib;
    std::string version;
    bool control = false;
};

struct TypeLibRegistration {
    Guid libid;
    std::string name;
    std::string version;
    std::string helpString;
    uint32_t lcid = 0;
    std::string library;
};

class ComponentRegistry {
public:
    explicit ComponentRegistry(std::string file = DefaultFile());

    // "$XDG_CONFIG_HOME/Scrivala/components.ini"; ~/.config stands in for an unset
    // or relative XDG_CONFIG_HOME.
    static std::string DefaultFile();
    const std::string& File() const { return mFile; }

    // Records the type library, its interfaces and classes as served by the
    // library at `libraryPath` (absolute). False when the registry could not be written.
    bool Register(const TypeLibInfo& lib, const std::string& libraryPath) const;
    // Records the same in this process's memory only, for a registry file that
    // cannot be written (a read-only home or configuration folder): lookups through
    // any registry on the same file see it, before what the file says, until the
    // program ends. False for a relative library path.
    bool RegisterForSession(const TypeLibInfo& lib, const std::string& libraryPath) const;
    // Removes everything Register and RegisterForSession recorded for the type library.
    bool Unregister(const TypeLibInfo& lib) const;

    // ProgIDs compare without regard to case.
    std::optional<Guid> ClassOfProgId(std::string_view progId) const;
    // Nothing when the class is not registered or its entry is unusable (no
    // absolute library path).
    std::optional<ClassRegistration> FindClass(const Guid& clsid) const;
    std::optional<TypeLibRegistration> FindTypeLib(const Guid& libid) const;
    // The name of a registered interface.
    std::optional<std::string> InterfaceName(const Guid& iid) const;

private:
    std::optional<std::string> read(const std::string& section, std::string_view key) const;

    std::string mFile;
};

} // namespace scrivala
