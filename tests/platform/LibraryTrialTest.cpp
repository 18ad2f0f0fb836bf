#include "platform/LibraryTrial.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

// Trial programs of the test's making, shell scripts that behave as a trial
// would with a library that crashes, hangs or refuses, so that what the runner
// makes of each shows without a damaged library.
class LibraryTrialTest : public ::testing::Test {
protected:
    std::string program(const std::string& body) const
    {
        const std::string path = folder.Write("trial", "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    LibraryTrialResult run(const std::string& body, std::chrono::milliseconds bound = kLibraryTrialBound) const
    {
        return TryLibrary(
            program(body), "/lib/libPlovikProperties.so", "{54E05B25-3274-476D-B0FB-7308D45AA0BD}", bound);
    }

    // Whether the process is gone, reaped or not; it may take a moment after a kill.
    static bool gone(const std::string& pidText)
    {
        const pid_t pid = std::stoi(pidText);
        return test::ProcessGone(pid, test::ProcessStart(pid), 5s);
    }

    test::TempFolder folder;
};

TEST_F(LibraryTrialTest, OnlyAnOkAnswerAndAGoodEndPass)
{
    const struct {
        const char* what;
        const char* body;
        bool passed;
        std::string refusal;
    } trials[] = {
        { "answers ok", "echo ok >&3", true, "" },
        { "crashes", "kill -SEGV $$", false, "crashed while being tried (signal 11)" },
        { "crashes after answering ok", "echo ok >&3; kill -BUS $$", false, "crashed while being tried (signal 7)" },
        { "fails without an answer", "exit 3", false, "failed while being tried (exit status 3)" },
        { "answers ok but fails", "echo ok >&3; exit 1", false, "failed while being tried (exit status 1)" },
        { "says why it refused", "echo 'is no component library: it lacks DllGetClassObject' >&3; exit 1", false,
            "is no component library: it lacks DllGetClassObject" },
        { "ends well without an answer", "exit 0", false, "gave no answer when it was tried" },
        { "answers on the wrong descriptor", "echo ok", false, "gave no answer when it was tried" },
        { "answers with control characters and two lines", "printf 'is\\033 bad\\tly\\nok\\n' >&3; exit 1", false,
            "is badly" },
        { "answers at length", "yes x | tr -d '\\n' | head -c 100000 >&3; exit 1", false,
            std::string(kLibraryTrialAnswerLimit, 'x') },
    };
    for (const auto& trial : trials) {
        const LibraryTrialResult result = run(trial.body);
        EXPECT_EQ(result.passed, trial.passed) << trial.what;
        EXPECT_EQ(result.refusal, trial.refusal) << trial.what;
    }
}

// The library path and class go to the trial as they are, never through a shell.
TEST_F(LibraryTrialTest, ArgumentsArriveAsGiven)
{
    const std::string said = folder.File("said");
    const std::string library = folder.File("lib 'odd' $(touch hacked) \"name\".so");
    const LibraryTrialResult result =
        TryLibrary(program("printf '%s|%s|%s' \"$#\" \"$1\" \"$2\" > '" + said + "'; echo ok >&3"), library, "{X}");
    EXPECT_TRUE(result.passed) << result.refusal;
    EXPECT_EQ(test::TempFolder::Read(said), "2|" + library + "|{X}");
    EXPECT_FALSE(std::filesystem::exists("hacked"));

    TryLibrary(program("printf '%s' \"$#\" > '" + said + "'; echo ok >&3"), library, "");
    EXPECT_EQ(test::TempFolder::Read(said), "1");
}

// The trial has the null device for its standard files and, besides its
// answer, none of the program's descriptors (the display's connection, files).
TEST_F(LibraryTrialTest, TrialGetsNoDescriptorOfTheProgram)
{
    const int inherited = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inherited, 0);
    ASSERT_EQ(::dup2(inherited, 50), 50);
    ::close(inherited);
    const std::string listing = folder.File("descriptors");
    const LibraryTrialResult result = run("(ls -l /proc/$$/fd/) > '" + listing + "'; echo ok >&3");
    ::close(50);
    EXPECT_TRUE(result.passed) << result.refusal;
    const std::string descriptors = test::TempFolder::Read(listing);
    for (const char* fd : { " 0 -> /dev/null", " 1 -> /dev/null", " 2 -> /dev/null", " 3 -> pipe:" })
        EXPECT_NE(descriptors.find(fd), std::string::npos) << fd << " in\n" << descriptors;
    EXPECT_EQ(descriptors.find(" 50 -> "), std::string::npos) << descriptors;
}

// A trial that never ends is killed at its bound, and with it whatever it started.
TEST_F(LibraryTrialTest, TrialThatDoesNotEndIsKilledAtItsBound)
{
    const std::string trialPid = folder.File("trial.pid");
    const std::string childPid = folder.File("child.pid");
    const LibraryTrialResult result =
        run("echo $$ > '" + trialPid + "'; sleep 120 & echo $! > '" + childPid + "'; wait", 300ms);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.refusal, "did not finish being tried within 0.3 seconds");
    ASSERT_FALSE(test::TempFolder::Read(childPid).empty());
    EXPECT_TRUE(gone(test::TempFolder::Read(trialPid)));
    EXPECT_TRUE(gone(test::TempFolder::Read(childPid)));
}

// Something the library started keeps the answer's pipe open after the trial
// ended: the trial counts as ended all the same, and what it left is killed.
TEST_F(LibraryTrialTest, WhatTheTrialLeftRunningDoesNotHoldItUp)
{
    const std::string childPid = folder.File("child.pid");
    const LibraryTrialResult result = run("sleep 120 & echo $! > '" + childPid + "'; echo ok >&3", 20s);
    EXPECT_TRUE(result.passed) << result.refusal;
    ASSERT_FALSE(test::TempFolder::Read(childPid).empty());
    EXPECT_TRUE(gone(test::TempFolder::Read(childPid)));
}

// A broken install: without its trial program no library passes.
TEST_F(LibraryTrialTest, TrialProgramThatCannotRunRefusesTheLibrary)
{
    const std::string missing = folder.File("scrivala-libtrial");
    EXPECT_EQ(TryLibrary(missing, "/lib/libPlovikProperties.so", "").refusal,
        "could not be tried: the program \"" + missing + "\" that tries libraries is missing");

    const std::string notRunnable = folder.Write("not-runnable", "#!/bin/sh\necho ok >&3\n");
    std::filesystem::permissions(notRunnable, std::filesystem::perms::owner_read);
    EXPECT_EQ(TryLibrary(notRunnable, "/lib/libPlovikProperties.so", "").refusal,
        "could not be tried: the program \"" + notRunnable
            + "\" that tries libraries does not start (Permission denied)");

    EXPECT_FALSE(TryLibrary("", "/lib/libPlovikProperties.so", "").passed);
}

// Abandoned before it ends (the program asked ahead and then did not need it),
// a trial is killed rather than left behind.
TEST_F(LibraryTrialTest, TrialAbandonedIsKilled)
{
    const std::string trialPid = folder.File("trial.pid");
    {
        LibraryTrial trial(program("echo $$ > '" + trialPid + "'; exec sleep 120"), "/lib/libPlovikProperties.so", "");
        for (int i = 0; i < 500 && test::TempFolder::Read(trialPid).empty(); ++i)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_FALSE(test::TempFolder::Read(trialPid).empty());
    EXPECT_TRUE(gone(test::TempFolder::Read(trialPid)));
}

} // namespace
} // namespace scrivala
