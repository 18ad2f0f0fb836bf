// A test program that is killed: its one test starts what tests start (a feedback
// server, a trial of a component library that never answers, a program run as
// another user) and waits to be killed. Into the folder named by
// SCRIVALA_KILLED_TEST_FOLDER it writes the process id of each, as the files
// "server", "trial" and "unprivileged", its own as "tests", and its temporary
// folder as "temp". CTest does not run it: KilledTestProgramTest does.

#include "platform/LibraryTrial.h"
#include "tests/feedback/ServerProcess.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace scrivala {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A shell command that writes the shell's process id into the file `name` of
// the folder "$1", whole or not at all.
std::string recordShell(const std::string& name)
{
    return "echo $$ > \"$1/" + name + ".new\" && mv \"$1/" + name + ".new\" \"$1/" + name + "\"";
}

TEST(KilledTestProgram, StartsProgramsAndWaitsToBeKilled)
{
    const char* named = std::getenv("SCRIVALA_KILLED_TEST_FOLDER");
    ASSERT_NE(named, nullptr);
    const fs::path folder = named;
    const auto record = [&folder](const std::string& name, const std::string& text) {
        std::ofstream(folder / (name + ".new")) << text;
        fs::rename(folder / (name + ".new"), folder / name);
    };
    record("temp", fs::temp_directory_path().string());
    record("tests", std::to_string(::getpid()));

    ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Log().toStdString();
    record("server", std::to_string(server.Pid()));

    const fs::path trial = folder / "trial.sh";
    std::ofstream(trial) << "#!/bin/sh\nset -- '" << folder.string() << "'\n" << recordShell("trial") << "\nexec sleep 600\n";
    fs::permissions(trial, fs::perms::owner_all);
    const LibraryTrial hanging(trial.string(), "/lib/libPlovikProperties.so", "", 1h);
    for (int i = 0; i < 1000 && !fs::exists(folder / "trial"); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(folder / "trial"));

    // The test never gets past this.
    const test::ChildOutcome outcome = test::RunAsUnprivilegedUser(
        "/bin/sh", { "-c", recordShell("unprivileged") + " && exec sleep 600", "sh", folder.string() }, { "PATH=/usr/bin:/bin" });
    FAIL() << "the program run as another user ended: " << outcome.failure << outcome.value;
}

} // namespace
} // namespace scrivala
