/*
 * Routes every late-bound call through one helper that invokes the dispatch interface and turns a
 * failed result code into a thrown ComError. An empty handle raises error 91 before any call is
 * made. A member that raised its own error (kException) surfaces with the number and text it
 * filled in; any other failure is mapped by ComError::FromResult.
 */
#include "platform/AutomationObject.h"

namespace scrivala {

Variant AutomationObject::invoke(DispId id, InvokeKind kind, std::vector<Variant>& args) const
{
    if (!mDispatch)
        throw ComError(hr::kPointer, 91, "Object variable or With block variable not set");
    Variant result;
    ErrorInfo error;
    const HResult status = mDispatch->Invoke(id, kind, args, &result, &error);
    if (status == hr::kException)
        throw ComError::Raised(error.number, error.description);
    if (Failed(status))
        throw ComError::FromResult(status);
    return result;
}

Variant AutomationObject::Call(DispId id, std::vector<Variant> args) const
{
    return invoke(id, InvokeKind::Method, args);
}

Variant AutomationObject::Get(DispId id) const
{
    std::vector<Variant> none;
    return invoke(id, InvokeKind::PropertyGet, none);
}

void AutomationObject::Put(DispId id, Variant value) const
{
    // A property put passes the new value as its single argument.
    std::vector<Variant> args{std::move(value)};
    invoke(id, InvokeKind::PropertyPut, args);
}

DispId AutomationObject::IdOfName(std::string_view name) const
{
    if (!mDispatch)
        throw ComError(hr::kPointer, 91, "Object variable or With block variable not set");
    DispId id = 0;
    if (const HResult status = mDispatch->GetIdOfName(name, &id); Failed(status))
        throw ComError::FromResult(status);
    return id;
}

} // namespace scrivala
