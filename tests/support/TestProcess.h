#pragma once

// The process a test program runs in, and the programs its tests start.
//
// Every test program raises its limit of open files to the hard limit, as the
// feedback server does: tests with thousands of clients need it, and an ordinary
// account starts with a soft limit of 1024.
//
// Whatever a test starts ends with the test program, however that ends (a
// sanitizer halt, a crash, kill -9), in two ways:
//  - each program a test starts itself (a server, an editor peer, a host, a child
//    run as another user) is killed by the system when the process that started
//    it ends (EndWithParent);
//  - the test program runs its tests in a child and stays beside it as its warden
//    (RunTestsUnderWarden): the orphans of everything under it come to the warden,
//    which kills every one of them once the tests end, however deep they were
//    started (a trial started by the code under test, a program a shell put in
//    the background). The tests' temporary files go to a folder of the warden,
//    removed with all in it at the end.
// Should the warden itself be killed, the tests and what they started themselves
// go with it; deeper programs are then left to end by themselves.

#include "tests/support/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace scrivala::test {

// In a child just forked from `parent`, after any change of user (which clears
// it): the system kills the child when its parent ends. A parent that ended
// before this took hold has already handed the child on, so the child ends now.
// Only async-signal-safe calls.
inline void EndWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
}

// Raises the soft limit of open files to the hard limit.
inline void RaiseFileLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The parent of process `pid` and its start time since boot in clock ticks, read
// from /proc/<pid>/stat (fields 4 and 22); false when there is no such process.
// `zombie` tells an ended process not yet reaped.
inline bool ReadProcessStat(pid_t pid, pid_t& parent, unsigned long long& started, bool& zombie)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[1024];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    // The name in parentheses may hold anything, parentheses and blanks too.
    const char* close = std::strrchr(text, ')');
    if (!close)
        return false;
    char state = 0;
    int parentId = 0;
    // State, parent, 17 fields to pass over, start time.
    if (std::sscanf(close + 1, " %c %d %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu",
            &state, &parentId, &started)
        != 3)
        return false;
    parent = parentId;
    zombie = state == 'Z';
    return true;
}

// The start time of process `pid`, to tell it from a later process that gets its
// number; 0 when there is no such process.
inline unsigned long long ProcessStart(pid_t pid)
{
    pid_t parent = 0;
    unsigned long long started = 0;
    bool zombie = false;
    return ReadProcessStat(pid, parent, started, zombie) ? started : 0;
}

// Whether the process that started at `started` is gone, reaped or not, within
// `wait`: it may take a moment after a kill.
inline bool ProcessGone(pid_t pid, unsigned long long started, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        pid_t parent = 0;
        unsigned long long now = 0;
        bool zombie = false;
        if (!ReadProcessStat(pid, parent, now, zombie) || zombie || now != started)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace detail {

    inline pid_t& WardedTests()
    {
        static pid_t pid = -1;
        return pid;
    }

    // The warden passes on what is sent to it to end, and ends after the tests.
    inline void PassOn(int signal)
    {
        ::kill(WardedTests(), signal);
    }

    // Kills every child of this process, orphans handed to it included, until it
    // has none left; gives up after a minute on a process the system cannot end.
    inline void KillChildren()
    {
        const pid_t self = ::getpid();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            int status = 0;
            pid_t reaped = 0;
            while ((reaped = ::waitpid(-1, &status, WNOHANG)) > 0) { }
            if (reaped < 0 && errno == ECHILD)
                return;
            if (std::chrono::steady_clock::now() >= deadline) {
                std::fprintf(stderr, "test warden: children left that do not end\n");
                return;
            }
            if (DIR* proc = ::opendir("/proc")) {
                while (const dirent* entry = ::readdir(proc)) {
                    char* end = nullptr;
                    const long pid = std::strtol(entry->d_name, &end, 10);
                    pid_t parent = 0;
                    unsigned long long started = 0;
                    bool zombie = false;
                    if (pid > 0 && *end == '\0' && ReadProcessStat(static_cast<pid_t>(pid), parent, started, zombie)
                        && parent == self && !zombie)
                        ::kill(static_cast<pid_t>(pid), SIGKILL);
                }
                ::closedir(proc);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

} // namespace detail

// Called first thing in main. Returns in a child that runs the tests; the warden
// it leaves behind waits for that child, kills whatever is left under it, removes
// the tests' temporary folder and ends as the tests ended. Where the system lets
// it not fork, the tests run without a warden.
inline void RunTestsUnderWarden()
{
    RaiseFileLimit();
    std::string session = (std::filesystem::temp_directory_path() / "scrivala-tests-XXXXXX").string();
    if (::mkdtemp(session.data()) == nullptr) {
        std::perror("test warden: mkdtemp");
        return;
    }
    // Passable by everyone, for the tests that run programs as another user in
    // folders of their own in it; only its owner lists or writes it.
    ::chmod(session.c_str(), S_IRWXU | S_IXGRP | S_IXOTH);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t warden = ::getpid();
    const pid_t tests = ::fork();
    if (tests < 0) {
        std::perror("test warden: fork");
        ::rmdir(session.c_str());
        return;
    }
    if (tests == 0) {
        EndWithParent(warden);
        ::setenv("TMPDIR", session.c_str(), 1);
        return;
    }

    detail::WardedTests() = tests;
    struct sigaction passOn {};
    passOn.sa_handler = detail::PassOn;
    sigemptyset(&passOn.sa_mask);
    passOn.sa_flags = SA_RESTART;
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        ::sigaction(signal, &passOn, nullptr);

    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended == tests)
            break;
        if (ended < 0 && errno != EINTR) {
            status = 1 << 8;
            break;
        }
    }
    detail::KillChildren();
    TempFolder::Remove(session);

    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        ::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
        ::_exit(128 + signal);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

} // namespace scrivala::test
