#pragma once

// Holds one reference to an interface of a component object.

#include "platform/Component.h"

#include <utility>

namespace scrivala {

template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : mPtr(other.mPtr) { addRef(); }
    ComPtr(ComPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(mPtr, other.mPtr);
        return *this;
    }

    // Takes over a reference the caller already holds (as QueryInterface and CreateInstance hand out).
    static ComPtr Attach(Interface* ptr)
    {
        ComPtr p;
        p.mPtr = ptr;
        return p;
    }

    // Asks the object for another of its interfaces; empty when it has none.
    template <typename Other>
    ComPtr<Other> As() const
    {
        void* other = nullptr;
        if (!mPtr || Failed(mPtr->QueryInterface(Other::kIid, &other)))
            return {};
        return ComPtr<Other>::Attach(static_cast<Other*>(other));
    }

    void reset()
    {
        if (mPtr)
            std::exchange(mPtr, nullptr)->Release();
    }

    // The place for a call that hands out a reference, after releasing the held one.
    void** put()
    {
        reset();
        return reinterpret_cast<void**>(&mPtr);
    }

    Interface* get() const { return mPtr; }
    Interface* operator->() const { return mPtr; }
    Interface& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

private:
    void addRef()
    {
        if (mPtr)
            mPtr->AddRef();
    }

    Interface* mPtr = nullptr;
};

} // namespace scrivala
