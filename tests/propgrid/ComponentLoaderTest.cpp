#include "platform/ComponentLoader.h"
#include "platform/ComponentRegistry.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ProfileText.h"
#include "tests/propgrid/ErrorNumber.h"
#include "tests/propgrid/GridHost.h"
#include "tests/support/DamagedLibraries.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <dlfcn.h>
#include <sys/stat.h>

namespace scrivala {
namespace {

class ComponentLoaderTest : public ::testing::Test {
protected:
    static std::string libraryPath() { return std::filesystem::canonical(test::GridLibrary()).string(); }

    static int createError(const ComponentLoader& loader, std::string_view progId)
    {
        return test::ErrorNumber([&] { loader.CreateObject(progId); });
    }

    test::TempFolder folder;
    test::ConfigFolder config{folder};
    ComponentRegistry registry;
    // A program with no libraries beside it.
    ComponentLoader bare{folder.File("nowhere")};
};

TEST_F(ComponentLoaderTest, LibraryRegistersAndUnregistersItself)
{
    ASSERT_EQ(registry.File(), folder.File("config/Scrivala/components.ini"));
    ASSERT_EQ(ComponentLoader::RegisterServer(test::GridLibrary()), hr::kOk);
    EXPECT_EQ(registry.ClassOfProgId("Properties.PlovikProperties"), kClsidPlovikProperties);
    const auto cls = registry.FindClass(kClsidPlovikProperties);
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->library, libraryPath());
    EXPECT_TRUE(cls->control);
    const auto lib = registry.FindTypeLib(kLibidProperties);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->version, "4.0");
    EXPECT_EQ(lib->lcid, 1033u);
    // With no object made, the library does not stay loaded.
    EXPECT_FALSE(ComponentLoader::IsLoaded(test::GridLibrary()));

    EXPECT_NE(bare.CreateObject(kPlovikPropertiesProgId).get(), nullptr);

    ASSERT_EQ(ComponentLoader::UnregisterServer(test::GridLibrary()), hr::kOk);
    EXPECT_EQ(registry.ClassOfProgId("Properties.PlovikProperties"), std::nullopt);
    EXPECT_EQ(registry.FindClass(kClsidPlovikProperties), std::nullopt);
    EXPECT_EQ(ProfileText(test::TempFolder::Read(registry.File())).SectionNames(), std::vector<std::string>{});
    EXPECT_EQ(createError(bare, kPlovikPropertiesProgId), 429);
}

TEST_F(ComponentLoaderTest, LibraryBesideTheProgramRegistersOnFirstUse)
{
    ASSERT_EQ(registry.ClassOfProgId(kPlovikPropertiesProgId), std::nullopt);
    const ComponentLoader loader(test::BinDir());
    EXPECT_TRUE(loader.CreateObject(kPlovikPropertiesProgId));
    const auto cls = registry.FindClass(kClsidPlovikProperties);
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->library, libraryPath());
}

TEST_F(ComponentLoaderTest, StaleRegistrationFallsBackToTheLibraryBesideTheProgram)
{
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), "/gone/libPlovikProperties.so"));
    EXPECT_EQ(createError(bare, kPlovikPropertiesProgId), 429);

    EXPECT_TRUE(ComponentLoader(test::BinDir()).CreateObject(kPlovikPropertiesProgId));
    EXPECT_EQ(registry.FindClass(kClsidPlovikProperties)->library, libraryPath());
}

// The message of a creation that failed, or nothing when it worked.
std::string creationMessage(const ComponentLoader& loader)
{
    try {
        loader.CreateObject(kPlovikPropertiesProgId);
    } catch (const ComError& error) {
        return error.what();
    }
    return {};
}

// A registration naming a FIFO is refused without opening it (the loader's open
// would wait for a writer for good); the library beside the program takes over.
TEST_F(ComponentLoaderTest, RegistrationNamingAFifoFallsBackToTheLibraryBesideTheProgram)
{
    const std::string fifo = folder.File("libPlovikProperties.so");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), fifo));
    EXPECT_EQ(creationMessage(bare),
        "Component can't create object. The library \"" + fifo + "\" is not a regular file");

    EXPECT_EQ(creationMessage(ComponentLoader(test::BinDir())), "");
    EXPECT_EQ(registry.FindClass(kClsidPlovikProperties)->library, libraryPath());
}

// A copy cut short, as an interrupted copy leaves it, is never mapped: the
// loader would end the program with a bus error at the first missing page.
TEST_F(ComponentLoaderTest, LibraryCutShortIsNeitherRegisteredNorLoaded)
{
    // The first 128 KiB: the headers whole, the code and data segments cut.
    const std::string whole = test::TempFolder::Read(test::GridLibrary());
    const test::TempFolder program;
    const std::string cut = program.Write("libPlovikProperties.so", whole.substr(0, 128 * 1024));
    EXPECT_EQ(ComponentLoader::RegisterServer(cut), hr::kErrorInLibrary);
    EXPECT_FALSE(ComponentLoader::IsLoaded(cut));
    EXPECT_EQ(registry.ClassOfProgId(kPlovikPropertiesProgId), std::nullopt);

    const std::string expected =
        "Component can't create object. The library \"" + cut + "\" is cut short or is no library of this system";
    EXPECT_EQ(creationMessage(ComponentLoader(program.Path().string())), expected);
    // Registered by an earlier, whole copy, it is named just the same.
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), cut));
    EXPECT_EQ(creationMessage(bare), expected);
    EXPECT_EQ(creationMessage(ComponentLoader(program.Path().string())), expected);
    EXPECT_FALSE(ComponentLoader::IsLoaded(cut));
}

TEST_F(ComponentLoaderTest, UnknownProgIdCannotBeCreated)
{
    const ComponentLoader loader(test::BinDir());
    EXPECT_EQ(createError(loader, "Properties.Nothing"), 429);
    EXPECT_EQ(createError(loader, "../../libPlovikProperties"), 429);
    EXPECT_EQ(createError(bare, ""), 429);
}

// Asks the dynamic loader itself, not the component layer's bookkeeping, whether
// the library is mapped into the process.
bool mapped(const std::string& library)
{
    void* handle = ::dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

TEST_F(ComponentLoaderTest, LibraryStaysLoadedWhileAnObjectLives)
{
    ASSERT_EQ(ComponentLoader::RegisterServer(test::GridLibrary()), hr::kOk);
    ASSERT_FALSE(mapped(libraryPath()));
    ComPtr<Dispatch> grid = bare.CreateObject(kPlovikPropertiesProgId);
    ComPtr<Control> control = grid.As<Control>();
    ASSERT_TRUE(control);
    ComponentLoader::FreeUnusedLibraries();
    EXPECT_TRUE(ComponentLoader::IsLoaded(test::GridLibrary()));
    EXPECT_TRUE(mapped(libraryPath()));

    grid.reset();
    ComponentLoader::FreeUnusedLibraries();
    EXPECT_TRUE(ComponentLoader::IsLoaded(test::GridLibrary()));

    control.reset();
    ComponentLoader::FreeUnusedLibraries();
    EXPECT_FALSE(ComponentLoader::IsLoaded(test::GridLibrary()));
    EXPECT_FALSE(mapped(libraryPath())) << "the dynamic loader keeps the library although it was let go";
}

// A foreign library copied under the grid's name is tried and refused; its
// constructors never run in the program.
TEST_F(ComponentLoaderTest, ForeignLibraryIsNeverLoadedIntoTheProgram)
{
    const std::string foreign =
        folder.Write("libPlovikProperties.so", test::TempFolder::Read(SCRIVALA_FOREIGN_LIBRARY));
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), foreign));
    ::unsetenv("SCRIVALA_FOREIGN_LIBRARY_LOADED");
    EXPECT_EQ(creationMessage(bare),
        "Component can't create object. The library \"" + foreign
            + "\" is no component library: it lacks DllGetClassObject");
    EXPECT_EQ(std::getenv("SCRIVALA_FOREIGN_LIBRARY_LOADED"), nullptr);
    EXPECT_FALSE(mapped(foreign));
}

// A library that passed its trial and was let go is tried again once its file
// changed in place (same name, size and inode), so that a copy damaged since is
// not loaded on the strength of the trial of the whole one.
TEST_F(ComponentLoaderTest, LibraryChangedSinceItsTrialIsTriedAgain)
{
    const std::string whole = test::TempFolder::Read(test::GridLibrary());
    const std::string copy = folder.Write("libPlovikProperties.so", whole);
    ASSERT_TRUE(registry.Register(PropertiesTypeLib(), copy));
    EXPECT_EQ(creationMessage(bare), "");
    ComponentLoader::FreeUnusedLibraries();
    ASSERT_FALSE(mapped(copy));

    std::ofstream(copy, std::ios::binary | std::ios::in | std::ios::out) << test::PreallocatedAndCut(whole);
    EXPECT_EQ(creationMessage(bare),
        "Component can't create object. The library \"" + copy + "\" crashed while being tried (signal 11)");
    EXPECT_FALSE(mapped(copy));
}

TEST_F(ComponentLoaderTest, UnloadedLibraryLoadsAndWorksAgain)
{
    // Each round shows the grid, fills it and edits a row, as the editor does, so
    // that whatever Qt keeps of a shown widget would pin the library too.
    for (int round = 1; round <= 2; ++round) {
        {
            test::GridHost host;
            EXPECT_TRUE(mapped(libraryPath())) << round;
            host.Fill(test::BotProperties());
            host.ValueBox(7)->setText("45");
            QApplication::processEvents();
            EXPECT_EQ(host.Key("Range"), "45") << round;
            EXPECT_EQ(host.Section("FileData"), (std::vector<std::string>{"ClassType=CreateObject", "ClassIndex=7"}))
                << round;
        }
        QApplication::processEvents();
        EXPECT_FALSE(ComponentLoader::IsLoaded(test::GridLibrary())) << round;
        EXPECT_FALSE(mapped(libraryPath())) << round;
    }
}

TEST_F(ComponentLoaderTest, ControlHandsOutItsWindow)
{
    ASSERT_EQ(ComponentLoader::RegisterServer(test::GridLibrary()), hr::kOk);
    ComPtr<Control> control = bare.CreateObject(kPlovikPropertiesProgId).As<Control>();
    ASSERT_TRUE(control);
    auto* window = static_cast<QWidget*>(control->Window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_NE(window->findChild<QScrollBar*>(QStringLiteral("scrShift")), nullptr);

    // A container that deletes the window first leaves the object without one, and its calls fail cleanly.
    QWidget host;
    window->setParent(&host);
    delete window;
    EXPECT_EQ(control->Window(), nullptr);
    AutomationObject object(control.As<Dispatch>());
    EXPECT_THROW(object.Call(dispidUpdateProps), ComError);
}

TEST_F(ComponentLoaderTest, TypeInformationDescribesTheInterface)
{
    ASSERT_EQ(ComponentLoader::RegisterServer(test::GridLibrary()), hr::kOk);
    ComPtr<Dispatch> grid = bare.CreateObject(kPlovikPropertiesProgId);
    const InterfaceInfo* info = grid->GetTypeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "_PlovikProperties");
    EXPECT_EQ(info->iid, kIidPlovikProperties);
    EXPECT_EQ(info->flags, kInterfaceDual | kInterfaceHidden);

    const struct {
        const char* name;
        DispId id;
        InvokeKind kind;
        std::size_t params;
    } members[] = {
        {"SetINI", 0x60030002, InvokeKind::Method, 3},
        {"ResetProps", 0x60030003, InvokeKind::Method, 0},
        {"SetScroler", 0x60030004, InvokeKind::Method, 0},
        {"UpdateProps", 0x60030005, InvokeKind::Method, 0},
        {"LoadData", 0x60030006, InvokeKind::Method, 6},
        {"UnrecordedRows", 0x60030007, InvokeKind::Method, 0},
        {"TitalBackColor", 0x68030001, InvokeKind::PropertyGet, 0},
        {"TitalBackColor", 0x68030001, InvokeKind::PropertyPut, 1},
        {"ValueBackColor", 0x68030000, InvokeKind::PropertyGet, 0},
        {"ValueBackColor", 0x68030000, InvokeKind::PropertyPut, 1},
    };
    ASSERT_EQ(info->members.size(), std::size(members));
    for (std::size_t i = 0; i < std::size(members); ++i) {
        const MemberInfo& m = info->members[i];
        EXPECT_EQ(m.name, members[i].name);
        EXPECT_EQ(m.id, members[i].id);
        EXPECT_EQ(m.kind, members[i].kind);
        EXPECT_EQ(m.params.size(), members[i].params);
        const bool tital = m.name == std::string_view("TitalBackColor");
        EXPECT_EQ(m.helpString, tital ? "Returns/sets the background color used to display text and graphics in an "
                                        "object."
                                      : "");
    }
    const MemberInfo& loadData = info->members[4];
    EXPECT_EQ(loadData.result, VarType::Int16);
    for (const auto& p : loadData.params)
        EXPECT_TRUE(p.byRef) << p.name;
    EXPECT_TRUE(loadData.params[5].optional);
    EXPECT_EQ(loadData.params[5].name, "HotCboIndex");
    EXPECT_EQ(loadData.params[1].type, VarType::Int16);
    EXPECT_EQ(info->members[5].result, VarType::Text);

    const TypeLibInfo& lib = PropertiesTypeLib();
    EXPECT_EQ(lib.name, "Properties");
    EXPECT_EQ(lib.VersionText(), "4.0");
    EXPECT_EQ(lib.helpString, "Properties");
    EXPECT_EQ(lib.lcid, 1033u);
    ASSERT_EQ(lib.interfaces.size(), 2u);
    EXPECT_EQ(lib.interfaces[1].name, "__PlovikProperties");
    EXPECT_TRUE(lib.interfaces[1].members.empty());
    EXPECT_EQ(lib.classes.at(0).progId, "Properties.PlovikProperties");
}

} // namespace
} // namespace scrivala
