#include "platform/ComponentLoader.h"

#include "platform/LibraryFile.h"
#include "platform/NoCase.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/RegularFile.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include <dlfcn.h>

namespace scrivala {

namespace {

struct Library {
    void* handle = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Loaded libraries by their canonical path.
std::map<std::string, Library>& libraries()
{
    static std::map<std::string, Library> loaded;
    return loaded;
}

std::string canonical(const std::string& path)
{
    std::error_code ec;
    auto full = std::filesystem::canonical(path, ec);
    return ec ? std::string() : full.string();
}

template <typename Fn>
Fn symbol(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(handle, name));
}

HResult load(const std::string& path, Library** out)
{
    const std::string key = canonical(path);
    if (key.empty())
        return hr::kLibraryNotFound;
    auto& loaded = libraries();
    if (auto it = loaded.find(key); it != loaded.end()) {
        *out = &it->second;
        return hr::kOk;
    }
    // Checked before the loader opens it: a FIFO would block that open for good,
    // and a file cut short would end the program inside the loader.
    if (LibraryFileError(key) != 0)
        return hr::kErrorInLibrary;
    void* handle = ::dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return hr::kLibraryNotFound;
    Library lib;
    lib.handle = handle;
    lib.registerServer = symbol<DllRegisterServerFn>(handle, "DllRegisterServer");
    lib.unregisterServer = symbol<DllUnregisterServerFn>(handle, "DllUnregisterServer");
    lib.getClassObject = symbol<DllGetClassObjectFn>(handle, "DllGetClassObject");
    lib.canUnloadNow = symbol<DllCanUnloadNowFn>(handle, "DllCanUnloadNow");
    if (!lib.registerServer || !lib.unregisterServer || !lib.getClassObject || !lib.canUnloadNow) {
        ::dlclose(handle);
        return hr::kErrorInLibrary;
    }
    *out = &loaded.emplace(key, lib).first->second;
    return hr::kOk;
}

void unloadIfUnused(std::map<std::string, Library>::iterator it)
{
    if (it->second.canUnloadNow() == hr::kOk) {
        ::dlclose(it->second.handle);
        libraries().erase(it);
    }
}

HResult runServerEntry(const std::string& libraryPath, bool registering)
{
    Library* lib = nullptr;
    if (const HResult loaded = load(libraryPath, &lib); Failed(loaded))
        return loaded;
    const HResult result = registering ? lib->registerServer() : lib->unregisterServer();
    unloadIfUnused(libraries().find(canonical(libraryPath)));
    return result;
}

bool isPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Names each of the libraries that is there but cannot be loaded, for the
// message of a failed creation: the user sees which file to replace.
std::string damagedLibraries(const std::vector<std::string>& paths)
{
    std::string text;
    std::set<std::string> named;
    for (const std::string& path : paths) {
        // The registration and the library beside the program are often one file.
        const std::string full = canonical(path);
        if (path.empty() || !named.insert(full.empty() ? path : full).second)
            continue;
        const int error = LibraryFileError(path);
        if (error != 0 && !IsNoFileError(error))
            text += ". The library \"" + path + "\" " + LibraryErrorText(error);
    }
    return text;
}

// A registration that leads to no working library, as opposed to a library that refused.
bool libraryUnusable(HResult result)
{
    return result == hr::kClassNotRegistered || result == hr::kLibraryNotFound || result == hr::kErrorInLibrary;
}

} // namespace

ComponentLoader::ComponentLoader(std::string programFolder)
    : mProgramFolder(std::move(programFolder))
{
}

std::string ComponentLoader::ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string ComponentLoader::besideProgram(std::string_view progId) const
{
    const auto dot = progId.rfind('.');
    const std::string_view className = dot == std::string_view::npos ? progId : progId.substr(dot + 1);
    if (mProgramFolder.empty() || !isPlainName(className))
        return {};
    const std::string path = mProgramFolder + "/lib" + std::string(className) + ".so";
    // Whatever lies there is tried, and refused before loading when it is no
    // complete library, so that the message can name it.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ? path : std::string();
}

HResult ComponentLoader::CreateInstance(const Guid& clsid, const Guid& iid, void** object) const
{
    if (!object)
        return hr::kPointer;
    *object = nullptr;
    const auto reg = mRegistry.FindClass(clsid);
    if (!reg)
        return hr::kClassNotRegistered;
    Library* lib = nullptr;
    if (const HResult loaded = load(reg->library, &lib); Failed(loaded))
        return loaded;

    ComPtr<ClassFactory> factory;
    if (const HResult got = lib->getClassObject(&clsid, &ClassFactory::kIid, factory.put()); Failed(got))
        return got;
    if (!factory)
        return hr::kErrorInLibrary;
    return factory->CreateInstance(iid, object);
}

ComPtr<Dispatch> ComponentLoader::CreateObject(std::string_view progId) const
{
    ComPtr<Dispatch> object;
    HResult result = hr::kInvalidClassString;
    std::vector<std::string> libraries;
    if (const auto clsid = mRegistry.ClassOfProgId(progId)) {
        if (const auto reg = mRegistry.FindClass(*clsid))
            libraries.push_back(reg->library);
        result = CreateInstance(*clsid, Dispatch::kIid, object.put());
    }

    if (result == hr::kInvalidClassString || libraryUnusable(result)) {
        const std::string own = besideProgram(progId);
        libraries.push_back(own);
        if (!own.empty() && registerOwn(progId, own))
            if (const auto clsid = mRegistry.ClassOfProgId(progId))
                result = CreateInstance(*clsid, Dispatch::kIid, object.put());
    }
    if (Failed(result) || !object) {
        const ComError error = ComError::FromResult(Failed(result) ? result : hr::kNoInterface);
        throw ComError(error.Result(), error.Number(), error.what() + damagedLibraries(libraries));
    }
    return object;
}

const std::vector<const TypeLibInfo*>& ComponentLoader::OwnTypeLibraries()
{
    static const std::vector<const TypeLibInfo*> own { &PropertiesTypeLib() };
    return own;
}

bool ComponentLoader::registerOwn(std::string_view progId, const std::string& libraryPath) const
{
    const HResult registered = RegisterServer(libraryPath);
    if (registered != hr::kSelfRegClass)
        return Succeeded(registered);
    // The library could not write the registry (a read-only home or configuration
    // folder): the program knows its own library's classes, so it registers them
    // for this session in memory and the component still works.
    const std::string path = canonical(libraryPath);
    for (const TypeLibInfo* lib : OwnTypeLibraries())
        for (const ClassInfo& cls : lib->classes)
            if (EqualsNoCase(cls.progId, progId))
                return mRegistry.RegisterForSession(*lib, path);
    return false;
}

HResult ComponentLoader::RegisterServer(const std::string& libraryPath)
{
    return runServerEntry(libraryPath, true);
}

HResult ComponentLoader::UnregisterServer(const std::string& libraryPath)
{
    return runServerEntry(libraryPath, false);
}

void ComponentLoader::FreeUnusedLibraries()
{
    auto& loaded = libraries();
    for (auto it = loaded.begin(); it != loaded.end();)
        unloadIfUnused(it++);
}

bool ComponentLoader::IsLoaded(const std::string& libraryPath)
{
    const std::string key = canonical(libraryPath);
    return !key.empty() && libraries().contains(key);
}

} // namespace scrivala
