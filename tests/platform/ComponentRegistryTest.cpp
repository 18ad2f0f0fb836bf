/*
 * Exercises ComponentRegistry against an INI file in a temporary folder, reading the file back
 * through ProfileText to see what was written. Register records class, ProgID, type library and
 * interface names under an absolute library path, and lookups find them again. Unregister removes
 * its own sections and leaves others alone. Broken, relative or missing entries read as
 * unregistered, and the default file's location comes from XDG_CONFIG_HOME and HOME.
 */
#include "platform/ComponentRegistry.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ProfileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace scrivala {
namespace {

// Each test gets a fresh folder and a registry bound to a file inside it. Members are initialised
// in declaration order, so folder must stay before file and file before registry.
class ComponentRegistryTest : public ::testing::Test {
protected:
    // Reads the file anew on each call, so it shows whatever the registry has written so far; a
    // missing section or key gives "<absent>".
    std::string Section(const std::string& section, const std::string& key) const
    {
        return ProfileText(test::TempFolder::Read(file)).Value(section, key).value_or("<absent>");
    }

    test::TempFolder folder;
    std::string file = folder.File("config/Scrivala/components.ini");
    ComponentRegistry registry{file};
};

TEST_F(ComponentRegistryTest, DefaultFileLiesInTheUsersConfigurationFolder)
{
    const auto saved = [](const char* name) { return std::getenv(name) ? std::string(std::getenv(name)) : ""; };
    const std::string config = saved("XDG_CONFIG_HOME");
    const std::string home = saved("HOME");
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(ComponentRegistry::DefaultFile(), "/tmp/cfg/Scrivala/components.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/mission", 1);
    // A relative XDG_CONFIG_HOME is passed over for HOME/.config, just as when the variable is
    // unset.
    EXPECT_EQ(ComponentRegistry::DefaultFile(), "/home/mission/.config/Scrivala/components.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ComponentRegistry::DefaultFile(), "/home/mission/.config/Scrivala/components.ini");

    // Puts the environment back for later tests; an empty saved value unsets the variable.
    const auto restore = [](const char* name, const std::string& value) {
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    };
    restore("XDG_CONFIG_HOME", config);
    restore("HOME", home);
}

TEST_F(ComponentRegistryTest, RecordsClassProgIdTypeLibAndInterfaces)
{
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), "/opt/scrivala/libPlovikProperties.so"));

    EXPECT_EQ(registry.ClassOfProgId("Properties.PlovikProperties"), kClsidPlovikProperties);
    // ProgID lookup ignores case: the lower-case spelling finds the same class.
    EXPECT_EQ(registry.ClassOfProgId("properties.plovikproperties"), kClsidPlovikProperties);
    const auto cls = registry.FindClass(kClsidPlovikProperties);
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->progId, "Properties.PlovikProperties");
    EXPECT_EQ(cls->name, "PlovikProperties");
    EXPECT_EQ(cls->library, "/opt/scrivala/libPlovikProperties.so");
    EXPECT_EQ(cls->typeLib, kLibidProperties);
    EXPECT_EQ(cls->version, "4.0");
    EXPECT_TRUE(cls->control);

    const auto lib = registry.FindTypeLib(kLibidProperties);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->name, "Properties");
    EXPECT_EQ(lib->version, "4.0");
    EXPECT_EQ(lib->helpString, "Properties");
    EXPECT_EQ(lib->lcid, 1033u);
    EXPECT_EQ(registry.InterfaceName(kIidPlovikProperties), "_PlovikProperties");
    EXPECT_EQ(registry.InterfaceName(kDiidPlovikPropertiesEvents), "__PlovikProperties");

    // The ProgID's section in the file maps it to the class in braced text form.
    EXPECT_EQ(Section("ProgID/Properties.PlovikProperties", "CLSID"), kClsidPlovikProperties.ToString());
}

TEST_F(ComponentRegistryTest, UnregisterRemovesEverythingButForeignEntries)
{
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), "/opt/a/libPlovikProperties.so"));
    {
        // Between Register and Unregister, a section for another class is added by hand. It must
        // outlive Unregister, so Unregister works from the file as it now stands rather than from
        // what Register wrote.
        ProfileText text(test::TempFolder::Read(file));
        text.SetValue("CLSID/{00000000-0000-0000-0000-000000000001}", "Library", "/opt/other.so");
        folder.Write("config/Scrivala/components.ini", text.Text());
    }
    ASSERT_TRUE(registry.Unregister(PropertiesTypeLib()));
    EXPECT_EQ(registry.ClassOfProgId("Properties.PlovikProperties"), std::nullopt);
    EXPECT_EQ(registry.FindClass(kClsidPlovikProperties), std::nullopt);
    EXPECT_EQ(registry.FindTypeLib(kLibidProperties), std::nullopt);
    EXPECT_EQ(registry.InterfaceName(kIidPlovikProperties), std::nullopt);
    // Every section Register made is gone, and the hand-written one is the only section left.
    EXPECT_EQ(ProfileText(test::TempFolder::Read(file)).SectionNames(),
              std::vector<std::string>{"CLSID/{00000000-0000-0000-0000-000000000001}"});
}

TEST_F(ComponentRegistryTest, RefusesLibrariesWithoutAnAbsolutePath)
{
    EXPECT_FALSE(registry.Register(PropertiesTypeLib(), "libPlovikProperties.so"));
    EXPECT_EQ(registry.ClassOfProgId("Properties.PlovikProperties"), std::nullopt);

    // An entry edited by hand to a relative path is not used.
    folder.Write("config/Scrivala/components.ini",
                 "[CLSID/" + kClsidPlovikProperties.ToString() + "]\nLibrary=lib/libPlovikProperties.so\n");
    EXPECT_EQ(registry.FindClass(kClsidPlovikProperties), std::nullopt);
}

TEST_F(ComponentRegistryTest, BrokenEntriesReadAsUnregistered)
{
    // A CLSID value that is no GUID, an unclosed section header and a key without '=' each read as
    // no entry at all.
    folder.Write("config/Scrivala/components.ini",
                 "[ProgID/Properties.PlovikProperties]\nCLSID=not a class\n[CLSID/x\nLibrary\n");
    EXPECT_EQ(registry.ClassOfProgId("Properties.PlovikProperties"), std::nullopt);
    // A registry whose file does not exist answers as if nothing were registered.
    EXPECT_EQ(ComponentRegistry(folder.File("missing/components.ini")).ClassOfProgId("Properties.PlovikProperties"),
              std::nullopt);
}

} // namespace
} // namespace scrivala
