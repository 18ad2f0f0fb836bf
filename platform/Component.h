#pragma once

// The interfaces of the component layer: how a program and a component library
// that it loads at run time talk without linking each other. Objects count their
// references; a program calls a component's members late-bound, by dispatch
// identifier, through Dispatch; a visual component (a control) also offers
// Control, through which its container embeds its window and persists its
// properties. Calls never let an exception cross the library boundary: failures
// travel as result codes with an ErrorInfo.

#include "platform/ComError.h"
#include "platform/Guid.h"
#include "platform/HResult.h"
#include "platform/TypeInfo.h"
#include "platform/Variant.h"

#include <cstdint>
#include <span>
#include <string_view>

#define SCRIVALA_COMPONENT_EXPORT extern "C" __attribute__((visibility("default")))

namespace scrivala {

class DialogProvider;

// Every interface derives from it: identity, interface lookup and lifetime.
class ComObject {
public:
    static constexpr Guid kIid{0x3C8E6893, 0xDB30, 0x4864, {0xB1, 0x74, 0x6C, 0x44, 0x5F, 0xFC, 0x16, 0x36}};

    // On success *object holds the interface with one more reference.
    virtual HResult QueryInterface(const Guid& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    // The last Release destroys the object.
    virtual uint32_t Release() = 0;

protected:
    ~ComObject() = default;
};

// Late-bound calls by member identifier.
class Dispatch : public ComObject {
public:
    static constexpr Guid kIid{0x0A764BEC, 0x8C0A, 0x4293, {0xA1, 0xCD, 0x35, 0xE7, 0x74, 0x76, 0x34, 0xC2}};

    // The description of the interface the calls reach; it lives as long as the library.
    virtual const InterfaceInfo* GetTypeInfo() = 0;
    virtual HResult GetIdOfName(std::string_view name, DispId* id) = 0;
    // `args` in parameter order; a left-out optional argument may be omitted at
    // the end or passed as Variant::Missing(). A property put passes the new
    // value as its one argument. `result` and `error` may be null.
    virtual HResult Invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result, ErrorInfo* error) = 0;

protected:
    ~Dispatch() = default;
};

// Makes the objects of one class; a library hands it out through DllGetClassObject.
class ClassFactory : public ComObject {
public:
    static constexpr Guid kIid{0x8A459083, 0x8C62, 0x4F85, {0x8D, 0x46, 0xC1, 0x64, 0x9B, 0xFD, 0xFB, 0x1E}};

    virtual HResult CreateInstance(const Guid& iid, void** object) = 0;
    // While locked, the library stays loaded even with no object alive.
    virtual HResult LockServer(bool lock) = 0;

protected:
    ~ClassFactory() = default;
};

// Named values that a container keeps for a control between runs.
class PropertyBag {
public:
    // False when the bag holds no value under `name`.
    virtual bool Read(std::string_view name, Variant& value) = 0;
    virtual void Write(std::string_view name, const Variant& value) = 0;

protected:
    ~PropertyBag() = default;
};

// The container's side of an embedded control.
class ControlSite {
public:
    // A persisted property of the control changed: the container saves it next time.
    virtual void OnPropertyChanged(std::string_view name) = 0;
    // The dialogs the control shows on the container's behalf; null for the platform's own.
    virtual DialogProvider* Dialogs() = 0;

protected:
    ~ControlSite() = default;
};

// A control's window and persistence.
class Control : public ComObject {
public:
    static constexpr Guid kIid{0xBB2E7953, 0xC2D4, 0x497B, {0x80, 0xF2, 0x20, 0xD2, 0x4B, 0xCE, 0xA7, 0x7E}};

    // The control's QWidget, without a parent until the container embeds it. The
    // control deletes it on its last Release unless the container's window has
    // already done so.
    virtual void* Window() = 0;
    // The site must outlive the control or be replaced by null first.
    virtual HResult SetSite(ControlSite* site) = 0;
    // The control is new in its container: it takes its property defaults.
    virtual HResult InitNew() = 0;
    virtual HResult Load(PropertyBag& bag) = 0;
    virtual HResult Save(PropertyBag& bag) = 0;

protected:
    ~Control() = default;
};

// The entry points every component library exports.
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();
using DllGetClassObjectFn = HResult (*)(const Guid* clsid, const Guid* iid, void** object);
using DllCanUnloadNowFn = HResult (*)();

} // namespace scrivala
