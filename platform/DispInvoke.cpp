/*
 * Serves late-bound calls from a component's InterfaceInfo. DispInvoke looks the member up by id
 * and kind, then converts the arguments. It runs the handler, writes back changed by-reference
 * arguments and the converted result, and catches every exception as a result code.
 * DispGetIdOfName maps a member name to its id.
 */
#include "platform/DispInvoke.h"

#include "platform/Numbers.h"

#include <new>
#include <vector>

namespace scrivala {

namespace {

// Fills error only when one was given; kException tells the caller to read it.
HResult raise(ErrorInfo* error, std::string_view source, int32_t number, const std::string& description)
{
    if (error)
        *error = ErrorInfo{number, std::string(source), description};
    return hr::kException;
}

HResult convertArguments(const MemberInfo& member, std::span<Variant> args, std::vector<Variant>& converted)
{
    const auto& params = member.params;
    // Non-optional parameters are required. With two required and one optional, only two or three
    // arguments pass; any other count gives kBadParamCount.
    std::size_t required = 0;
    for (const auto& p : params)
        if (!p.optional)
            ++required;
    if (args.size() < required || args.size() > params.size())
        return hr::kBadParamCount;

    // Slots beyond the arguments given stay Missing, so the handler always gets one value per
    // parameter.
    converted.assign(params.size(), Variant::Missing());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An argument passed explicitly as Missing is accepted only for an optional parameter.
        if (args[i].IsMissing()) {
            if (!params[i].optional)
                return hr::kParamNotOptional;
            continue;
        }
        try {
            // A parameter typed Empty takes the argument's value as it stands; any other type
            // forces a conversion, whose failure becomes the result code.
            converted[i] = params[i].type == VarType::Empty ? Variant(args[i].Value())
                                                            : args[i].ConvertTo(params[i].type);
        } catch (const ComError& e) {
            return e.Result();
        } catch (const OverflowError&) {
            return hr::kOverflow;
        }
    }
    return hr::kOk;
}

// A by-reference argument that the member changed goes back in the type of the
// caller's variable when it converts, else in the parameter's type.
Variant backToCallersType(const Variant& value, VarType callers)
{
    if (callers == VarType::Empty || callers == VarType::Missing || callers == value.Type())
        return value;
    try {
        return value.ConvertTo(callers);
    } catch (const ComError&) {
        return value;
    } catch (const OverflowError&) {
        return value;
    }
}

} // namespace

HResult DispInvoke(const InterfaceInfo& info, std::string_view source, DispId id, InvokeKind kind,
                   std::span<Variant> args, Variant* result, ErrorInfo* error, const MemberHandler& handler)
{
    const MemberInfo* member = info.Find(id, kind);
    if (!member)
        return hr::kMemberNotFound;

    try {
        std::vector<Variant> converted;
        if (const HResult check = convertArguments(*member, args, converted); Failed(check))
            return check;

        // This copy from before the call lets the write-back below tell which arguments the
        // handler changed.
        const std::vector<Variant> passed = converted;
        Variant returned = handler(*member, converted);

        // Written back only when the caller passed by reference, the parameter is by-reference,
        // and the value changed.
        for (std::size_t i = 0; i < args.size(); ++i)
            if (args[i].IsByRef() && member->params[i].byRef && converted[i] != passed[i])
                args[i].Store(backToCallersType(converted[i], args[i].Type()));
        if (result)
            *result = member->result == VarType::Empty ? Variant() : returned.ConvertTo(member->result);
        return hr::kOk;
    } catch (const ComError& e) {
        return raise(error, source, e.Number(), e.what());
    } catch (const OverflowError&) {
        // Overflow becomes error number 6, and any other standard exception number 51 with its
        // message.
        return raise(error, source, 6, "Overflow");
    } catch (const std::bad_alloc&) {
        // Out of memory returns a bare code and builds no ErrorInfo.
        return hr::kOutOfMemory;
    } catch (const std::exception& e) {
        return raise(error, source, 51, e.what());
    } catch (...) {
        return hr::kFail;
    }
}

HResult DispGetIdOfName(const InterfaceInfo& info, std::string_view name, DispId* id)
{
    // A null out-pointer is rejected before any lookup.
    if (!id)
        return hr::kPointer;
    const MemberInfo* member = info.FindName(name);
    if (!member)
        return hr::kUnknownName;
    *id = member->id;
    return hr::kOk;
}

} // namespace scrivala
