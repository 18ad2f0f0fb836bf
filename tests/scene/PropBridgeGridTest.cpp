// The bridge against the real property grid, created from the built library as
// the editor creates it.

#include "scene/modPropCreateObject.h"

#include "scene/VelkObject.h"
#include "shell/EditorState.h"
#include "tests/propgrid/GridHost.h"

#include <QLocale>

namespace scrivala {
namespace {

using test::GridHost;

class PropBridgeOnTheGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before and after each test, so the editor globals start from their reset state in
        // every test.
        ResetEditorState();
        // The exchange file Show writes to; the first test reads its FileData and Properties
        // sections back.
        gPropMainFile = host.folder.File("PropMain.ini");
    }
    void TearDown() override { ResetEditorState(); }

    void Show(int16_t index) const { ShowCreateObjectProps(host.Grid(), index); }

    // What the user types into the value box of a row.
    void Edit(int row, const char* text) const { host.ValueBox(row)->setText(QString::fromLatin1(text)); }

    GridHost host;
};

TEST_F(PropBridgeOnTheGrid, ShowsTheObjectAndRecordsItInTheExchangeFile)
{
    VelkObject& bot = gObjects(4);
    bot.TypeName("WheeledShooter");
    bot.PosX(80);
    bot.PosY(12.5);
    bot.Direction(90);
    bot.Scripts(1, "bot1.txt");

    Show(4);

    // Rows must match test::BotProperties in order, both by caption and by shown value.
    const auto rows = test::BotProperties();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(host.Name(static_cast<int>(i)), rows[i].name);
        EXPECT_EQ(host.Value(static_cast<int>(i)), rows[i].value) << rows[i].name;
    }
    EXPECT_EQ(host.Section("FileData"), (std::vector<std::string> { "ClassType=CreateObject", "ClassIndex=4" }));
    EXPECT_EQ(host.Section("Properties"), test::ExpectedEntries(rows));
}

TEST_F(PropBridgeOnTheGrid, ApplyingWithoutAnEditKeepsTheObject)
{
    VelkObject& egg = gObjects(1);
    egg.TypeName("AlienEgg");
    egg.PosX(-3.5);
    egg.PosY(7);
    egg.List(4, "59.4"); // kept as 0.33 half-turns: 59.400000000000006 degrees
    egg.cmdLine("1 2");
    egg.EggAutoTypeName("AlienWasp");
    // Set through gObjects(1) rather than egg, which refers to the same record.
    gObjects(1).Run(3);
    const std::string line = egg.BuildLine();

    Show(1);
    ASSERT_EQ(host.Value(2), "59.4");
    // Applying the grid without an edit must leave the line unchanged, including the direction,
    // which shows as 59.4 but is kept as 0.33 half-turns.
    EXPECT_TRUE(ApplyCreateObjectProps(1).empty());

    EXPECT_EQ(egg.BuildLine(), line);
    EXPECT_EQ(egg.Direction(), 0.33 * 180);
}

TEST_F(PropBridgeOnTheGrid, AnEditedPowerIsStoredThroughItsSetter)
{
    VelkObject& station = gObjects(2);
    station.TypeName("PowerStation");
    Show(2);
    ASSERT_EQ(host.Name(3), "Power");

    Edit(3, "50");
    ApplyCreateObjectProps(2);
    EXPECT_EQ(station.BatPower(), 50);

    // Values from the grid go through the setter, so 150 is clamped to 100, unlike a line read by
    // InterprutLine.
    Edit(3, "150");
    ApplyCreateObjectProps(2);
    EXPECT_EQ(station.BatPower(), 100);

    // A comma ends the typed number, so "12,5" gives x = 12.
    Edit(1, "12,5;7");
    ApplyCreateObjectProps(2);
    EXPECT_EQ(station.PosX(), 12);
    EXPECT_EQ(station.PosY(), 7);
}

// A blank ends a typed number, so "1 2" gives 1 and "1 e1" gives 1; the line reader, by contrast,
// skips blanks inside numbers.
TEST_F(PropBridgeOnTheGrid, TypedNumbersEndAtABlank)
{
    VelkObject& bot = gObjects(3);
    bot.TypeName("WheeledShooter");
    Show(3);
    const struct {
        int row;
        const char* name;
        const char* typed;
    } edits[] = {
        { 1, "Position", "1 2;3.125" },
        { 6, "Power", "1 5" },
        { 9, "Magnify Damage", "1 e1" },
    };
    for (const auto& e : edits) {
        ASSERT_EQ(host.Name(e.row), e.name);
        Edit(e.row, e.typed);
    }

    EXPECT_TRUE(ApplyCreateObjectProps(3).empty());

    EXPECT_EQ(bot.PosX(), 1);
    EXPECT_EQ(bot.PosY(), 3.125);
    EXPECT_EQ(bot.BatPower(), 1);
    EXPECT_EQ(bot.MagnifyDamage(), 1);
    // Power 1 and magnify 1 equal the defaults, so BuildLine leaves them out.
    EXPECT_EQ(bot.BuildLine(), "CreateObject pos=1;3.125 dir=0 type=WheeledShooter");
}

// Grid values must show a point whatever the default locale; the locale found at the start is
// restored at the end.
TEST_F(PropBridgeOnTheGrid, NumbersShowWithAPointInACommaLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    VelkObject& me = gObjects(1);
    me.TypeName("Me");
    me.PosX(-3.5);
    me.PosY(7);
    me.Shield(0.5);

    Show(1);

    EXPECT_EQ(host.Value(1), "-3.5;7");
    EXPECT_EQ(host.Name(5), "Start Shield");
    EXPECT_EQ(host.Value(5), "0.5");
    QLocale::setDefault(before);
}

TEST_F(PropBridgeOnTheGrid, OptionsOfAnotherTypeSurviveUpdateObject)
{
    VelkObject& portico = gObjects(1);
    portico.InterprutLine("CreateObject pos=10;20 dir=0 type=Portico cmdline=5;6 script1=\"go.txt\"");
    Show(1);
    // Row 3 of the Portico grid holds Run; only that row is edited, and cmdline and the script,
    // which were set by the line, must survive the apply.
    Edit(3, "1");

    ApplyCreateObjectProps(1);

    EXPECT_EQ(portico.Run(), 1);
    EXPECT_EQ(portico.cmdLine(), "5;6");
    EXPECT_EQ(portico.Scripts(1), "go.txt");
}

TEST_F(PropBridgeOnTheGrid, AnObjectShownWhileTheGridIsScrolledKeepsEveryValue)
{
    VelkObject& bot = gObjects(1);
    bot.TypeName("WingedShooter");
    bot.Range(44);
    bot.Trainer(1);
    Show(1);
    // The grid is scrolled before the second object is shown, so every row of that object must
    // still be filled and applied with no value lost.
    host.ScrollBar()->setValue(5);

    VelkObject& other = gObjects(2);
    other.TypeName("LeggedShooter");
    other.Range(12);
    other.Trainer(1);
    other.PosX(-20);
    Show(2);
    ASSERT_EQ(host.ScrollBar()->value(), 5);
    EXPECT_TRUE(ApplyCreateObjectProps(2).empty());

    EXPECT_EQ(other.TypeName(), "LeggedShooter");
    EXPECT_EQ(other.PosX(), -20);
    EXPECT_EQ(other.Range(), 12);
    EXPECT_EQ(other.Trainer(), 1);
}

} // namespace
} // namespace scrivala
