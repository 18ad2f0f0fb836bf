#pragma once

// A fixture for tests of the editor's windows: the program folder, the current
// folder and the user's runtime folder (where the editor keeps its exchange file
// with the grid) are fresh temporary folders, the end of the program is recorded instead
// of carried out, dialogs are scripted, the built property grid library is
// registered so that the main window finds its grid, and every window and
// global goes when the test ends.

#include "platform/ComponentLoader.h"
#include "platform/EndProgram.h"
#include "platform/ProgramFolder.h"
#include "platform/UserSettingsStore.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

// Readable geometry in test failures.
inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QSize& s, std::ostream* out)
{
    *out << s.width() << " x " << s.height();
}

inline void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

namespace scrivala::test {

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder_ = QDir::currentPath();
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
            previousRuntime_ = previous;
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        QDir::setCurrent(QString::fromStdString(current.Path().string()));
        SetProgramFolder(program.Path().string());
        SetEndProgramHandler([this] { ++endRequests; });
        ShowTipsAtStartup(false);
        RegisterPropertyGrid();
    }

    void TearDown() override
    {
        Forms::DestroyAll();
        ResetEditorState();
        SetEndProgramHandler({});
        SetProgramFolder(std::nullopt);
        QDir::setCurrent(previousFolder_);
        if (previousRuntime_)
            ::setenv("XDG_RUNTIME_DIR", previousRuntime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The grid library lies in the build's program folder, not beside the test;
    // it registers itself in the test's own configuration folder.
    static void RegisterPropertyGrid()
    {
        const char* bin = std::getenv("SCRIVALA_BIN_DIR");
        const std::string library = std::string(bin ? bin : "") + "/libPlovikProperties.so";
        if (bin && std::filesystem::exists(library))
            ComponentLoader::RegisterServer(library);
    }

    static void ShowTipsAtStartup(bool on)
    {
        SaveSetting(kProgramName, "Options", "Show Tips at Startup", on ? "1" : "0");
    }

    TempFolder program;
    TempFolder current;
    // Private to the user, as a runtime folder must be.
    TempFolder runtime;
    ScriptedDialogs dialogs;
    int endRequests = 0;

private:
    QString previousFolder_;
    std::optional<std::string> previousRuntime_;
};

} // namespace scrivala::test
