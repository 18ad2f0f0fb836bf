// The trial program: it tries one component library in a process of its own
// for a program about to load it (LibraryTrial.h), so that a library that would
// crash, or that is no component library at all, does so here.
//
//   scrivala-libtrial LIBRARY [CLSID]
//
// Loads LIBRARY, looks up its four entry points and, given a class identifier,
// makes an object of that class through DllGetClassObject and the class
// factory, asks it for its late-bound interface and releases it again. Answers
// "ok" on descriptor 3 and exits 0, or answers why it refused the library and
// exits 1.

#include "platform/Component.h"
#include "platform/LibraryTrial.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// A library that crashes must end the trial with its own signal, which the
// program that asked reports; the sanitizer would turn it into an exit status.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:detect_leaks=0";
}
#endif

namespace {

using namespace scrivala;

// Ends at once: the library's and Qt's destructors are none of the trial's business.
[[noreturn]] void answer(const std::string& text, int status)
{
    const std::string line = text + "\n";
    [[maybe_unused]] const ssize_t written = ::write(kLibraryTrialAnswerFd, line.data(), line.size());
    ::_exit(status);
}

[[noreturn]] void refuse(const std::string& why)
{
    answer(why, 1);
}

std::string resultText(HResult result)
{
    char text[32];
    std::snprintf(text, sizeof text, "result %08X", static_cast<unsigned>(result));
    return text;
}

// The loader's message without the path in front, which the program names itself.
std::string loaderError(std::string_view library)
{
    const char* error = ::dlerror();
    std::string_view text = error ? error : "no reason given";
    if (text.starts_with(library) && text.substr(library.size()).starts_with(": "))
        text.remove_prefix(library.size() + 2);
    return std::string(text);
}

} // namespace

int main(int argc, char** argv)
{
    // A library that crashes here is the expected end of a trial, not a fault to
    // keep: no core file in the user's current folder or the system's crash store.
    const rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0);

    if (argc < 2 || argc > 3)
        answer("was tried without the library's path", 2);
    const std::string library = argv[1];
    std::optional<Guid> clsid;
    if (argc == 3) {
        clsid = Guid::Parse(argv[2]);
        if (!clsid)
            answer("was tried with a class identifier that is none", 2);
    }

    // The library is loaded into a running application, as in the program, and
    // a control makes its window with the object; the trial shows nothing and
    // needs no display.
    std::optional<QApplication> application;
    if (clsid) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int applicationArgc = 1;
        application.emplace(applicationArgc, argv);
    }

    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        refuse("cannot be loaded (" + loaderError(library) + ")");
    if (const char* missing = MissingEntryPoint(handle))
        refuse(LacksEntryPointText(missing));

    if (clsid) {
        const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
        ClassFactory* factory = nullptr;
        HResult result = getClassObject(&*clsid, &ClassFactory::kIid, reinterpret_cast<void**>(&factory));
        if (Failed(result) || !factory)
            refuse("does not serve the class " + clsid->ToString() + " (" + resultText(result) + ")");
        Dispatch* object = nullptr;
        result = factory->CreateInstance(Dispatch::kIid, reinterpret_cast<void**>(&object));
        factory->Release();
        if (Failed(result) || !object)
            refuse("could not make an object of the class " + clsid->ToString() + " (" + resultText(result) + ")");
        object->Release();
    }
    answer(kLibraryTrialPassed, 0);
}
