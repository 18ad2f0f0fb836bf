#include "platform/ComponentRegistry.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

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
        // Beside the library it starts with, as the installed editor is.
        std::filesystem::copy_file(SCRIVALA_EDITOR_START_HOST, program / "EditorStartHost");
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

    static std::string gridLibrary()
    {
        return std::string(std::getenv("SCRIVALA_BIN_DIR")) + "/libPlovikProperties.so";
    }

    // What the editor printed; `finished` false when it did not end by itself.
    std::string startEditor(bool& finished, int& exitCode) const
    {
        QProcess editor;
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

    std::string gridMessage(const std::string& library, const std::string& fault) const
    {
        return "box: Property Grid: The property grid could not be created: Component can't create object. "
               "The library \"" + library + "\" " + fault
            + ".\r\nObjects can still be placed on the map, but their properties cannot be shown or edited.\n";
    }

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
    bool finished = false;
    int exitCode = -1;
    const std::string output = startEditor(finished, exitCode);
    ASSERT_TRUE(finished) << "the editor crashed or hung:\n" << output;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, gridMessage(library, "is cut short or is no library of this system") + "started\n");
}

TEST_F(DamagedGridLibrary, RegistrationNamingAFifo)
{
    const std::string fifo = folder.File("libPlovikProperties.so");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0) << std::strerror(errno);
    ASSERT_TRUE(ComponentRegistry().Register(PropertiesTypeLib(), fifo));

    bool finished = false;
    int exitCode = -1;
    std::string output = startEditor(finished, exitCode);
    ASSERT_TRUE(finished) << "the editor crashed or hung:\n" << output;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, gridMessage(fifo, "is not a regular file") + "started\n");

    // With a whole library beside it, the editor registers that one instead.
    std::filesystem::copy_file(gridLibrary(), program / "libPlovikProperties.so");
    output = startEditor(finished, exitCode);
    ASSERT_TRUE(finished) << "the editor crashed or hung:\n" << output;
    EXPECT_EQ(output, "started\n");
    EXPECT_EQ(ComponentRegistry().FindClass(kClsidPlovikProperties)->library,
        std::filesystem::canonical(program / "libPlovikProperties.so").string());
}

} // namespace
} // namespace scrivala
