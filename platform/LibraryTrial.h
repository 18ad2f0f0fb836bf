#pragma once

// A component library tried in a short-lived process of its own before the
// program loads it.
//
// The dynamic loader trusts what a library's headers say: a copy whose contents
// were damaged (preallocated and cut short, zeros over its code, bytes over its
// dynamic section) ends the process inside the loader, and a foreign library
// runs its constructors in whatever process loads it. Nothing inside the process
// can guard against that, so the trial program, which lies beside the program,
// loads the library, looks up the four entry points and makes an object of the
// class through them. Only a library whose trial ended well is loaded for real;
// a trial that crashes, fails or does not end in time tells why the library is
// refused.
//
// The trial program is started without a shell, with the null device for its
// standard files, no other descriptor of the program, and a time bound after
// which it is killed with whatever it started; it answers on descriptor 3 with
// one line, "ok" or why it refused the library, and exits 0 only after "ok".

#include <chrono>
#include <cstddef>
#include <string>

namespace scrivala {

// The file name of the trial program, beside the programs.
inline constexpr char kLibraryTrialProgramName[] = "scrivala-libtrial";

// The descriptor on which the trial program answers.
inline constexpr int kLibraryTrialAnswerFd = 3;

// The trial's answer when the library did all that was asked of it.
inline constexpr char kLibraryTrialPassed[] = "ok";

// The longest answer taken from a trial; anything beyond is dropped.
inline constexpr std::size_t kLibraryTrialAnswerLimit = 300;

// How long a trial may take before it is killed. A whole library answers in a
// few hundredths of a second; the bound leaves room for a machine under load.
inline constexpr std::chrono::milliseconds kLibraryTrialBound { 5000 };

struct LibraryTrialResult {
    bool passed = false;
    // Why the library was refused, as the end of a sentence about it:
    // "crashed while being tried (signal 11)"; empty when it passed.
    std::string refusal;
};

// The trial program beside the running program.
std::string LibraryTrialProgram();

// One trial, started when it is made and running while the program does other
// work, so that the program's start-up need not wait for all of it.
class LibraryTrial {
public:
    // Starts `program` on the library at `library`; with a class identifier in
    // braces as `clsid`, the trial also makes an object of that class and asks it
    // for its late-bound interface, else it only loads the library and looks up
    // its entry points.
    LibraryTrial(const std::string& program, const std::string& library, const std::string& clsid,
        std::chrono::milliseconds bound = kLibraryTrialBound);
    // A trial still running is killed.
    ~LibraryTrial();
    LibraryTrial(const LibraryTrial&) = delete;
    LibraryTrial& operator=(const LibraryTrial&) = delete;

    // How the trial went, once it has ended or the bound since its start has
    // passed, when it is killed; returns within the bound and a little more,
    // whatever the trial does.
    const LibraryTrialResult& Result();

private:
    void finish();

    std::chrono::milliseconds mBound;
    std::chrono::steady_clock::time_point mDeadline;
    int mPid = -1;
    int mAnswer = -1;
    std::string mSaid;
    LibraryTrialResult mResult;
    bool mEnded = false;
};

// A trial from start to end.
LibraryTrialResult TryLibrary(const std::string& program, const std::string& library, const std::string& clsid,
    std::chrono::milliseconds bound = kLibraryTrialBound);

// The entry point of the four that the library at dlopen handle `handle` lacks
// first, or null when it has them all.
const char* MissingEntryPoint(void* handle);

// The refusal of a library that lacks the entry point `name`.
std::string LacksEntryPointText(const char* name);

} // namespace scrivala
