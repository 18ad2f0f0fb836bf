#pragma once

// A program's handle on a component object that it calls late-bound: members by
// dispatch identifier, with arguments as variants (Variant::Ref for one the
// member may change). A failed call throws ComError with the member's own error
// number and text, as the runtime reports errors of an object to its caller.

#include "platform/ComPtr.h"
#include "platform/Component.h"

#include <string_view>
#include <vector>

namespace scrivala {

class AutomationObject {
public:
    AutomationObject() = default;
    explicit AutomationObject(ComPtr<Dispatch> dispatch) : mDispatch(std::move(dispatch)) {}

    // A method; its result (empty for one that returns nothing).
    Variant Call(DispId id, std::vector<Variant> args = {}) const;
    Variant Get(DispId id) const;
    void Put(DispId id, Variant value) const;
    DispId IdOfName(std::string_view name) const;

    const ComPtr<Dispatch>& Ptr() const { return mDispatch; }
    explicit operator bool() const { return static_cast<bool>(mDispatch); }

private:
    Variant invoke(DispId id, InvokeKind kind, std::vector<Variant>& args) const;

    ComPtr<Dispatch> mDispatch;
};

} // namespace scrivala
