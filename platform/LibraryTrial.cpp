#include "platform/LibraryTrial.h"

#include "platform/ComponentLoader.h"
#include "platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace scrivala {

namespace {

using Clock = std::chrono::steady_clock;

class SpawnSetup {
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Trials that did not go even when killed (a process stuck in the kernel, on a
// network disk say), reaped when they finally go, so that none stays a zombie
// for the life of the program. The program tries libraries on its one window thread.
std::vector<pid_t>& strays()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reapStrays()
{
    std::erase_if(strays(), [](pid_t pid) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        return reaped == pid || (reaped < 0 && errno == ECHILD);
    });
}

LibraryTrialResult refused(std::string why)
{
    return { false, std::move(why) };
}

std::string seconds(std::chrono::milliseconds bound)
{
    const auto ms = bound.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms % 1000));
        text += fraction;
        while (text.back() == '0')
            text.pop_back();
    }
    return text + (ms == 1000 ? " second" : " seconds");
}

// The first line of what the trial said, without control characters: it ends up
// in a message box.
std::string answerLine(const std::string& said)
{
    std::string line;
    for (char c : said) {
        if (c == '\n')
            break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            line += c;
    }
    return line;
}

enum class TrialEnd {
    // Ended and not yet reaped, which keeps its process group reserved for the
    // kill that follows.
    Ended,
    // Reaped by someone else (a program that ignores SIGCHLD): its status and
    // its process group are gone.
    Vanished,
    TimedOut,
};

// Waits for the trial's end without taking its exit status, and takes in what it answers.
TrialEnd waitForEnd(pid_t pid, int answerFd, std::string& said, Clock::time_point deadline)
{
    bool answerOpen = true;
    for (;;) {
        siginfo_t info {};
        const int waited = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (waited == 0 && info.si_pid == pid)
            return TrialEnd::Ended;
        if (waited < 0 && errno == ECHILD)
            return TrialEnd::Vanished;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return TrialEnd::TimedOut;
        if (!answerOpen) {
            std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(left, std::chrono::milliseconds { 1 }));
            continue;
        }
        // In short slices: something the library started may hold the pipe open
        // after the trial itself has ended.
        pollfd watch { answerFd, POLLIN, 0 };
        const int slice = static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 20));
        if (::poll(&watch, 1, slice) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(answerFd, buffer, sizeof buffer);
        if (got > 0) {
            const std::size_t room = kLibraryTrialAnswerLimit - std::min(said.size(), kLibraryTrialAnswerLimit);
            said.append(buffer, std::min(static_cast<std::size_t>(got), room));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            answerOpen = false;
        }
    }
}

// Whatever is still in the pipe, without waiting for a writer that stays.
void readRest(int answerFd, std::string& said)
{
    char buffer[256];
    while (said.size() < kLibraryTrialAnswerLimit) {
        const ssize_t got = ::read(answerFd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, std::min(static_cast<std::size_t>(got), kLibraryTrialAnswerLimit - said.size()));
    }
}

} // namespace

std::string LibraryTrialProgram()
{
    const std::string folder = ComponentLoader::ProgramFolder();
    return folder.empty() ? std::string() : folder + "/" + kLibraryTrialProgramName;
}

LibraryTrial::LibraryTrial(
    const std::string& program, const std::string& library, const std::string& clsid, std::chrono::milliseconds bound)
    : mBound(bound)
    , mDeadline(Clock::now() + bound)
{
    reapStrays();
    mEnded = true;
    if (program.empty()) {
        mResult = refused("could not be tried: the program that tries libraries was not found");
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        mResult = refused(std::string("could not be tried (") + std::strerror(errno) + ")");
        return;
    }
    mAnswer = ends[0];
    Descriptor answerEnd(ends[1]);
    ::fcntl(mAnswer, F_SETFL, ::fcntl(mAnswer, F_GETFL) | O_NONBLOCK);
    // Moved out of the way of the descriptor it becomes in the trial: a dup2 onto
    // itself would leave it closed on exec.
    if (answerEnd.get() <= kLibraryTrialAnswerFd) {
        const int moved = ::fcntl(answerEnd.get(), F_DUPFD_CLOEXEC, kLibraryTrialAnswerFd + 1);
        if (moved < 0) {
            mResult = refused(std::string("could not be tried (") + std::strerror(errno) + ")");
            return;
        }
        answerEnd.reset(moved);
    }

    SpawnSetup setup;
    ::posix_spawn_file_actions_adddup2(&setup.actions, answerEnd.get(), kLibraryTrialAnswerFd);
    ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, kLibraryTrialAnswerFd + 1);
    // Signals as a fresh process has them, whatever the program blocks or
    // ignores; a group of its own, so that a kill reaches what the library started.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&setup.attributes, &none);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &all);
    ::posix_spawnattr_setpgroup(&setup.attributes, 0);
    ::posix_spawnattr_setflags(
        &setup.attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP));

    std::vector<char*> args { const_cast<char*>(program.c_str()), const_cast<char*>(library.c_str()) };
    if (!clsid.empty())
        args.push_back(const_cast<char*>(clsid.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, args.data(), environ);
    if (spawned == ENOENT) {
        mResult = refused("could not be tried: the program \"" + program + "\" that tries libraries is missing");
        return;
    }
    if (spawned != 0) {
        mResult = refused("could not be tried: the program \"" + program + "\" that tries libraries does not start ("
            + std::strerror(spawned) + ")");
        return;
    }
    mPid = pid;
    mEnded = false;
}

LibraryTrial::~LibraryTrial()
{
    if (!mEnded) {
        mDeadline = Clock::now();
        finish();
    }
    if (mAnswer >= 0)
        ::close(mAnswer);
}

const LibraryTrialResult& LibraryTrial::Result()
{
    if (!mEnded)
        finish();
    return mResult;
}

void LibraryTrial::finish()
{
    mEnded = true;
    const pid_t pid = mPid;
    const TrialEnd end = waitForEnd(pid, mAnswer, mSaid, mDeadline);
    if (end == TrialEnd::TimedOut) {
        // The trial's group, and the trial itself should the library have moved it out.
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        // Killed, it goes at once unless the kernel holds it; it is never waited for without end.
        const auto giveUp = Clock::now() + std::chrono::seconds { 1 };
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds { 1 });
        if (reaped == 0)
            strays().push_back(pid);
        mResult = refused("did not finish being tried within " + seconds(mBound));
        return;
    }
    readRest(mAnswer, mSaid);
    int status = 0;
    bool statusKnown = false;
    if (end == TrialEnd::Ended) {
        // Nothing the library started outlives its trial.
        ::kill(-pid, SIGKILL);
        pid_t reaped = -1;
        do
            reaped = ::waitpid(pid, &status, 0);
        while (reaped < 0 && errno == EINTR);
        statusKnown = reaped == pid;
    }

    // "ok" is the trial's last word: a trial whose status is lost passes on it alone.
    const std::string line = answerLine(mSaid);
    const bool exitedWell = !statusKnown || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (statusKnown && WIFSIGNALED(status))
        mResult = refused("crashed while being tried (signal " + std::to_string(WTERMSIG(status)) + ")");
    else if (line == kLibraryTrialPassed && exitedWell)
        mResult = { true, {} };
    else if (!line.empty() && line != kLibraryTrialPassed)
        mResult = refused(line);
    else if (statusKnown && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        mResult = refused("failed while being tried (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
    else
        mResult = refused("gave no answer when it was tried");
}

LibraryTrialResult TryLibrary(
    const std::string& program, const std::string& library, const std::string& clsid, std::chrono::milliseconds bound)
{
    LibraryTrial trial(program, library, clsid, bound);
    return trial.Result();
}

const char* MissingEntryPoint(void* handle)
{
    // The one a host needs to make anything comes first: it tells a foreign library best.
    for (const char* name : { "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer" })
        if (!::dlsym(handle, name))
            return name;
    return nullptr;
}

std::string LacksEntryPointText(const char* name)
{
    return std::string("is no component library: it lacks ") + name;
}

} // namespace scrivala
