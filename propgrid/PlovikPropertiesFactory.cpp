/*
 * A reference-counted class factory. Each instance holds a ServerLock from construction until
 * Release deletes it at count 0, since its destructor is private. It hands itself out as
 * ClassFactory and creates grid objects on request, provided a QApplication is running.
 */
#include "propgrid/PlovikPropertiesFactory.h"

#include "propgrid/PlovikPropertiesObject.h"
#include "propgrid/ServerLock.h"

#include <QApplication>

#include <new>

namespace scrivala {

PlovikPropertiesFactory::PlovikPropertiesFactory()
{
    ServerLock::Lock();
}

PlovikPropertiesFactory::~PlovikPropertiesFactory()
{
    ServerLock::Unlock();
}

HResult PlovikPropertiesFactory::QueryInterface(const Guid& iid, void** object)
{
    if (!object)
        return hr::kPointer;
    // Both the base iid and the ClassFactory iid give the same ClassFactory pointer.
    if (iid != ComObject::kIid && iid != ClassFactory::kIid) {
        *object = nullptr;
        return hr::kNoInterface;
    }
    *object = static_cast<ClassFactory*>(this);
    AddRef();
    return hr::kOk;
}

uint32_t PlovikPropertiesFactory::AddRef()
{
    return ++mRefs;
}

uint32_t PlovikPropertiesFactory::Release()
{
    const uint32_t left = --mRefs;
    if (left == 0)
        delete this;
    return left;
}

HResult PlovikPropertiesFactory::CreateInstance(const Guid& iid, void** object)
{
    if (!object)
        return hr::kPointer;
    *object = nullptr;
    // The control is a widget: without a running QApplication there is nothing to show it in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return hr::kUnexpected;
    try {
        auto* created = new PlovikPropertiesObject;
        // The temporary reference keeps the new object alive through QueryInterface. Releasing it
        // leaves only the caller's reference, or deletes the object when the iid was refused.
        created->AddRef();
        const HResult result = created->QueryInterface(iid, object);
        created->Release();
        return result;
    } catch (const std::bad_alloc&) {
        return hr::kOutOfMemory;
    } catch (...) {
        return hr::kFail;
    }
}

// Lock and unlock calls must pair, because DllCanUnloadNow waits for the count to reach 0.
HResult PlovikPropertiesFactory::LockServer(bool lock)
{
    if (lock)
        ServerLock::Lock();
    else
        ServerLock::Unlock();
    return hr::kOk;
}

} // namespace scrivala
