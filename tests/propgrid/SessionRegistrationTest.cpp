#include "platform/ComponentLoader.h"
#include "platform/ComponentRegistry.h"
#include "platform/LibraryTrial.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ProfileText.h"
#include "tests/propgrid/ErrorNumber.h"
#include "tests/propgrid/GridHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace scrivala {
namespace {

namespace fs = std::filesystem;

std::string libraryPath()
{
    return fs::canonical(test::GridLibrary()).string();
}

// A registry that nobody can write, root included: its folder would lie under a plain file.
TEST(SessionRegistration, OwnLibraryWorksWhenTheRegistryCannotBeWritten)
{
    test::TempFolder folder;
    folder.Write("plain", "");
    ::setenv("XDG_CONFIG_HOME", folder.File("plain/config").c_str(), 1);
    const ComponentRegistry registry;
    ASSERT_EQ(ComponentLoader::RegisterServer(test::GridLibrary()), hr::kSelfRegClass);

    // A library elsewhere than beside the program is not the program's own to register.
    const ComponentLoader bare(folder.File("nowhere"));
    EXPECT_EQ(test::ErrorNumber([&] { bare.CreateObject(kPlovikPropertiesProgId); }), 429);

    AutomationObject grid(ComponentLoader(test::BinDir()).CreateObject(kPlovikPropertiesProgId));
    grid.Call(dispidSetINI, {folder.File("PropMain.ini"), std::string("CreateObject"), std::string("7")});
    EXPECT_EQ(ProfileText(test::TempFolder::Read(folder.File("PropMain.ini"))).Value("FileData", "ClassIndex"), "7");

    // Registered for the session only, for every loader on that registry.
    EXPECT_FALSE(fs::exists(folder.File("plain/config")));
    ASSERT_TRUE(registry.FindClass(kClsidPlovikProperties));
    EXPECT_EQ(registry.FindClass(kClsidPlovikProperties)->library, libraryPath());
    EXPECT_EQ(registry.FindTypeLib(kLibidProperties)->lcid, 1033u);
    const ComponentLoader later(folder.File("nowhere"));
    EXPECT_TRUE(later.CreateObject(kPlovikPropertiesProgId));

    // Another registry knows nothing of it, and unregistering forgets it.
    EXPECT_EQ(ComponentRegistry(folder.File("other.ini")).ClassOfProgId(kPlovikPropertiesProgId), std::nullopt);
    EXPECT_TRUE(registry.Unregister(PropertiesTypeLib()));
    EXPECT_EQ(registry.ClassOfProgId(kPlovikPropertiesProgId), std::nullopt);
    EXPECT_EQ(test::ErrorNumber([&] { later.CreateObject(kPlovikPropertiesProgId); }), 429);
}

// The editor's grid with a home and configuration folder the user may not write,
// run as an ordinary user (as nobody when the tests run as root). The program,
// the program that tries the library and the library are copied into the test's own folder, so that the user reaches
// them wherever the build lies.
TEST(SessionRegistration, GridIsCreatedWithAReadOnlyConfigurationFolder)
{
    test::TempFolder folder;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Searchable by everyone; only the test writes there.
    const fs::perms reachable = readOnly | fs::perms::owner_write;
    fs::permissions(folder.Path(), reachable);

    const fs::path program = folder.Path() / "program";
    fs::create_directory(program);
    const std::string host = test::CopyForOtherUsers(program,
        {SCRIVALA_GRID_SESSION_HOST, test::GridLibrary(), test::BinDir() + "/" + kLibraryTrialProgramName});
    fs::permissions(program, reachable);

    const fs::path work = folder.Path() / "work";
    fs::create_directory(work);
    fs::permissions(work, fs::perms::all);
    const std::string exchange = (work / "PropMain.ini").string();

    const struct {
        const char* what;
        bool staleRegistry; // a registry file naming a library that is gone
    } cases[] = {
        {"no registry yet", false},
        {"a registry file that cannot be written", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = folder.Path() / (c.staleRegistry ? "home-stale" : "home");
        const fs::path config = home / ".config";
        fs::create_directories(config / "Scrivala");
        const std::string registryFile = (config / "Scrivala" / "components.ini").string();
        if (c.staleRegistry) {
            ASSERT_TRUE(ComponentRegistry(registryFile).Register(PropertiesTypeLib(), "/gone/libPlovikProperties.so"));
            fs::permissions(registryFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        const std::string before = test::TempFolder::Read(registryFile);
        for (const fs::path& dir : {config / "Scrivala", config, home})
            fs::permissions(dir, readOnly);
        fs::remove(exchange);

        const std::string unreachable = test::Reaches(host, X_OK);
        ASSERT_EQ(unreachable, "") << "the test cannot run its program as another user";

        std::vector<std::string> env = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + config.string(),
            "QT_QPA_PLATFORM=offscreen", "PATH=/usr/bin:/bin"};
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LANG", "LC_ALL", "LOCPATH"})
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        const test::ChildOutcome run = test::RunAsUnprivilegedUser(host, {exchange}, env);
        ASSERT_TRUE(run.ran) << run.failure;
        EXPECT_EQ(run.exitCode, 0) << run.value;
        EXPECT_NE(run.value.find("created\n"), std::string::npos) << run.value;
        const ProfileText written(test::TempFolder::Read(exchange));
        EXPECT_EQ(written.Value("FileData", "ClassType"), "CreateObject");
        EXPECT_EQ(written.Value("Properties", "Range"), "30");
        // The registry is left as it was: the registration lived in the program's memory.
        EXPECT_EQ(test::TempFolder::Read(registryFile), before);
        EXPECT_EQ(fs::exists(registryFile), c.staleRegistry);
    }
}

} // namespace
} // namespace scrivala
