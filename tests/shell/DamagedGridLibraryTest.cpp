#include "platform/ComponentRegistry.h"
#include "platform/LibraryTrial.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "tests/support/ChildQProcess.h"
#include "tests/support/DamagedLibraries.h"
#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace scrivala {
namespace {

// The editor started as a program of its own from a program folder of the
// test's making: a damaged grid library must neither crash it nor hang it, and
// the message that the grid is missing names the library to replace.
class DamagedGridLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(current);
        // Beside the library it starts with and the program that tries it, as the
        // installed editor is.
        std::filesystem::copy_file(SCRIVALA_EDITOR_START_HOST, program / "EditorStartHost");
        std::filesystem::copy_file(binFile(kLibraryTrialProgramName), program / kLibraryTrialProgramName);
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            previousConfig = config;
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    }

    void TearDown() override
    {
        if (previousConfig)
            ::setenv("XDG_CONFIG_HOME", previousConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    static std::string binFile(const std::string& name)
    {
        return std::string(std::getenv("SCRIVALA_BIN_DIR")) + "/" + name;
    }
    static std::string gridLibrary() { return binFile("libPlovikProperties.so"); }

    // What the editor printed; `finished` false when it did not end by itself.
    std::string startEditor(bool& finished, int& exitCode) const
    {
        QProcess editor;
        test::EndWithThisProcess(editor);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.File("config")));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder.Path().string()));
        editor.setProcessEnvironment(environment);
        editor.setWorkingDirectory(QString::fromStdString(current.string()));
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QString::fromStdString((program / "EditorStartHost").string()), {});
        finished = editor.waitForFinished(30000) && editor.exitStatus() == QProcess::NormalExit;
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished();
        }
        exitCode = editor.exitCode();
        return editor.readAllStandardOutput().toStdString();
    }

    // Starts the editor, which must end by itself with status 0; `output` gets what
    // it printed.
    void startCleanly(std::string& output) const
    {
        bool finished = false;
        int exitCode = -1;
        output = startEditor(finished, exitCode);
        ASSERT_TRUE(finished) << "the editor crashed or hung:\n" << output;
        EXPECT_EQ(exitCode, 0);
    }

    std::string gridMessage(const std::string& library, const std::string& fault) const
    {
        return "box: Property Grid: The property grid could not be created: Component can't create object. "
               "The library \"" + library + "\" " + fault
            + ".\r\nObjects can still be placed on the map, but their properties cannot be shown or edited.\n";
    }

    // The message of a start whose registered library was refused while the one
    // beside the editor took its place.
    static std::string usedInstead(const std::string& library, const std::string& fault)
    {
        return "box: Property Grid: The library \"" + library + "\" " + fault
            + ".\r\nThe property grid uses the library that came with the editor instead.\n";
    }

    // Each start as the first: no registration left by the one before.
    void forgetRegistrations() const { std::filesystem::remove_all(folder.File("config")); }

    std::optional<std::string> previousConfig;
    test::TempFolder folder;
    std::filesystem::path program = folder.Path() / "program";
    std::filesystem::path current = folder.Path() / "current";
};

// As an interrupted copy leaves it: the headers whole, the code and data cut.
TEST_F(DamagedGridLibrary, LibraryCutShortBesideTheEditor)
{
    const std::string library = (program / "libPlovikProperties.so").string();
    {
        const std::string whole = test::TempFolder::Read(gridLibrary());
        std::ofstream(library, std::ios::binary) << whole.substr(0, 128 * 1024);
    }
    std::string output;
    ASSERT_NO_FATAL_FAILURE(startCleanly(output));
    EXPECT_EQ(output, gridMessage(library, "is cut short or is no library of this system") + "started\n");
}

TEST_F(DamagedGridLibrary, RegistrationNamingAFifo)
{
    const std::string fifo = folder.File("libPlovikProperties.so");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0) << std::strerror(errno);
    ASSERT_TRUE(ComponentRegistry().Register(PropertiesTypeLib(), fifo));

    std::string output;
    ASSERT_NO_FATAL_FAILURE(startCleanly(output));
    EXPECT_EQ(output, gridMessage(fifo, "is not a regular file") + "started\n");

    // With a whole library beside it, the editor registers that one instead, and
    // says so once.
    std::filesystem::copy_file(gridLibrary(), program / "libPlovikProperties.so");
    bool finished = false;
    int exitCode = -1;
    output = startEditor(finished, exitCode);
    ASSERT_TRUE(finished) << "the editor crashed or hung:\n" << output;
    EXPECT_EQ(output, usedInstead(fifo, "is not a regular file") + "started\ngrid works\n");
    output = startEditor(finished, exitCode);
    EXPECT_EQ(output, "started\ngrid works\n");
    EXPECT_EQ(ComponentRegistry().FindClass(kClsidPlovikProperties)->library,
        std::filesystem::canonical(program / "libPlovikProperties.so").string());
}

// Libraries whose headers are whole but whose contents would end the editor
// inside the dynamic loader, or that are no grid library at all: each is tried
// in a process of its own and refused by name, and the editor starts without it.
struct Damage {
    const char* what;
    std::function<std::string(const std::string& whole)> make;
    std::string refusal;
};

std::vector<Damage> damages()
{
    const std::string crashed = "crashed while being tried (signal 11)";
    return {
        { "preallocated and cut short", test::PreallocatedAndCut, crashed },
        { "second half zeroed", test::SecondHalfZeroed, crashed },
        { "dynamic section overwritten", test::DynamicSectionOverwritten, crashed },
        { "system compression library renamed",
            [](const std::string&) { return test::TempFolder::Read(test::LoadedSystemLibrary("libz.so.1")); },
            "is no component library: it lacks DllGetClassObject" },
        { "built for another machine", test::ForAnotherMachine, "is for another machine" },
    };
}

TEST_F(DamagedGridLibrary, DamagedLibraryBesideTheEditorIsRefusedByName)
{
    ASSERT_NE(test::LoadedSystemLibrary("libz.so.1"), "");
    const std::string whole = test::TempFolder::Read(gridLibrary());
    const std::string library = (program / "libPlovikProperties.so").string();
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.what);
        forgetRegistrations();
        std::ofstream(library, std::ios::binary | std::ios::trunc) << damage.make(whole);
        std::string output;
        ASSERT_NO_FATAL_FAILURE(startCleanly(output));
        EXPECT_EQ(output, gridMessage(library, damage.refusal) + "started\n");
        EXPECT_FALSE(ComponentRegistry().ClassOfProgId(kPlovikPropertiesProgId));
    }
}

// A registered library elsewhere that is refused is named while nothing takes
// its place; once a whole library lies beside the editor, that one is registered
// and used, and the refused one is named once.
TEST_F(DamagedGridLibrary, DamagedRegisteredLibraryMakesWayForTheOneBesideTheEditor)
{
    const std::string whole = test::TempFolder::Read(gridLibrary());
    std::filesystem::create_directories(folder.Path() / "elsewhere");
    const std::string registered = folder.File("elsewhere/libPlovikProperties.so");
    const std::string beside = (program / "libPlovikProperties.so").string();
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.what);
        forgetRegistrations();
        std::filesystem::remove(beside);
        std::ofstream(registered, std::ios::binary | std::ios::trunc) << damage.make(whole);
        ASSERT_TRUE(ComponentRegistry().Register(PropertiesTypeLib(), registered));

        std::string output;
        ASSERT_NO_FATAL_FAILURE(startCleanly(output));
        EXPECT_EQ(output, gridMessage(registered, damage.refusal) + "started\n");

        std::filesystem::copy_file(gridLibrary(), beside);
        ASSERT_NO_FATAL_FAILURE(startCleanly(output));
        EXPECT_EQ(output, usedInstead(registered, damage.refusal) + "started\ngrid works\n");
        const auto registration = ComponentRegistry().FindClass(kClsidPlovikProperties);
        ASSERT_TRUE(registration);
        EXPECT_EQ(registration->library, beside);
    }
}

// A broken install: without the program that tries it, no library is loaded,
// however whole, and the message says what is missing.
TEST_F(DamagedGridLibrary, WithoutTheTrialProgramNoLibraryIsLoaded)
{
    std::filesystem::remove(program / kLibraryTrialProgramName);
    const std::string library = (program / "libPlovikProperties.so").string();
    std::filesystem::copy_file(gridLibrary(), library);
    std::string output;
    ASSERT_NO_FATAL_FAILURE(startCleanly(output));
    EXPECT_EQ(output,
        gridMessage(library,
            "could not be tried: the program \"" + (program / kLibraryTrialProgramName).string()
                + "\" that tries libraries is missing")
            + "started\n");
}

// Whole, it is tried and loaded at the first start and registered for the next.
TEST_F(DamagedGridLibrary, WholeLibraryBesideTheEditorWorks)
{
    std::filesystem::copy_file(gridLibrary(), program / "libPlovikProperties.so");
    for (int start = 1; start <= 2; ++start) {
        std::string output;
        ASSERT_NO_FATAL_FAILURE(startCleanly(output));
        EXPECT_EQ(output, "started\ngrid works\n") << start;
    }
}

} // namespace
} // namespace scrivala
