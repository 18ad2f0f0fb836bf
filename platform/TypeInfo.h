#pragma once

// The type information a component library describes itself with: its type
// library, interfaces, members with their dispatch identifiers and parameters,
// and its classes. Registration records it; late-bound calls are checked and
// their arguments converted against it.

#include "platform/Guid.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

using DispId = int32_t;

enum class InvokeKind : uint8_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };

struct ParamInfo {
    std::string_view name;
    VarType type = VarType::Empty;
    bool byRef = false;
    bool optional = false;
};

struct MemberInfo {
    std::string_view name;
    DispId id = 0;
    InvokeKind kind = InvokeKind::Method;
    std::vector<ParamInfo> params;
    VarType result = VarType::Empty; // Empty: the member returns nothing
    std::string_view helpString;
};

enum InterfaceFlag : uint32_t {
    kInterfaceDual = 1,
    kInterfaceHidden = 2,
    kInterfaceSource = 4, // an event interface
};

struct InterfaceInfo {
    std::string_view name;
    Guid iid;
    uint32_t flags = 0;
    std::vector<MemberInfo> members; // in interface order

    const MemberInfo* Find(DispId id, InvokeKind kind) const;
    // Member names compare without regard to case, as late binding does.
    const MemberInfo* FindName(std::string_view memberName) const;
};

struct ClassInfo {
    std::string_view name;
    Guid clsid;
    std::string_view progId;
    bool control = false;
    Guid defaultInterface;
    Guid eventInterface;
};

struct TypeLibInfo {
    std::string_view name;
    Guid libid;
    uint16_t majorVersion = 1;
    uint16_t minorVersion = 0;
    std::string_view helpString;
    uint32_t lcid = 0;
    std::vector<InterfaceInfo> interfaces;
    std::vector<ClassInfo> classes;

    // "4.0"
    std::string VersionText() const;
};

} // namespace scrivala
