/*
 * Runs the editor's library trial program, found in the test binaries' folder, through TryLibrary
 * on six libraries. For each one it compares whether the library passed and the exact refusal
 * text. The cases are the built grid library with and without a class to make, a class that
 * library does not serve, a real shared library without the component entry point, a cut copy that
 * crashes the trial, and a file that is no library at all.
 */
#include "platform/LibraryTrial.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "tests/propgrid/GridHost.h"
#include "tests/support/DamagedLibraries.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivala {
namespace {

// The trial program as the editor runs it, on the built grid library and on
// libraries that are damaged or no component library at all.
TEST(LibraryTrialProgram, TriesTheLibraryThroughItsEntryPoints)
{
    const test::TempFolder folder;
    const std::string whole = test::TempFolder::Read(test::GridLibrary());
    const std::string grid = kClsidPlovikProperties.ToString();
    const std::string otherClass = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
    // An empty path means no compression library was found. The case list needs one, so the test
    // stops there.
    const std::string zlib = test::LoadedSystemLibrary("libz.so.1");
    ASSERT_NE(zlib, "");
    const struct {
        const char* what;
        std::string library;
        std::string clsid;
        bool passed;
        std::string refusal;
    } trials[] = {
        { "the grid library, making its object", test::GridLibrary(), grid, true, "" },
        { "the grid library, only loaded", test::GridLibrary(), "", true, "" },
        { "a class the library does not serve", test::GridLibrary(), otherClass, false,
            "does not serve the class " + otherClass + " (result 80040111)" },
        { "the compression library", folder.Write("libz.so", test::TempFolder::Read(zlib)), grid, false,
            "is no component library: it lacks DllGetClassObject" },
        { "preallocated and cut short", folder.Write("cut.so", test::PreallocatedAndCut(whole)), grid, false,
            "crashed while being tried (signal 11)" },
        { "no library", folder.Write("text.so", std::string(8192, 'x')), grid, false,
            "cannot be loaded (invalid ELF header)" },
    };
    const std::string program = test::BinDir() + "/" + kLibraryTrialProgramName;
    for (const auto& trial : trials) {
        const LibraryTrialResult result = TryLibrary(program, trial.library, trial.clsid);
        EXPECT_EQ(result.passed, trial.passed) << trial.what;
        EXPECT_EQ(result.refusal, trial.refusal) << trial.what;
    }
}

} // namespace
} // namespace scrivala
