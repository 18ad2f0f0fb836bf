#pragma once

// Runs a part of a test as an ordinary user, so that file permissions bind even
// when the tests run as root (as they do in CI), where a read-only file or folder
// would otherwise be written all the same.
//
// Run as root, the helpers fork a child that gives up root for good: supplementary
// groups dropped (or set to the ones a test asks for), then the group, then the
// user set to nobody/nogroup (65534), and checked before anything else runs. Run
// as any other user they fork a child that keeps the current user. The parent
// does the checking: the child only reports. InChildWithin forks a child that
// keeps the user and is given up after a time limit, for a call that might hang.
//
// A test process may have threads (Qt starts some), and after a fork only the
// forking thread exists: a child function sticks to plain system calls and our
// plain C++ model code, never Qt or gtest assertions. A part that needs Qt runs a
// program of its own with RunAsUnprivilegedUser instead.
//
// Whatever the child is to reach must be reachable by nobody: a test opens up its
// own temporary folder (chmod), never anything else, and can ask Reaches first.
// A program of the build is run from a copy in that folder (CopyForOtherUsers):
// the build folder may lie where others cannot enter.
//
// Every child ends with the test process (EndWithParent).

#include "tests/support/TestProcess.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace scrivala::test {

inline constexpr uid_t kUnprivilegedUid = 65534; // nobody
inline constexpr gid_t kUnprivilegedGid = 65534; // nogroup

// True when the helpers really change user, that is when this process is root.
inline bool DropsPrivileges()
{
    return ::geteuid() == 0;
}

// How a child of AsUnprivilegedUser runs.
struct ChildOptions {
    // Supplementary groups of nobody besides nogroup; only root can give them,
    // so a test that needs them skips unless DropsPrivileges().
    std::vector<gid_t> groups;
    // Seconds the parent waits for the child's report before it kills the child;
    // 0 waits as long as the child takes.
    int timeLimit = 0;
};

// What came back from a child.
struct ChildOutcome {
    bool ran = false; // the function returned, or the program was started and exited
    std::string value; // what the function returned; the program's standard output and error
    int exitCode = -1; // the program's exit code
    std::string failure; // why the child did not run or did not end normally; empty when `ran`
};

namespace detail {

    // Steps of the drop a child reports when one fails, with the errno.
    enum class DropStep : int { None, SetGroups, SetGid, SetUid, Verify, Exec };

    inline const char* StepText(DropStep step)
    {
        switch (step) {
        case DropStep::SetGroups:
            return "setgroups";
        case DropStep::SetGid:
            return "setgid(65534)";
        case DropStep::SetUid:
            return "setuid(65534)";
        case DropStep::Verify:
            return "the child still holds root's ids after the drop";
        case DropStep::Exec:
            return "execve";
        case DropStep::None:
            break;
        }
        return "";
    }

    // Only async-signal-safe calls: it runs in a child forked from a process that may have threads.
    inline DropStep DropPrivileges(const std::vector<gid_t>& groups = {})
    {
        if (!DropsPrivileges())
            return DropStep::None;
        if (::setgroups(groups.size(), groups.data()) != 0)
            return DropStep::SetGroups;
        if (::setgid(kUnprivilegedGid) != 0)
            return DropStep::SetGid;
        if (::setuid(kUnprivilegedUid) != 0)
            return DropStep::SetUid;
        if (::getuid() != kUnprivilegedUid || ::geteuid() != kUnprivilegedUid || ::getgid() != kUnprivilegedGid
            || ::getegid() != kUnprivilegedGid || ::getgroups(0, nullptr) != static_cast<int>(groups.size())
            || ::setuid(0) == 0)
            return DropStep::Verify;
        return DropStep::None;
    }

    inline void WriteAll(int fd, const void* data, std::size_t size)
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    inline std::string ReadAll(int fd)
    {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return text;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // ReadAll with a time limit in seconds (0: none); false when the writer still
    // held its end open at the limit.
    inline bool ReadAllWithin(int fd, int seconds, std::string& text)
    {
        if (seconds <= 0) {
            text = ReadAll(fd);
            return true;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        char buffer[4096];
        for (;;) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready { fd, POLLIN, 0 };
            const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled == 0)
                return false;
            const ssize_t n = polled < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return true;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // A child's report of a failed step: the step and its errno.
    struct StepReport {
        DropStep step = DropStep::None;
        int error = 0;
    };

    inline std::string Describe(const StepReport& report)
    {
        std::string text = report.step == DropStep::Exec ? std::string("the child could not start the program: execve")
                                                         : std::string("the child could not run as nobody: ")
                + StepText(report.step);
        if (report.error != 0)
            text += std::string(": ") + std::strerror(report.error);
        return text;
    }

    // Waits for the child; the text of an abnormal end, or empty with its exit code.
    inline std::string Reap(pid_t pid, int& exitCode)
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return std::string("waitpid: ") + std::strerror(errno);
        if (WIFSIGNALED(status))
            return "the child died of signal " + std::to_string(WTERMSIG(status));
        exitCode = WEXITSTATUS(status);
        return {};
    }

} // namespace detail

// Runs `fn` in a forked child, as nobody when `drop`, and hands back what it returned.
inline ChildOutcome InForkedChild(const std::function<std::string()>& fn, bool drop, const ChildOptions& options)
{
    ChildOutcome outcome;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.failure = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.failure = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return outcome;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The first byte tells a value ('V') from a failure ('F').
        const detail::DropStep step = drop ? detail::DropPrivileges(options.groups) : detail::DropStep::None;
        const int dropError = errno;
        EndWithParent(parent);
        std::string report;
        if (step != detail::DropStep::None) {
            report = "F" + detail::Describe({step, dropError});
        } else {
            try {
                report = "V" + fn();
            } catch (const std::exception& e) {
                report = std::string("Fthe child's function threw: ") + e.what();
            } catch (...) {
                report = "Fthe child's function threw";
            }
        }
        detail::WriteAll(fds[1], report.data(), report.size());
        // No exit handlers, no leak check, no flushing of the parent's buffers twice.
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    const bool returned = detail::ReadAllWithin(fds[0], options.timeLimit, report);
    ::close(fds[0]);
    if (!returned) {
        ::kill(pid, SIGKILL);
        int killed = -1;
        detail::Reap(pid, killed);
        outcome.failure = "the child did not return within " + std::to_string(options.timeLimit) + " s";
        return outcome;
    }
    int exitCode = -1;
    outcome.failure = detail::Reap(pid, exitCode);
    if (!outcome.failure.empty())
        return outcome;
    if (report.empty()) {
        outcome.failure = "the child ended without a report";
    } else if (report[0] == 'V') {
        outcome.ran = true;
        outcome.value = report.substr(1);
    } else {
        outcome.failure = report.substr(1);
    }
    return outcome;
}

// Runs `fn` in a child process as nobody (or as the current user when not root)
// and hands back what it returned. `fn` reports through its result; the parent
// asserts. A thrown exception comes back as a failure.
inline ChildOutcome AsUnprivilegedUser(const std::function<std::string()>& fn, const ChildOptions& options = {})
{
    return InForkedChild(fn, true, options);
}

// Runs `fn` in a child process as the current user; a child that has not
// returned after `seconds` is killed and comes back as a failure. A guard for a
// call that might hang, not a measure of speed: the limit is far beyond any
// ordinary run.
inline ChildOutcome InChildWithin(int seconds, const std::function<std::string()>& fn)
{
    return InForkedChild(fn, false, ChildOptions { {}, seconds });
}

// Runs `program` with `args` (argv[1] on) and exactly the environment `env`
// ("NAME=value" each) as nobody, or as the current user when not root. `value`
// holds what it wrote to standard output and error, `exitCode` its exit code.
inline ChildOutcome RunAsUnprivilegedUser(
    const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    ChildOutcome outcome;
    // Everything the child needs is made before the fork.
    std::vector<char*> argv { const_cast<char*>(program.c_str()) };
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    int output[2];
    int errors[2]; // closed by a successful exec, so an empty read means the program started
    if (::pipe2(output, O_CLOEXEC) != 0) {
        outcome.failure = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        outcome.failure = std::string("pipe: ") + std::strerror(errno);
        ::close(output[0]);
        ::close(output[1]);
        return outcome;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.failure = std::string("fork: ") + std::strerror(errno);
        for (int fd : { output[0], output[1], errors[0], errors[1] })
            ::close(fd);
        return outcome;
    }
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, STDIN_FILENO);
        detail::StepReport report { detail::DropPrivileges(), errno };
        EndWithParent(parent);
        if (report.step == detail::DropStep::None) {
            ::execve(program.c_str(), argv.data(), envp.data());
            report = { detail::DropStep::Exec, errno };
        }
        detail::WriteAll(errors[1], &report, sizeof report);
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(errors[1]);
    outcome.value = detail::ReadAll(output[0]);
    ::close(output[0]);
    const std::string report = detail::ReadAll(errors[0]);
    ::close(errors[0]);
    const std::string reaped = detail::Reap(pid, outcome.exitCode);
    if (report.size() == sizeof(detail::StepReport)) {
        detail::StepReport step;
        std::memcpy(&step, report.data(), sizeof step);
        outcome.failure = detail::Describe(step);
        if (step.step == detail::DropStep::Exec)
            outcome.failure += " of " + program;
    } else if (!reaped.empty()) {
        outcome.failure = reaped;
    } else {
        outcome.ran = true;
    }
    return outcome;
}

// Copies `files` into `folder`, each under its own name, readable and runnable by
// everyone: a program folder of the test's making, from which the unprivileged
// user runs a program of the build wherever the build lies. Returns the path of
// the first copy.
inline std::string CopyForOtherUsers(const std::filesystem::path& folder, const std::vector<std::string>& files)
{
    namespace fs = std::filesystem;
    for (const std::string& file : files) {
        const fs::path copy = folder / fs::path(file).filename();
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
    }
    return (folder / fs::path(files.front()).filename()).string();
}

// Empty when the unprivileged user can reach `path` with `mode` (access() bits:
// F_OK, R_OK, X_OK...), else a sentence saying it cannot and why, for a test to
// fail with rather than pass for the wrong reason.
inline std::string Reaches(const std::string& path, int mode = F_OK)
{
    const ChildOutcome outcome = AsUnprivilegedUser([&] {
        return ::access(path.c_str(), mode) == 0 ? std::string() : std::string(std::strerror(errno));
    });
    if (!outcome.ran)
        return outcome.failure;
    if (outcome.value.empty())
        return {};
    return "the unprivileged user (uid " + std::to_string(DropsPrivileges() ? kUnprivilegedUid : ::getuid())
        + ") cannot reach " + path + ": " + outcome.value
        + " (every folder on its way must be searchable by others)";
}

} // namespace scrivala::test
