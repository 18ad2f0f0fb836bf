#pragma once

// Counts what keeps the library loaded: live objects, class factories and
// server locks. DllCanUnloadNow allows unloading at zero.

namespace scrivala {

class ServerLock {
public:
    static void Lock() { ++sCount; }
    static void Unlock() { --sCount; }
    static int Count() { return sCount; }

private:
    // The host calls the library on its one window thread only.
    inline static int sCount = 0;
};

} // namespace scrivala
