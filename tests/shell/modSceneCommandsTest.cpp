/*
 * Tests the scene commands that work on the global object list gObjects, whose used slots are
 * counted by gObjCount. The tests cover deleting and the shifting of slots, building and appending
 * CreateObject lines, the private PropMain exchange file shared with the property grid, and
 * remembering the last folder. Slots are numbered from 1, and a full list holds 500. MakeScene
 * fills the slots after gObjCount so that each test starts from a known scene. SetUp points
 * gAppPath at a temporary folder, and TearDown resets all editor state so globals do not carry
 * over between tests.
 */
#include "shell/modSceneCommands.h"

#include "platform/ProfileText.h"
#include "scene/VelkObject.h"
#include "shell/EditorState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace scrivala {
namespace {

class SceneCommands : public ::testing::Test {
protected:
    void SetUp() override { gAppPath = folder.Path().string(); }
    void TearDown() override { ResetEditorState(); }

    // A scene of objects of the given types, at x = 10, 20, 30 ... metres.
    static void MakeScene(const std::vector<int16_t>& types)
    {
        for (const int16_t type : types) {
            // The count grows first, so each object lands in the next free slot and its x is ten
            // times its slot: three types give 10, 20 and 30.
            ++gObjCount;
            gObjects(gObjCount).TypeNum(type);
            gObjects(gObjCount).PosX(10.0 * gObjCount);
        }
    }

    static std::vector<std::string> SlotTypes(int16_t from, int16_t to)
    {
        std::vector<std::string> names;
        // Both ends are included.
        for (int16_t i = from; i <= to; ++i)
            names.push_back(gObjects(i).TypeName());
        return names;
    }

    static bool HoldsNewObject(int16_t slot)
    {
        // Each of the kListCount lists is compared with a default-constructed object.
        const VelkObject fresh;
        for (int16_t j = 0; j < VelkObject::kListCount; ++j) {
            if (gObjects(slot).List(j) != fresh.List(j))
                return false;
        }
        return true;
    }

    test::TempFolder folder;
};

// The grid shows an object only once the editor has shown one in it; the
// exchange file names the object only as the grid recorded it.
TEST_F(SceneCommands, TheGridShowsTheObjectTheEditorShowedWhenItsExchangeFileSaysSo)
{
    gPropMainFile = folder.File("PropMain.ini");
    folder.Write("PropMain.ini", "[FileData]\r\nClassType=CreateObject\r\nClassIndex=7\r\n");
    // Even with a matching file, GridObjectIndex gives nullopt until gShownObject is set; after
    // that it gives the index the file names.
    EXPECT_EQ(GridObjectIndex(), std::nullopt) << "the editor has shown nothing";
    gShownObject = 7;
    EXPECT_EQ(GridObjectIndex(), 7);

    // ExchangeFileShows(7) is true only when [FileData] holds ClassType written exactly
    // CreateObject and ClassIndex written exactly 7. A missing file, an emptied grid, another kind
    // or case, a kind too long for its buffer, another index and 07 all say no.
    const struct {
        const char* name;
        const char* file; // nullptr: no exchange file at all
        bool shows;
    } cases[] = {
        { "no file", nullptr, false },
        { "emptied grid", "[Properties]\r\n", false },
        { "scene object", "[FileData]\r\nClassType=CreateObject\r\nClassIndex=7\r\n", true },
        { "kind in lower case", "[FileData]\r\nClassType=createobject\r\nClassIndex=7\r\n", false },
        { "other kind", "[FileData]\r\nClassType=Trigger\r\nClassIndex=7\r\n", false },
        { "kind longer than the buffer", "[FileData]\r\nClassType=CreateObjectCreateObject\r\nClassIndex=7\r\n",
            false },
        { "no index", "[FileData]\r\nClassType=CreateObject\r\n", false },
        { "another object", "[FileData]\r\nClassType=CreateObject\r\nClassIndex=8\r\n", false },
        { "the index in another form", "[FileData]\r\nClassType=CreateObject\r\nClassIndex=07\r\n", false },
    };
    for (const auto& c : cases) {
        // Removed before each case so that a case without a file does not see the last one's.
        std::filesystem::remove(folder.File("PropMain.ini"));
        if (c.file)
            folder.Write("PropMain.ini", c.file);
        EXPECT_EQ(ExchangeFileShows(7), c.shows) << c.name;
    }
}

// Each editor makes a fresh private file of its own and removes it at the end;
// a folder that takes no file passes the turn to the next.
TEST_F(SceneCommands, EachEditorMakesAPrivateExchangeFileOfItsOwn)
{
    test::TempFolder runtime;
    const std::string missing = folder.File("no-such-folder");
    // An old exchange file in the program folder plays no part.
    folder.Write("PropMain.ini", "[FileData]\r\nClassType=CreateObject\r\nClassIndex=1\r\n");

    // The candidate folders are tried in order. The empty name and the missing folder are passed
    // over and the file is made in the runtime folder; an empty return means success.
    EXPECT_EQ(OpenPropMainFile({ "", missing, runtime.Path().string() }), "");
    const std::string first = gPropMainFile;
    ASSERT_EQ(std::filesystem::path(first).parent_path(), runtime.Path());
    EXPECT_TRUE(std::filesystem::path(first).filename().string().starts_with("Scrivala-PropMain-"));
    // A new file is empty, a regular file rather than a link, and readable and writable by its
    // owner only.
    EXPECT_EQ(std::filesystem::file_size(first), 0u);
    const auto status = std::filesystem::symlink_status(first);
    EXPECT_EQ(status.type(), std::filesystem::file_type::regular);
    EXPECT_EQ(status.permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A second editor, started while the first runs, gets another file.
    const std::string kept = gPropMainFile;
    // An empty gPropMainFile stands for a second editor that has opened nothing yet.
    gPropMainFile.clear();
    EXPECT_EQ(OpenPropMainFile({ runtime.Path().string() }), "");
    EXPECT_NE(gPropMainFile, kept);
    EXPECT_TRUE(std::filesystem::exists(kept));
    // Closing removes only the file named in gPropMainFile and empties the global.
    ClosePropMainFile();
    EXPECT_EQ(gPropMainFile, "");
    EXPECT_TRUE(std::filesystem::exists(kept)) << "closing one editor's file leaves the other's";
    gPropMainFile = kept;
    ClosePropMainFile();
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_TRUE(std::filesystem::is_empty(runtime.Path()));

    const std::string problem = OpenPropMainFile({ missing });
    // When no folder takes a file, the return names the last folder tried with the system's error
    // text, and gPropMainFile stays empty.
    EXPECT_EQ(problem, missing + ": No such file or directory");
    EXPECT_EQ(gPropMainFile, "");
    EXPECT_EQ(test::TempFolder::Read(folder.File("PropMain.ini")),
        "[FileData]\r\nClassType=CreateObject\r\nClassIndex=1\r\n");
}

TEST_F(SceneCommands, DeletingMovesTheLaterObjectsDownAndFreesTheLastSlot)
{
    MakeScene({ 31, 32, 33 });

    // Deleting slot 1 of types 31, 32 and 33 moves slots 2 and 3 down with their positions, and
    // gObjCount drops to 2.
    EXPECT_TRUE(DeleteSceneObject(1));

    EXPECT_EQ(gObjCount, 2);
    EXPECT_EQ(SlotTypes(1, 2), (std::vector<std::string> { "UraniumOre", "Titanium" }));
    EXPECT_EQ(gObjects(1).PosX(), 20.0);
    EXPECT_EQ(gObjects(2).PosX(), 30.0);
    // Slot 3 took what slot 4 held: a slot never used holds a new object.
    EXPECT_TRUE(HoldsNewObject(3));
}

TEST_F(SceneCommands, DeletingTheLastObjectGivesItsSlotWhatTheNextSlotHeldBefore)
{
    MakeScene({ 31, 32, 33 });
    // Slot 4 lies past the scene but is still what slot 3 receives.
    gObjects(4).TypeNum(60);
    gObjects(4).PosX(-55);

    EXPECT_TRUE(DeleteSceneObject(3));

    EXPECT_EQ(gObjCount, 2);
    EXPECT_EQ(SlotTypes(1, 3), (std::vector<std::string> { "TitaniumOre", "UraniumOre", "Mine" }));
    EXPECT_EQ(gObjects(3).PosX(), -55.0);
}

TEST_F(SceneCommands, AnIndexOutsideTheSceneChangesNothing)
{
    MakeScene({ 31, 32 });
    // Zero, a negative index, one past the count and 500 all return false.
    for (const int16_t index : std::initializer_list<int16_t> { 0, -1, 3, 500 }) {
        EXPECT_FALSE(DeleteSceneObject(index)) << index;
        EXPECT_EQ(gObjCount, 2) << index;
        EXPECT_EQ(SlotTypes(1, 2), (std::vector<std::string> { "TitaniumOre", "UraniumOre" })) << index;
    }
    // In an empty scene even slot 1 is out of range.
    gObjCount = 0;
    EXPECT_FALSE(DeleteSceneObject(1));
    EXPECT_EQ(gObjCount, 0);
}

// With all 500 slots taken there is no slot after the scene: slot 500 then
// takes the values of a new object.
TEST_F(SceneCommands, DeletingFromAFullListLeavesANewObjectInSlot500)
{
    // Each round deletes the first, a middle or the last object of a full list.
    for (const int16_t deleted : std::initializer_list<int16_t> { 1, 250, 500 }) {
        ResetEditorState();
        // Reset and set again as SetUp does, so every round starts from a fresh full list.
        gAppPath = folder.Path().string();
        MakeScene(std::vector<int16_t>(500, 31));
        gObjects(500).TypeNum(60);
        gObjects(500).BatPower(0.5);

        EXPECT_TRUE(DeleteSceneObject(deleted)) << deleted;

        EXPECT_EQ(gObjCount, 499) << deleted;
        EXPECT_TRUE(HoldsNewObject(500)) << deleted;
        // When the deleted slot lay before 500, slot 500's object moved down into 499, battery
        // power included.
        if (deleted < 500) {
            EXPECT_EQ(gObjects(499).TypeName(), "Mine") << deleted;
            EXPECT_EQ(gObjects(499).BatPower(), 0.5) << deleted;
        }
    }
}

TEST_F(SceneCommands, TheScriptHasOneLinePerObjectInOrderEachEndingInCrLf)
{
    // An empty scene gives an empty script.
    EXPECT_EQ(BuildScript(), "");

    MakeScene({ 60, 2 });
    gObjects(1).Direction(90);

    // Direction 90 is written as dir=0.5, that is 90 / 180. The Portico line ends in run=0, which
    // the Mine line does not have.
    EXPECT_EQ(BuildScript(),
        "CreateObject pos=10;0 dir=0.5 type=Mine\r\n"
        "CreateObject pos=20;0 dir=0 type=Portico run=0\r\n");
}

TEST_F(SceneCommands, OnlyLinesBeginningWithTheCommandWordBecomeObjects)
{
    MakeScene({ 31 });

    // Only lines that start with CreateObject, at the first character and in that case, are added.
    // The lower-case line, the indented line, the comment, the empty line and the Create line are
    // skipped.
    const SceneLoad load = AppendSceneObjects({
        "// a mission",
        "CreateObject pos=5;-5 dir=1 type=Mine",
        "createobject pos=1;1 type=Mine",
        " CreateObject pos=2;2 type=Mine",
        "",
        "CreateObject pos=-100;20 type=Derrick",
        "Create pos=3;3 type=Mine",
    });

    EXPECT_EQ(load.added, 2);
    EXPECT_FALSE(load.fullAtLine);
    EXPECT_EQ(gObjCount, 3);
    // New objects follow the existing one, and slot 1 is kept.
    EXPECT_EQ(SlotTypes(1, 3), (std::vector<std::string> { "TitaniumOre", "Mine", "Derrick" }));
    EXPECT_EQ(gObjects(2).PosX(), 5.0);
    EXPECT_EQ(gObjects(2).PosY(), -5.0);
    EXPECT_EQ(gObjects(3).PosX(), -100.0);
}

TEST_F(SceneCommands, LoadingTheSameLinesTwiceDoublesTheObjects)
{
    const std::vector<std::string> lines { "CreateObject pos=1;2 type=Mine", "CreateObject pos=3;4 type=Derrick" };

    // No duplicates are looked for; each load appends its lines again.
    AppendSceneObjects(lines);
    AppendSceneObjects(lines);

    EXPECT_EQ(gObjCount, 4);
    EXPECT_EQ(SlotTypes(1, 4), (std::vector<std::string> { "Mine", "Derrick", "Mine", "Derrick" }));
}

TEST_F(SceneCommands, ALoadThatFillsTheListStopsAndKeepsWhatItHolds)
{
    // 498 used slots leave two free.
    MakeScene(std::vector<int16_t>(498, 31));

    const SceneLoad load = AppendSceneObjects({
        "CreateObject pos=1;1 type=Mine",
        "not an object",
        "CreateObject pos=2;2 type=Derrick",
        "CreateObject pos=3;3 type=Portico",
        "CreateObject pos=4;4 type=Mine",
    });

    EXPECT_EQ(load.added, 2);
    EXPECT_EQ(load.fullAtLine, 4u);
    EXPECT_EQ(gObjCount, 500);
    EXPECT_EQ(SlotTypes(497, 500), (std::vector<std::string> { "TitaniumOre", "TitaniumOre", "Mine", "Derrick" }));
    EXPECT_EQ(gObjects(1).PosX(), 10.0);
}

TEST_F(SceneCommands, SaveLastPathKeepsTheFolderOfAPath)
{
    const std::string file = (folder.Path() / "maps" / "valley.bmp").string();

    const std::string kept = SaveLastPath(file);

    // The folder part is kept with a trailing slash and also written to AppInfo.ini as
    // GeneralSettings/LastPath.
    const std::string expected = (folder.Path() / "maps").string() + "/";
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(ProfileText(test::TempFolder::Read(folder.File("AppInfo.ini"))).Value("GeneralSettings", "LastPath"),
        expected);
    // A file at the root gives "/".
    EXPECT_EQ(SaveLastPath("/valley.bmp"), "/");
}

TEST_F(SceneCommands, SaveLastPathOfABareNameGivesNothingAndWritesNothing)
{
    // A name without a folder, or an empty one, gives "" and creates no AppInfo.ini.
    EXPECT_EQ(SaveLastPath("valley.bmp"), "");
    EXPECT_EQ(SaveLastPath(""), "");
    EXPECT_FALSE(std::filesystem::exists(folder.File("AppInfo.ini")));
}

} // namespace
} // namespace scrivala
