#include "platform/ComponentLoader.h"

#include "platform/LibraryFile.h"
#include "platform/LibraryTrial.h"
#include "platform/NoCase.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include <dlfcn.h>
#include <sys/stat.h>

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

// One file as it was tried: a library copied over, touched or replaced since is tried again.
struct TrialKey {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The class the trial made an object of; empty when it only loaded the library.
    std::string clsid;

    friend auto operator<=>(const TrialKey&, const TrialKey&) = default;
    bool sameFile(const TrialKey& other) const
    {
        return path == other.path && device == other.device && inode == other.inode && size == other.size
            && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

std::optional<TrialKey> trialKey(const std::string& path, const std::string& clsid)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TrialKey { path, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
        static_cast<std::int64_t>(st.st_mtim.tv_nsec), clsid };
}

// Every trial of this process, so that a library is tried once however often
// the program creates its objects.
std::map<TrialKey, LibraryTrialResult>& trials()
{
    static std::map<TrialKey, LibraryTrialResult> done;
    return done;
}

// Trials started ahead of the creation that needs them (TryAhead).
std::map<TrialKey, std::unique_ptr<LibraryTrial>>& startedTrials()
{
    static std::map<TrialKey, std::unique_ptr<LibraryTrial>> started;
    return started;
}

// Why each library that was refused last time it was to be loaded was refused,
// by its canonical path, for the message of the creation that failed.
std::map<std::string, std::string>& refusals()
{
    static std::map<std::string, std::string> refused;
    return refused;
}

// Whether the library at `path` (canonical) passed its trial, run now unless
// this process tried the same file before. `clsid` names the class the trial
// makes an object of; without one, a trial that made an object of any class
// counts, as it loaded the library too.
bool passedTrial(const std::string& path, const std::string& clsid, std::string& refusal)
{
    const auto key = trialKey(path, clsid);
    if (!key) {
        refusal = "cannot be read";
        return false;
    }
    auto& done = trials();
    auto tried = done.find(*key);
    if (tried == done.end() && clsid.empty())
        tried = std::find_if(done.begin(), done.end(),
            [&](const auto& trial) { return trial.second.passed && trial.first.sameFile(*key); });
    if (tried == done.end()) {
        auto& started = startedTrials();
        if (const auto ahead = started.find(*key); ahead != started.end()) {
            tried = done.emplace(*key, ahead->second->Result()).first;
            started.erase(ahead);
        } else {
            tried = done.emplace(*key, TryLibrary(LibraryTrialProgram(), path, clsid)).first;
        }
    }
    if (!tried->second.passed) {
        refusal = tried->second.refusal;
        return false;
    }
    // What the loader would open must be the file that was tried.
    if (const auto now = trialKey(path, clsid); !now || !now->sameFile(*key)) {
        refusal = "changed while it was being tried";
        return false;
    }
    return true;
}

HResult refuse(const std::string& path, std::string why, HResult result)
{
    refusals()[path] = std::move(why);
    return result;
}

// `clsid` is the class that the library is loaded to make objects of, as text;
// empty when it is loaded to register or unregister it.
HResult load(const std::string& path, const std::string& clsid, Library** out)
{
    const std::string key = canonical(path);
    if (key.empty())
        return hr::kLibraryNotFound;
    auto& loaded = libraries();
    if (auto it = loaded.find(key); it != loaded.end()) {
        *out = &it->second;
        return hr::kOk;
    }
    // Checked before anything opens it: a FIFO would block that open for good,
    // and a file cut short would end the trial for a reason nobody could name.
    if (const int error = LibraryFileError(key); error != 0) {
        if (IsNoFileError(error))
            return hr::kLibraryNotFound;
        return refuse(key, LibraryErrorText(error), hr::kErrorInLibrary);
    }
    // A library whose contents are damaged ends the process that loads it, inside
    // the loader: only one that another process loaded and used without harm is loaded here.
    if (std::string refusal; !passedTrial(key, clsid, refusal))
        return refuse(key, std::move(refusal), hr::kErrorInLibrary);
    void* handle = ::dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        return refuse(
            key, std::string("cannot be loaded (") + (error ? error : "no reason given") + ")", hr::kLibraryNotFound);
    }
    if (const char* missing = MissingEntryPoint(handle)) {
        ::dlclose(handle);
        return refuse(key, LacksEntryPointText(missing), hr::kErrorInLibrary);
    }
    Library lib;
    lib.handle = handle;
    lib.registerServer = symbol<DllRegisterServerFn>(handle, "DllRegisterServer");
    lib.unregisterServer = symbol<DllUnregisterServerFn>(handle, "DllUnregisterServer");
    lib.getClassObject = symbol<DllGetClassObjectFn>(handle, "DllGetClassObject");
    lib.canUnloadNow = symbol<DllCanUnloadNowFn>(handle, "DllCanUnloadNow");
    refusals().erase(key);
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

HResult runServerEntry(const std::string& libraryPath, bool registering, const std::string& clsid = {})
{
    Library* lib = nullptr;
    if (const HResult loaded = load(libraryPath, clsid, &lib); Failed(loaded))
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

// The class of the program's own component libraries that serves `progId`, and its library.
std::pair<const ClassInfo*, const TypeLibInfo*> ownClass(std::string_view progId)
{
    for (const TypeLibInfo* lib : ComponentLoader::OwnTypeLibraries())
        for (const ClassInfo& cls : lib->classes)
            if (EqualsNoCase(cls.progId, progId))
                return { &cls, lib };
    return { nullptr, nullptr };
}

// Names each of the libraries that is there but was refused, and why, for the
// message of a failed creation: the user sees which file to replace.
std::string damagedLibraries(const std::vector<std::string>& paths)
{
    std::string text;
    std::set<std::string> named;
    const auto& refused = refusals();
    for (const std::string& path : paths) {
        // The registration and the library beside the program are often one file.
        const std::string full = canonical(path);
        if (path.empty() || full.empty() || !named.insert(full).second)
            continue;
        if (const auto why = refused.find(full); why != refused.end())
            text += ". The library \"" + path + "\" " + why->second;
    }
    return text;
}

// The libraries refused on the way to an object made all the same.
std::string& refusedOnTheWay()
{
    static std::string text;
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
    if (const HResult loaded = load(reg->library, clsid.ToString(), &lib); Failed(loaded))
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
        refusedOnTheWay().clear();
        const ComError error = ComError::FromResult(Failed(result) ? result : hr::kNoInterface);
        throw ComError(error.Result(), error.Number(), error.what() + damagedLibraries(libraries));
    }
    // Each sentence of the list begins with ". ", for the end of an error's text.
    const std::string refused = damagedLibraries(libraries);
    refusedOnTheWay() = refused.size() > 2 ? refused.substr(2) : std::string();
    return object;
}

std::string ComponentLoader::TakeRefusals()
{
    return std::exchange(refusedOnTheWay(), std::string());
}

void ComponentLoader::TryAhead(std::string_view progId) const
{
    std::string library;
    std::string clsid;
    if (const auto registered = mRegistry.ClassOfProgId(progId))
        if (const auto reg = mRegistry.FindClass(*registered)) {
            library = canonical(reg->library);
            clsid = registered->ToString();
        }
    // A registration that leads nowhere, or to a file that would be refused
    // without a trial, makes way for the library beside the program.
    if (library.empty() || libraries().contains(library) || LibraryFileError(library) != 0) {
        library.clear();
        const std::string own = canonical(besideProgram(progId));
        const ClassInfo* cls = ownClass(progId).first;
        if (own.empty() || !cls || libraries().contains(own) || LibraryFileError(own) != 0)
            return;
        library = own;
        clsid = cls->clsid.ToString();
    }
    const auto key = trialKey(library, clsid);
    if (!key || trials().contains(*key) || startedTrials().contains(*key))
        return;
    startedTrials().emplace(*key, std::make_unique<LibraryTrial>(LibraryTrialProgram(), library, clsid));
}

const std::vector<const TypeLibInfo*>& ComponentLoader::OwnTypeLibraries()
{
    static const std::vector<const TypeLibInfo*> own { &PropertiesTypeLib() };
    return own;
}

bool ComponentLoader::registerOwn(std::string_view progId, const std::string& libraryPath) const
{
    // The program knows its own library's classes: the library is tried by making
    // an object of the class asked for, the one trial it needs this session.
    const auto [own, ownLib] = ownClass(progId);
    const HResult registered = runServerEntry(libraryPath, true, own ? own->clsid.ToString() : std::string());
    if (registered != hr::kSelfRegClass)
        return Succeeded(registered);
    // The library could not write the registry (a read-only home or configuration
    // folder): the program registers its own library's classes for this session in
    // memory and the component still works.
    return own && mRegistry.RegisterForSession(*ownLib, canonical(libraryPath));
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
