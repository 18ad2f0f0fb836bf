#pragma once

// How a program creates objects of component libraries at run time: it names
// the class by its ProgID, the registry gives the class and its library, the
// library is loaded once per process and asked for the class factory, which
// makes the object. A library of the program's own that lies beside the program
// but is not registered (a fresh install, a moved build folder) registers itself
// on first use, and is registered for the session in memory when the registry
// cannot be written. Libraries stay loaded until FreeUnusedLibraries finds that their
// DllCanUnloadNow allows unloading them.
// A library that is not a regular file, that lacks part of what its ELF headers
// declare or is built for another machine, is never handed to the dynamic
// loader; nor is one that has not passed its trial in a process of its own
// (LibraryTrial.h), once per file and process. The error of a creation that
// failed names each library refused and why, so that the user knows which file
// to replace. When the registered library is refused, the program's own library
// beside it takes its place, registration included, and the refusal is kept for
// the program to tell the user.
//
// Everything runs on the program's one window thread.

#include "platform/ComPtr.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

class ComponentLoader {
public:
    // `programFolder`: where the program's own component libraries lie, the library
    // of ProgID "Lib.Class" being "libClass.so".
    explicit ComponentLoader(std::string programFolder = ProgramFolder());

    // The folder of the running program.
    static std::string ProgramFolder();

    // The object's late-bound interface. Throws ComError (429 "Component
    // can't create object" and the result code) when no library serves the ProgID
    // or the library fails to make the object.
    ComPtr<Dispatch> CreateObject(std::string_view progId) const;
    // The libraries refused on the way to the last object made, each as a sentence
    // naming it and why; empty when none was, or after it was taken.
    static std::string TakeRefusals();
    // Starts the trial of the library that CreateObject(progId) would load, so
    // that it runs while the program does other work; CreateObject then takes its
    // result. Does nothing when there is nothing to try.
    void TryAhead(std::string_view progId) const;
    HResult CreateInstance(const Guid& clsid, const Guid& iid, void** object) const;

    // Load the library and run its DllRegisterServer or DllUnregisterServer;
    // the library is unloaded again afterwards when it allows it.
    static HResult RegisterServer(const std::string& libraryPath);
    static HResult UnregisterServer(const std::string& libraryPath);

    // Unloads every loaded library whose DllCanUnloadNow says it has no object and no lock left.
    static void FreeUnusedLibraries();
    static bool IsLoaded(const std::string& libraryPath);

    // The type libraries of the program's own component libraries, which it can
    // register for the session when the registry cannot be written.
    static const std::vector<const TypeLibInfo*>& OwnTypeLibraries();

private:
    std::string besideProgram(std::string_view progId) const;
    bool registerOwn(std::string_view progId, const std::string& libraryPath) const;

    std::string mProgramFolder;
    ComponentRegistry mRegistry;
};

} // namespace scrivala
