/*
 * Looks up members of an interface by identifier and kind or by name, and formats a type library's
 * version.
 */
#include "platform/TypeInfo.h"

#include "platform/NoCase.h"

namespace scrivala {

const MemberInfo* InterfaceInfo::Find(DispId id, InvokeKind kind) const
{
    // A property get and put share an identifier and differ only by kind.
    for (const auto& member : members)
        if (member.id == id && member.kind == kind)
            return &member;
    return nullptr;
}

const MemberInfo* InterfaceInfo::FindName(std::string_view memberName) const
{
    // Kind is ignored: the first member of that name in interface order wins.
    for (const auto& member : members)
        if (EqualsNoCase(member.name, memberName))
            return &member;
    return nullptr;
}

std::string TypeLibInfo::VersionText() const
{
    // No padding: versions 4 and 10 give "4.10".
    return std::to_string(majorVersion) + "." + std::to_string(minorVersion);
}

} // namespace scrivala
