// A test program killed with -9, as a sanitizer halt or a crash ends it, while
// the programs its test started still run: none of them outlives it, and its
// temporary folder goes with it.

#include "tests/support/ChildQProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace scrivala {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A process the killed program started, by its number and start time.
struct Started {
    pid_t pid = 0;
    unsigned long long start = 0;
};

TEST(KilledTestProgram, LeavesNothingItStartedRunning)
{
    const struct {
        const char* what;
        bool warden; // the program ctest started, which runs the tests in a child
        std::vector<std::string> gone;
    } cases[] = {
        { "the process that runs the tests", false, { "server", "trial", "unprivileged" } },
        // What the tests started themselves goes with them; a trial, started
        // deeper by the code under test, is left to end by itself.
        { "the warden of the tests", true, { "tests", "server", "unprivileged" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        fs::permissions(folder.Path(), fs::perms::all);
        QProcess program;
        test::EndWithThisProcess(program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SCRIVALA_KILLED_TEST_FOLDER"), QString::fromStdString(folder.Path().string()));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(SCRIVALA_KILLED_TEST_PROGRAM), {});
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(folder.File("unprivileged")) && std::chrono::steady_clock::now() < deadline
            && program.state() != QProcess::NotRunning)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists(folder.File("unprivileged"))) << program.readAll().toStdString();

        std::map<std::string, Started> started;
        for (const char* name : { "tests", "server", "trial", "unprivileged" }) {
            const pid_t pid = std::stoi(test::TempFolder::Read(folder.File(name)));
            started[name] = { pid, test::ProcessStart(pid) };
            ASSERT_NE(started[name].start, 0u) << name << " is not running";
        }
        const std::string temp = test::TempFolder::Read(folder.File("temp"));
        ASSERT_TRUE(fs::exists(temp));
        // The program's warden made it in this test's temporary folder; nothing
        // else is ever removed below.
        ASSERT_EQ(fs::path(temp).parent_path(), fs::temp_directory_path()) << temp;
        ASSERT_EQ(fs::path(temp).filename().string().rfind("scrivala-tests-", 0), 0u) << temp;

        ASSERT_EQ(::kill(c.warden ? static_cast<pid_t>(program.processId()) : started["tests"].pid, SIGKILL), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        for (const std::string& name : c.gone)
            EXPECT_TRUE(test::ProcessGone(started[name].pid, started[name].start, 10s)) << name << " still runs";
        if (!c.warden) {
            EXPECT_FALSE(fs::exists(temp)) << temp;
        } else {
            // Left behind; this test's own warden would end it at the end.
            if (!test::ProcessGone(started["trial"].pid, started["trial"].start, 0ms))
                ::kill(started["trial"].pid, SIGKILL);
            test::TempFolder::Remove(temp);
        }
    }
}

} // namespace
} // namespace scrivala
