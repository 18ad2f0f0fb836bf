// The four functions the library exports; everything else in it stays hidden.

#include "platform/ComPtr.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "propgrid/PlovikPropertiesFactory.h"
#include "propgrid/ServerLock.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include <dlfcn.h>

using namespace scrivala;

namespace {

// The absolute path this library was loaded from.
std::string libraryPath()
{
    Dl_info info{};
    // dladdr on this function's own address finds the object file that holds it. A failure or a
    // missing file name gives an empty path, which DllRegisterServer treats as failure.
    if (::dladdr(reinterpret_cast<void*>(&libraryPath), &info) == 0 || !info.dli_fname)
        return {};
    char full[PATH_MAX];
    // realpath resolves a relative or symlinked load path, so an absolute one is registered; if it
    // fails, the result is empty as well.
    if (!::realpath(info.dli_fname, full))
        return {};
    return full;
}

} // namespace

SCRIVALA_COMPONENT_EXPORT HResult DllRegisterServer()
{
    try {
        const std::string path = libraryPath();
        if (path.empty() || !ComponentRegistry().Register(PropertiesTypeLib(), path))
            return hr::kSelfRegClass;
        return hr::kOk;
    } catch (...) {
        // No exception leaves the exported function; any exception becomes kSelfRegClass.
        return hr::kSelfRegClass;
    }
}

SCRIVALA_COMPONENT_EXPORT HResult DllUnregisterServer()
{
    try {
        return ComponentRegistry().Unregister(PropertiesTypeLib()) ? hr::kOk : hr::kSelfRegClass;
    } catch (...) {
        return hr::kSelfRegClass;
    }
}

SCRIVALA_COMPONENT_EXPORT HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** object)
{
    if (!clsid || !iid || !object)
        return hr::kPointer;
    *object = nullptr;
    // Only the one class is served; *object stays null for any other.
    if (*clsid != kClsidPlovikProperties)
        return hr::kClassNotAvailable;
    try {
        auto factory = ComPtr<ClassFactory>::Attach(new PlovikPropertiesFactory);
        factory->AddRef();
        // QueryInterface adds the caller's reference, or none when it refuses the iid.
        return factory->QueryInterface(*iid, object);
    } catch (const std::bad_alloc&) {
        return hr::kOutOfMemory;
    }
}

SCRIVALA_COMPONENT_EXPORT HResult DllCanUnloadNow()
{
    // The factory's constructor, the grid object's constructor and LockServer(true) each call
    // ServerLock::Lock, so any count above 0 keeps the library loaded.
    return ServerLock::Count() == 0 ? hr::kOk : hr::kFalse;
}
