#pragma once

// The standard way for a component to serve late-bound calls from its type
// information: the call is checked against the member's description, each
// argument converted to its parameter's type, the member run, by-reference
// arguments that the member changed copied back to the caller, and every failure turned into a result
// code (with ErrorInfo for an error the member raised). Nothing is thrown.

#include "platform/ComError.h"
#include "platform/TypeInfo.h"
#include "platform/Variant.h"

#include <functional>
#include <span>
#include <string_view>

namespace scrivala {

// Runs one member with its arguments converted (a left-out optional argument is
// Missing) and returns its result; it may throw ComError or OverflowError.
using MemberHandler = std::function<Variant(const MemberInfo& member, std::span<Variant> args)>;

HResult DispInvoke(const InterfaceInfo& info, std::string_view source, DispId id, InvokeKind kind,
                   std::span<Variant> args, Variant* result, ErrorInfo* error, const MemberHandler& handler);

HResult DispGetIdOfName(const InterfaceInfo& info, std::string_view name, DispId* id);

} // namespace scrivala
