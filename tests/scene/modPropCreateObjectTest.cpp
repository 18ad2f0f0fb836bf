/*
 * Tests the bridge between scene objects and a property grid. CreateObjectRows turns a VelkObject
 * into label/value rows chosen by its type, and ShowCreateObjectProps pushes those rows to a grid
 * automation object in a fixed order of calls. ApplyCreateObjectProps reads the exchange file
 * named by gPropMainFile back into the object and returns the names of rows it refused or found no
 * key for. RecordingGrid records every grid call, and the PropBridge fixture writes exchange
 * files. Both gObjects and gPropMainFile are global editor state, so the fixture resets that state
 * around each test.
 */
#include "scene/modPropCreateObject.h"

#include "platform/AutomationObject.h"
#include "platform/DispInvoke.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ProfileText.h"
#include "scene/VelkObject.h"
#include "shell/EditorState.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivala {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A grid that records the calls it receives, each checked against the grid's
// interface as the real one checks them.
class RecordingGrid final : public Dispatch {
public:
    // One recorded invocation: the member's dispatch id and each argument after Value(), kept in a
    // form the tests can compare against plain Variants.
    struct Call {
        DispId id;
        std::vector<Variant> args;
    };

    // Hands out this object only for the Dispatch and base ComObject interfaces and adds a
    // reference, as COM requires of a successful query. Any other iid gets a null pointer and
    // kNoInterface.
    HResult QueryInterface(const Guid& iid, void** object) override
    {
        if (iid == Dispatch::kIid || iid == ComObject::kIid) {
            *object = static_cast<Dispatch*>(this);
            AddRef();
            return hr::kOk;
        }
        *object = nullptr;
        return hr::kNoInterface;
    }
    // Lives on the test's stack; the count only has to balance.
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }

    // Type information and name lookup both come from the PlovikProperties interface description,
    // so names resolve to that library's dispatch ids.
    const InterfaceInfo* GetTypeInfo() override { return &PlovikPropertiesInterface(); }
    HResult GetIdOfName(std::string_view name, DispId* id) override
    {
        return DispGetIdOfName(PlovikPropertiesInterface(), name, id);
    }
    // With olderLibrary set, dispidUnrecordedRows fails as not found before any checking. Every
    // other call goes through DispInvoke, which checks the id, kind and arguments against the
    // interface and runs the lambda only for a call that matches.
    HResult Invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result, ErrorInfo* error) override
    {
        if (olderLibrary && id == dispidUnrecordedRows)
            return hr::kMemberNotFound;
        return DispInvoke(PlovikPropertiesInterface(), "RecordingGrid", id, kind, args, result, error,
            [this, id](const MemberInfo& member, std::span<Variant> given) {
                Call call { id, {} };
                for (const Variant& arg : given)
                    call.args.push_back(arg.Value());
                calls.push_back(std::move(call));
                // Members declared without a result get an empty Variant. Every other member gets
                // a 16-bit zero, so callers receive a value of the declared kind.
                return member.result == VarType::Empty ? Variant() : Variant(int16_t { 0 });
            });
    }

    // Calls in the order they arrived. The tests index into this to check the grid's order.
    std::vector<Call> calls;
    // Starts at 1 for the test's own hold on the stack object.
    uint32_t refs = 1;
    // A grid library from before the grid could say which rows it could not record.
    bool olderLibrary = false;
};

class PropBridge : public ::testing::Test {
protected:
    // Points the exchange file at the temporary folder, so each Exchange write is exactly what the
    // bridge under test reads.
    void SetUp() override
    {
        ResetEditorState();
        gPropMainFile = folder.File("PropMain.ini");
    }
    // Resets again so objects and file paths from one test never reach the next.
    void TearDown() override { ResetEditorState(); }

    // Returns the global object at index with its type name set. Each test then sets only the
    // fields it checks.
    static VelkObject& Slot(int16_t index, const std::string& type)
    {
        VelkObject& object = gObjects(index);
        object.TypeName(type);
        return object;
    }

    // Only the labels, for tests where the row order matters and the values do not.
    static std::vector<std::string> Labels(const VelkObject& object)
    {
        std::vector<std::string> labels;
        for (const PropRow& row : CreateObjectRows(object))
            labels.push_back(row.Label);
        return labels;
    }

    // The exchange file holding exactly the given "Properties" lines.
    void ExchangeExactly(const std::string& properties, int16_t index = 1) const
    {
        // Writes the FileData section naming the CreateObject class and index, followed by the
        // given lines verbatim. Any key left out is therefore truly absent.
        folder.Write("PropMain.ini",
            "[FileData]\r\nClassType=CreateObject\r\nClassIndex=" + std::to_string(index) + "\r\n[Properties]\r\n"
                + properties);
    }

    // The exchange file as the grid leaves it once it has shown object `index`
    // (every row with a value the file can hold) and the user has typed the given
    // "Properties" lines over it.
    void Exchange(const std::string& properties, int16_t index = 1) const
    {
        // Starts from every non-empty row of the object, quoted so that blanks at the ends
        // survive. Rows shown empty get no key.
        ProfileText file;
        file.SetValue("FileData", "ClassType", "CreateObject");
        file.SetValue("FileData", "ClassIndex", std::to_string(index));
        for (const PropRow& row : CreateObjectRows(gObjects(index)))
            if (!row.Value.empty())
                file.SetValue("Properties", row.Label, ProfileText::Quoted(row.Value));
        // Parsing the typed lines under a Properties header reads them the same way the file is
        // read. Each typed key then overwrites or adds to the grid's value.
        const ProfileText typed("[Properties]\r\n" + properties);
        for (const std::string& key : typed.KeyNames("Properties"))
            file.SetValue("Properties", key, *typed.Value("Properties", key));
        folder.Write("PropMain.ini", file.Text());
    }

    test::TempFolder folder;
};

// Besides the three common rows, a PowerStation shows Power and two proximity rows. Position joins
// x and y with ';', and Proxy Dist shows 20 although the test never set it.
TEST_F(PropBridge, PowerStationShowsItsPowerAndProximityRows)
{
    VelkObject& station = Slot(1, "PowerStation");
    station.PosX(80);
    station.PosY(80);
    station.Direction(90);
    station.BatPower(1);

    EXPECT_THAT(CreateObjectRows(station),
        ElementsAre(PropRow { "Type", "PowerStation" }, PropRow { "Position", "80;80" },
            PropRow { "Direction", "90" }, PropRow { "Power", "1" }, PropRow { "Proxy Activate", "0" },
            PropRow { "Proxy Dist", "20" }));
}

// Each type shows Type, Position and Direction followed by its own options. The table lists only
// those options.
TEST_F(PropBridge, RowsFollowTheType)
{
    const std::vector<std::string> proxy { "Proxy Activate", "Proxy Dist" };
    const struct {
        const char* type;
        std::vector<std::string> options;
    } cases[] = {
        { "Portico", { "Run", "Proxy Activate", "Proxy Dist" } },
        { "Derrick", proxy },
        { "PowerPlant", { "Power", "Proxy Activate", "Proxy Dist" } },
        { "Target1", { "Height Shift", "Proxy Activate", "Proxy Dist" } },
        { "NuclearCell", { "Power", "Proxy Activate", "Proxy Dist" } },
        { "TitaniumOre", proxy },
        { "Firework", { "Pyro" } },
        { "Bag", proxy },
        { "Mine", {} },
        { "Tree0", {} },
        { "WayPoint", {} },
        { "RedFlag", proxy },
        { "KeyD", proxy },
        { "Me", { "Option", "Range", "Start Shield" } },
        { "Tech", { "Option", "Range", "Start Shield", "Command Line", "Run", "Script1" } },
        { "AlienEgg", { "Command Line", "Hatch Delay", "Hatch Type", "Hatched Script", "Run" } },
        { "AleinQueen", { "Cliping", "Command Line", "Run", "Script1", "Reset" } },
        { "AlienWorm", { "Cliping", "Command Line", "Run", "Script1", "Reset" } },
        { "Barrier0", {} },
        // A keyword the table does not know is carried as type 0, one of the small items.
        { "Spaceship", proxy },
    };
    // Each case reuses slot 1, changing only the type name, so any difference in rows comes from
    // the type alone.
    for (const auto& c : cases) {
        std::vector<std::string> expected { "Type", "Position", "Direction" };
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(Labels(Slot(1, c.type)), expected) << c.type;
    }
}

// The 27 rows are the 3 common ones followed by 24 bot rows. Trainer comes at index 3, Camera View
// at 12, Command Line at 14 and Script1 at 16.
TEST_F(PropBridge, BotShowsTwentySevenRowsEndingInReset)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    bot.Scripts(1, "bot1.txt");
    bot.CameraView(-1);

    const std::vector<PropRow> rows = CreateObjectRows(bot);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(rows[3], (PropRow { "Trainer", "0" }));
    EXPECT_EQ(rows[12], (PropRow { "Camera View", "-1" }));
    EXPECT_EQ(rows[14], (PropRow { "Command Line", "" }));
    EXPECT_EQ(rows[16], (PropRow { "Script1", "bot1.txt" }));
    // Script2 to Script10 fill indices 17 to 25: for i = 2 the index is 15 + 2 = 17, and for i =
    // 10 it is 25, which leaves Reset last at 26.
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(15 + i)], (PropRow { "Script" + std::to_string(i), "" }));
    EXPECT_EQ(rows[26], (PropRow { "Reset", "0" }));
}

TEST_F(PropBridge, NumbersShowInTheirShortestDecimalForm)
{
    VelkObject& mine = Slot(1, "Mine");
    mine.PosX(-3.5);
    mine.PosY(7);
    mine.List(4, "59.4"); // 0.33 half-turns, which read back as 59.400000000000006 degrees
    // Confirms the stored direction is exactly the double 0.33 * 180, so the row showing "59.4"
    // proves the shortest form is printed.
    ASSERT_EQ(mine.Direction(), 0.33 * 180);

    EXPECT_THAT(CreateObjectRows(mine),
        ElementsAre(PropRow { "Type", "Mine" }, PropRow { "Position", "-3.5;7" }, PropRow { "Direction", "59.4" }));
}

// Showing object 7 makes 8 calls in this order: ResetProps, SetINI, one LoadData per row (4 for a
// Firework), UpdateProps, then SetScroler.
TEST_F(PropBridge, ShowFillsTheGridInTheGridsOrder)
{
    VelkObject& firework = Slot(7, "Firework");
    firework.PosX(12.5);
    RecordingGrid grid;
    const AutomationObject PropMain(ComPtr<Dispatch>::Attach(&grid));
    // Attach takes over the reference without adding one. Raising the count to 2 counts the
    // AutomationObject's hold, so its final Release leaves 1 rather than 0.
    grid.refs = 2;

    ShowCreateObjectProps(PropMain, 7);

    // PosY was never set and shows 0, and Pyro shows "WIN" without being set.
    const std::vector<std::pair<std::string, std::string>> rows {
        { "Type", "Firework" }, { "Position", "12.5;0" }, { "Direction", "0" }, { "Pyro", "WIN" }
    };
    ASSERT_EQ(grid.calls.size(), 4 + rows.size());
    EXPECT_EQ(grid.calls[0].id, dispidResetProps);
    EXPECT_EQ(grid.calls[1].id, dispidSetINI);
    EXPECT_THAT(grid.calls[1].args,
        ElementsAre(Variant(folder.File("PropMain.ini")), Variant("CreateObject"), Variant("7")));
    // Each LoadData call carries the label, the zero-based row index as int16, the value, a 16-bit
    // zero, ptText and a missing final argument.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& call = grid.calls[2 + i];
        EXPECT_EQ(call.id, dispidLoadData);
        EXPECT_THAT(call.args,
            ElementsAre(Variant(rows[i].first), Variant(static_cast<int16_t>(i)), Variant(rows[i].second),
                Variant(int16_t { 0 }), Variant(int16_t { ptText }), Variant::Missing()))
            << rows[i].first;
    }
    EXPECT_EQ(grid.calls[6].id, dispidUpdateProps);
    EXPECT_EQ(grid.calls[7].id, dispidSetScroler);
    // Showing reads the object and leaves it unchanged.
    EXPECT_EQ(firework.PosX(), 12.5);
}

TEST_F(PropBridge, ShowLeavesTheGridAloneForASlotThatDoesNotExist)
{
    RecordingGrid grid;
    const AutomationObject PropMain(ComPtr<Dispatch>::Attach(&grid));
    grid.refs = 2;

    // Index 501 and index -1 both fall outside the slots, and neither reaches the grid.
    ShowCreateObjectProps(PropMain, 501);
    ShowCreateObjectProps(PropMain, -1);
    EXPECT_THAT(grid.calls, IsEmpty());

    // Without a grid there is nothing to fill.
    EXPECT_NO_THROW(ShowCreateObjectProps(AutomationObject(), 1));
}

// Each key goes through its setter, which may reshape the value. Direction 45.9 reads back as 45
// and Power 150 as 100, while the type keyword sets TypeNum to 6.
TEST_F(PropBridge, ApplyReadsEachShownKeyThroughItsSetter)
{
    VelkObject& station = Slot(1, "PowerStation");
    Exchange("Type=PowerStation\r\nPosition=12.5;7\r\nDirection=45.9\r\nPower=150\r\nProxy Activate=1\r\n"
             "Proxy Dist=35.5\r\n");

    // An empty result means no row was refused and none lacked a key.
    EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty());

    EXPECT_EQ(station.TypeNum(), 6);
    EXPECT_EQ(station.PosX(), 12.5);
    EXPECT_EQ(station.PosY(), 7);
    EXPECT_EQ(station.Direction(), 45);
    EXPECT_EQ(station.BatPower(), 100);
    EXPECT_EQ(station.ProxyActivate(), 1);
    EXPECT_EQ(station.ProxyDistance(), 35.5);
}

// Each side of ';' is read for its leading number and an absent side gives 0. A comma ends a
// number, so "12,5;7" gives x = 12.
TEST_F(PropBridge, ApplyReadsNumbersLeniently)
{
    const struct {
        const char* position;
        double x;
        double y;
    } cases[] = {
        { "80;12.5", 80, 12.5 },
        { "12,5;7", 12, 7 },
        { ";5", 0, 5 },
        { "3;", 3, 0 },
        { " -4.25 ; 1e1", -4.25, 10 },
        // A blank inside a number ends it.
        { "1 2;3.125", 1, 3.125 },
        { "1 2 ; 3 4", 1, 3 },
        { "- 1;-1", 0, -1 },
        { "1 e1;2e-1", 1, 0.2 },
        { ".5;5.", 0.5, 5 },
    };
    // Each case starts again from a Mine in slot 1 with a freshly written file.
    for (const auto& c : cases) {
        VelkObject& mine = Slot(1, "Mine");
        Exchange(std::string("Type=Mine\r\nPosition=") + c.position + "\r\n");
        EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty()) << c.position;
        EXPECT_EQ(mine.PosX(), c.x) << c.position;
        EXPECT_EQ(mine.PosY(), c.y) << c.position;
    }
}

// Number rows use only the leading number of their text. "1 5" gives 1, "- 5" and "x5" give 0, and
// Range rounds half to even, so 30.5 gives 30 and 31.5 gives 32.
TEST_F(PropBridge, NumberRowsTakeTheLeadingNumberOfTheirText)
{
    using Get = double (*)(const VelkObject&);
    // Captureless lambdas convert to a plain function pointer, so one table can hold getters for
    // different fields. Integer getters are widened to double to fit the type.
    const Get power = [](const VelkObject& o) { return o.BatPower(); };
    const Get magnify = [](const VelkObject& o) { return o.MagnifyDamage(); };
    const Get shield = [](const VelkObject& o) { return o.Shield(); };
    const Get distance = [](const VelkObject& o) { return o.ProxyDistance(); };
    const Get range = [](const VelkObject& o) { return static_cast<double>(o.Range()); };
    const Get proxy = [](const VelkObject& o) { return static_cast<double>(o.ProxyActivate()); };
    const struct {
        const char* key;
        const char* text;
        Get field;
        double value;
    } cases[] = {
        { "Power", "1 5", power, 1 },
        { "Power", "15", power, 15 },
        { "Power", " 2e1", power, 20 },
        { "Power", "2e", power, 2 },
        { "Power", ".5", power, 0.5 },
        { "Power", "- 5", power, 0 },
        { "Power", "x5", power, 0 },
        { "Magnify Damage", "1 e1", magnify, 1 },
        { "Magnify Damage", "1e1", magnify, 10 },
        { "Magnify Damage", "1,5", magnify, 1 },
        { "Start Shield", "+0.25x", shield, 0.25 },
        { "Proxy Dist", "3 5.5", distance, 3 },
        { "Range", "1 5", range, 1 },
        { "Range", "30.5", range, 30 },
        { "Range", "31.5", range, 32 },
        { "Range", "3e1", range, 30 },
        { "Range", "3 e1", range, 3 },
        { "Proxy Activate", "1 0", proxy, 1 },
    };
    // A fresh WheeledShooter and file for each case, with a valid Position so that only the key
    // under test can be refused.
    for (const auto& c : cases) {
        VelkObject& bot = Slot(1, "WheeledShooter");
        Exchange(std::string("Type=WheeledShooter\r\nPosition=0;0\r\n") + c.key + "=" + c.text + "\r\n");
        EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty()) << c.key << "=" << c.text;
        EXPECT_EQ(c.field(bot), c.value) << c.key << "=" << c.text;
    }
}

// A key the file lacks was never recorded by the grid: the object keeps its
// value, and the row is named when the grid showed it with a value.
TEST_F(PropBridge, AnEmptiedValueIsZeroWhileAMissingKeyKeepsTheValue)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    bot.Range(12);
    bot.CameraView(3);
    // A key present but emptied sets 0 for Range, unlike a key that is absent.
    Exchange("Range=\r\nCamera View=-1\r\n");
    EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty());
    EXPECT_EQ(bot.Range(), 0);
    EXPECT_EQ(bot.CameraView(), -1);

    bot.Range(12);
    bot.Clip(0);
    bot.Shield(0.5);
    bot.Scripts(1, "go.txt");
    // Only Type and Position are present, so every other row the grid showed with a value has no
    // key.
    ExchangeExactly("Type=WheeledShooter\r\nPosition=0;0\r\n");
    // Names come in the order the bridge applies the rows, not in row order. For example, Script1
    // and Run come before Power.
    EXPECT_THAT(ApplyCreateObjectProps(1),
        ElementsAre("Direction", "Script1", "Run", "Power", "Trainer", "Cliping", "Selectable", "Range", "Start Shield",
            "Magnify Damage", "Proxy Activate", "Proxy Dist", "Camera View", "Camera Lock", "Reset"))
        << "rows shown empty (Script2 to Script10, Command Line) have no key to miss";
    EXPECT_EQ(bot.Range(), 12);
    EXPECT_EQ(bot.Clip(), 0);
    EXPECT_EQ(bot.Shield(), 0.5);
    EXPECT_EQ(bot.Scripts(1), "go.txt");
    // Still -1 from the first half, because its key is now missing.
    EXPECT_EQ(bot.CameraView(), -1);
}

// Blanks and tabs at the ends of a value go through the file between quotes.
TEST_F(PropBridge, BlanksAtTheEndsOfAValueSurvive)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    bot.Scripts(1, " a.txt ");
    bot.Scripts(2, "\tb.txt\t");
    // A value that already starts and ends with a quote also comes back unchanged.
    bot.Scripts(3, "\"c.txt\"");
    bot.cmdLine("1 2 ");
    // The file holds only the grid's own quoted rows, with nothing typed over them.
    Exchange("");
    const std::vector<PropRow> before = CreateObjectRows(bot);

    EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty());

    EXPECT_EQ(bot.Scripts(1), " a.txt ");
    EXPECT_EQ(bot.Scripts(2), "\tb.txt\t");
    EXPECT_EQ(bot.Scripts(3), "\"c.txt\"");
    EXPECT_EQ(bot.cmdLine(), "1 2 ");
    // The round trip leaves the rows exactly as they were shown.
    EXPECT_EQ(CreateObjectRows(bot), before);
}

TEST_F(PropBridge, ValuesBeyondTheirKeysLimitsLeaveThePropertyAsItWas)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    bot.BatPower(20);
    bot.Range(12);
    bot.ProxyActivate(1);
    bot.PosX(5);
    bot.PosY(6);
    bot.cmdLine("keep");
    // Position "12" has no ';'. Power "1234567" is seven characters long. Range 40000 and Proxy
    // Activate -32769 lie outside a 16-bit integer. Command Line is 99 characters.
    Exchange("Type=WheeledShooter\r\nPosition=12\r\nPower=1234567\r\nRange=40000\r\nProxy Activate=-32769\r\n"
             "Proxy Dist=35.500\r\nCommand Line="
        + std::string(99, 'c') + "\r\n");

    // Only the refused rows are named, in the order they are applied, and each keeps its old
    // value.
    EXPECT_THAT(ApplyCreateObjectProps(1), ElementsAre("Position", "Power", "Range", "Proxy Activate", "Command Line"));

    EXPECT_EQ(bot.PosX(), 5);
    EXPECT_EQ(bot.PosY(), 6);
    EXPECT_EQ(bot.BatPower(), 20);
    EXPECT_EQ(bot.Range(), 12);
    EXPECT_EQ(bot.ProxyActivate(), 1);
    EXPECT_EQ(bot.cmdLine(), "keep");
    // Six characters still fit a number key.
    EXPECT_EQ(bot.ProxyDistance(), 35.5);

    // The longest text a key holds reads back whole.
    Exchange("Type=WheeledShooter\r\nPosition=0;0\r\nCommand Line=" + std::string(98, 'c') + "\r\n");
    EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty());
    EXPECT_EQ(bot.cmdLine(), std::string(98, 'c'));
}

// The profile functions answer a missing key, an empty value and a number they
// cannot hold alike with the default asked for; only the number is refused, also
// for keys whose default is not 0, and a value equal to the default is taken.
TEST_F(PropBridge, ProfileIntegersBeyondTheirRangeAreRefusedWhateverTheirDefault)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    // Sets each field to a value different from what the second file gives, so every change and
    // every refusal is visible.
    const auto prepare = [&bot] {
        bot.Direction(90);
        bot.Trainer(1);
        bot.Clip(0);
        bot.Selectable(0);
        bot.CameraView(1);
        bot.CameraLock(2);
        bot.Run(3);
        bot.Reset(4);
    };
    prepare();
    // Every value here lies outside -32768 to 32767, including 2147483648 for Reset.
    Exchange("Type=WheeledShooter\r\nPosition=0;0\r\nDirection=99999999999\r\nTrainer=-32769\r\nCliping=70000\r\n"
             "Selectable=32768\r\nCamera View=99999\r\nCamera Lock=-99999\r\nRun=40000\r\nReset=2147483648\r\n");

    EXPECT_THAT(ApplyCreateObjectProps(1),
        ElementsAre("Direction", "Run", "Trainer", "Cliping", "Selectable", "Camera View", "Camera Lock", "Reset"));
    EXPECT_EQ(bot.Direction(), 90);
    EXPECT_EQ(bot.Trainer(), 1);
    EXPECT_EQ(bot.Clip(), 0);
    EXPECT_EQ(bot.Selectable(), 0);
    EXPECT_EQ(bot.CameraView(), 1);
    EXPECT_EQ(bot.CameraLock(), 2);
    EXPECT_EQ(bot.Run(), 3);
    EXPECT_EQ(bot.Reset(), 4);

    prepare();
    // The empty values must give each key's default: 1 for Selectable and 0 for the others. The
    // explicit values include -1 for Camera View and 1 for Cliping.
    Exchange("Type=WheeledShooter\r\nPosition=0;0\r\nDirection=\r\nTrainer=0\r\nCliping=1\r\nSelectable=\r\n"
             "Camera View=-1\r\nCamera Lock=0\r\nRun=\r\nReset=\r\n");

    EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty());
    EXPECT_EQ(bot.Direction(), 0);
    EXPECT_EQ(bot.Trainer(), 0);
    EXPECT_EQ(bot.Clip(), 1);
    EXPECT_EQ(bot.Selectable(), 1) << "an empty value gives the default";
    EXPECT_EQ(bot.CameraView(), -1);
    EXPECT_EQ(bot.CameraLock(), 0);
    EXPECT_EQ(bot.Run(), 0);
    EXPECT_EQ(bot.Reset(), 0);
}

// The grid shows every row but cannot record a value holding a line break: such
// a row without a key keeps the object's value and is named.
TEST_F(PropBridge, AShownRowTheFileCouldNotHoldKeepsItsValue)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    bot.Scripts(1, "one\ntwo.txt");
    bot.Scripts(2, "a\rb.txt");
    bot.Scripts(3, "three.txt");
    bot.Scripts(4, "four\r\n.txt");
    bot.cmdLine("1\n2");
    // Script1 and Script2 hold line breaks and are not typed over, so they alone are named.
    // Script4 and Command Line also held breaks but get typed values.
    Exchange("Command Line=5\r\nScript4=four.txt\r\n");

    EXPECT_THAT(ApplyCreateObjectProps(1), ElementsAre("Script1", "Script2"));
    EXPECT_EQ(bot.Scripts(1), "one\ntwo.txt");
    EXPECT_EQ(bot.Scripts(2), "a\rb.txt");
    EXPECT_EQ(bot.Scripts(3), "three.txt");
    EXPECT_EQ(bot.Scripts(4), "four.txt") << "a value typed over it is taken";
    EXPECT_EQ(bot.cmdLine(), "5");

    // A row shown empty has no key either, and keeps its value without a word.
    VelkObject& firework = Slot(2, "Firework");
    firework.Pyro("");
    Exchange("", 2);
    EXPECT_THAT(ApplyCreateObjectProps(2), IsEmpty());
    EXPECT_EQ(firework.Pyro(), "");

    // A type name holding a line break is named and kept, and Position is still applied alongside
    // it.
    VelkObject& odd = Slot(3, "Mine\nX");
    odd.PosX(4);
    Exchange("Position=1;1\r\n", 3);
    EXPECT_THAT(ApplyCreateObjectProps(3), ElementsAre("Type"));
    EXPECT_EQ(odd.TypeName(), "Mine\nX");
    EXPECT_EQ(odd.PosX(), 1);
}

// The rows the grid says it could not record keep the object's values whatever
// the file holds under them: a value the grid could not take out, or nothing
// for a row shown empty. Names of rows the object does not show change nothing.
TEST_F(PropBridge, RowsTheGridCouldNotRecordKeepTheirValuesWhateverTheFileHolds)
{
    VelkObject& bot = Slot(1, "WheeledShooter");
    bot.Run(3);
    Exchange("Position=7;8\r\nRun=5\r\nScript1=a.txt\r\n");

    // Script2 and Run are bot rows the grid reports as unrecorded, so they are named and kept even
    // though the file has Run=5. Pyro and Nothing are not bot rows and are ignored.
    EXPECT_THAT(ApplyCreateObjectProps(1, { "Script2", "Run", "Pyro", "Nothing" }), ElementsAre("Script2", "Run"));
    EXPECT_EQ(bot.Run(), 3);
    EXPECT_EQ(bot.Scripts(2), "");
    EXPECT_EQ(bot.PosX(), 7);
    EXPECT_EQ(bot.Scripts(1), "a.txt");
}

// Asked which rows it could not record, a grid library that cannot say makes an
// error, which Update Object reports instead of taking the file for what was typed.
TEST_F(PropBridge, AGridThatCannotSayWhichRowsItRecordedIsAnError)
{
    RecordingGrid grid;
    grid.olderLibrary = true;
    const AutomationObject PropMain(ComPtr<Dispatch>::Attach(&grid));
    // The older library's member-not-found error comes out as a ComError. Without a grid, the list
    // of unrecorded rows is empty.
    EXPECT_THROW(UnrecordedCreateObjectRows(PropMain), ComError);
    EXPECT_TRUE(UnrecordedCreateObjectRows(AutomationObject()).empty());
}

// A loaded scene line may give an object options its grid rows do not show;
// applying the grid leaves them alone.
TEST_F(PropBridge, OptionsTheGridDidNotShowKeepTheirValues)
{
    VelkObject& portico = gObjects(1);
    // A loaded line can set cmdline, script1 and power on a Portico, whose grid shows none of
    // those rows.
    portico.InterprutLine("CreateObject pos=10;20 dir=0.5 type=Portico cmdline=1;2;3 script1=\"go.txt\" power=0.3");
    ASSERT_EQ(portico.TypeNum(), 2);
    ASSERT_EQ(portico.cmdLine(), "1;2;3");
    ASSERT_EQ(portico.Scripts(1), "go.txt");
    const double power = portico.BatPower();
    Exchange("Type=Portico\r\nPosition=50;60\r\nDirection=90\r\nRun=1\r\nProxy Activate=0\r\nProxy Dist=20\r\n");

    // The returned names are not checked here, only which fields changed.
    ApplyCreateObjectProps(1);

    EXPECT_EQ(portico.cmdLine(), "1;2;3");
    EXPECT_EQ(portico.Scripts(1), "go.txt");
    EXPECT_EQ(portico.BatPower(), power);
    EXPECT_EQ(portico.Run(), 1);
    EXPECT_EQ(portico.PosX(), 50);
    EXPECT_EQ(portico.Direction(), 90);
}

TEST_F(PropBridge, AMissingKeyTakesNothingAwayAndIsNamed)
{
    VelkObject& station = Slot(1, "PowerStation");
    station.PosX(-120);
    station.PosY(33.5);
    station.Direction(90);
    station.ProxyDistance(35);
    ExchangeExactly("Power=40\r\n");

    // Only Power is present, so every other row shown with a value is named and keeps its value.
    // The type's radius of 4.75 is left as well.
    EXPECT_THAT(
        ApplyCreateObjectProps(1), ElementsAre("Type", "Position", "Direction", "Proxy Activate", "Proxy Dist"));

    EXPECT_EQ(station.TypeName(), "PowerStation");
    EXPECT_EQ(station.TypeNum(), 6);
    EXPECT_EQ(station.Radi(), 4.75f);
    EXPECT_EQ(station.PosX(), -120);
    EXPECT_EQ(station.PosY(), 33.5);
    EXPECT_EQ(station.Direction(), 90);
    EXPECT_EQ(station.ProxyDistance(), 35);
    EXPECT_EQ(station.BatPower(), 40);

    // What the grid shows is applied, an emptied type included.
    Exchange("Type=\r\nPosition=1;2\r\n");
    EXPECT_THAT(ApplyCreateObjectProps(1), IsEmpty());
    EXPECT_EQ(station.TypeNum(), 0);
    EXPECT_EQ(station.PosX(), 1);
}

TEST_F(PropBridge, TheRowsShownFollowTheTypeBeforeItChanges)
{
    // The grid showed a "Mine"; the user typed a bot's keyword into its type row.
    VelkObject& object = Slot(1, "Mine");
    object.Range(12);
    // The file is read against the rows a Mine shows, which have no Range. The type keyword
    // changes, but Range stays 12.
    Exchange("Type=WheeledShooter\r\nPosition=1;2\r\nDirection=0\r\n");

    ApplyCreateObjectProps(1);

    EXPECT_EQ(object.TypeNum(), 120);
    EXPECT_EQ(object.Range(), 12);
}

TEST_F(PropBridge, ApplyToASlotThatDoesNotExistChangesNothing)
{
    // The file names class index 1, yet applying to index 501 or -1 must not create or touch slot
    // 1.
    ExchangeExactly("Type=Mine\r\nPosition=1;2\r\n");
    EXPECT_THAT(ApplyCreateObjectProps(501), IsEmpty());
    EXPECT_THAT(ApplyCreateObjectProps(-1), IsEmpty());
    EXPECT_FALSE(gObjects.Holds(1));
}

TEST_F(PropBridge, ShownRowsReadBackToTheSameObject)
{
    // These settings cover every AlienEgg row, so the rebuilt scene line can be compared as a
    // whole.
    VelkObject& egg = Slot(1, "AlienEgg");
    egg.PosX(-3.5);
    egg.PosY(7.25);
    egg.Direction(59.4);
    egg.cmdLine("a b");
    egg.EggAutoValue1(35);
    egg.EggAutoTypeName("AlienAnt");
    egg.EggAutoString("hatched.txt");
    egg.Run(2);
    const std::string before = egg.BuildLine();

    std::string properties;
    // Rows are written unquoted as a user would type them. None of these values has blanks at its
    // ends, so quoting is not needed.
    for (const PropRow& row : CreateObjectRows(egg))
        if (!row.Value.empty())
            properties += row.Label + "=" + row.Value + "\r\n";
    Exchange(properties);
    ApplyCreateObjectProps(1);

    EXPECT_EQ(egg.BuildLine(), before);
    // The hatch type name "AlienAnt" read back gives type number 502.
    EXPECT_EQ(egg.EggAutoTypeNum(), 502);
}

} // namespace
} // namespace scrivala
