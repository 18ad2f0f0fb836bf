/*
 * Drives the property grid control inside a GridHost and checks both what its rows show and what
 * it writes to the exchange file. LoadData fills a table of entries 0 to 50. UpdateProps copies
 * the table to the 30 rows, starting at the scroll bar's position. SetINI names the exchange file
 * and writes its FileData section. Value edits, list choices and file dialog picks are then
 * written to the Properties section at once. Other tests cover the error numbers of wrong calls,
 * the column layout at 15 twips per pixel, colours kept in the host's property bag, and 8-bit text
 * kept byte for byte.
 */
#include "tests/propgrid/ErrorNumber.h"
#include "tests/propgrid/GridHost.h"

#include "platform/QtText8.h"
#include "tests/support/ByteOrderMarks.h"
#include "tests/support/Screenshots.h"

#include <QTest>

namespace scrivala {
namespace {

using test::BotProperties;
using test::ExpectedEntries;
using test::GridHost;
using test::Property;

TEST(PlovikProperties, NewControlShowsEveryRowEmpty)
{
    GridHost host;
    // A fresh control shows all four controls of every row, combo and button included. After
    // ResetProps the combo and button are hidden and the value box is disabled instead.
    for (int row = 0; row < 30; ++row) {
        for (QWidget* w : std::initializer_list<QWidget*>{host.NameBox(row), host.ValueBox(row), host.Combo(row),
                                                           host.Button(row)})
            EXPECT_TRUE(host.Shown(w)) << row;
        EXPECT_EQ(host.Name(row), "");
        EXPECT_EQ(host.Value(row), "");
        EXPECT_EQ(host.Button(row)->text(), "...");
    }
    EXPECT_EQ(host.ScrollBar()->value(), 0);
}

TEST(PlovikProperties, SetINIRecordsTheObjectAndResetPropsRemovesBothSections)
{
    GridHost host;
    // SetINI writes its FileData section at once, before any entry is loaded.
    host.SetINI(host.ini, "CreateObject", "7");
    EXPECT_EQ(host.Section("FileData"), (std::vector<std::string>{"ClassType=CreateObject", "ClassIndex=7"}));

    host.LoadText(0, "Range", "30");
    host.UpdateProps();
    // Range must be in the file first, or the empty section list after ResetProps would prove
    // nothing.
    ASSERT_EQ(host.Key("Range"), "30");

    host.ResetProps();
    EXPECT_EQ(host.Exchange().SectionNames(), std::vector<std::string>{});
}

TEST(PlovikProperties, FillRecordsEveryValueItShows)
{
    GridHost host; // 6285 twips high: 22 rows in view
    const auto bot = BotProperties();
    host.Fill(bot);

    EXPECT_EQ(host.Section("FileData"), (std::vector<std::string>{"ClassType=CreateObject", "ClassIndex=7"}));
    EXPECT_EQ(host.Section("Properties"), ExpectedEntries(bot));
    EXPECT_EQ(host.Key("Command Line"), std::nullopt);
    EXPECT_EQ(host.Key("Script2"), std::nullopt);

    // There are 27 entries and 22.05 rows in view: 27 - 22.05 = 4.95, which rounds to 5, as in
    // GridLayout's ScrollMaximum.
    EXPECT_EQ(host.ScrollBar()->maximum(), 5);
    for (int row = 0; row < 27; ++row) {
        EXPECT_EQ(host.Name(row), bot[static_cast<std::size_t>(row)].name);
        EXPECT_EQ(host.Value(row), bot[static_cast<std::size_t>(row)].value);
        EXPECT_TRUE(host.ValueBox(row)->isEnabled());
        // A plain text row hides the combo and the button of its row.
        EXPECT_FALSE(host.Shown(host.Combo(row)));
        EXPECT_FALSE(host.Shown(host.Button(row)));
    }
    // Rows below the last entry keep what ResetProps left.
    EXPECT_EQ(host.Name(27), "");
    EXPECT_FALSE(host.ValueBox(27)->isEnabled());
}

TEST(PlovikProperties, RowThatAlreadyShowsItsValueWritesNothing)
{
    GridHost host;
    host.Fill({{"Range", "30"}, {"Power", "1"}});
    ProfileText text = host.Exchange();
    // Range is removed from the file directly, so only a write by the grid itself can bring it
    // back.
    text.DeleteKey("Properties", "Range");
    host.folder.Write("PropMain.ini", text.Text());

    // The row already shows 30, so UpdateProps leaves the key missing; the later load of 31
    // changes the row and writes it.
    host.UpdateProps();
    EXPECT_EQ(host.Key("Range"), std::nullopt);

    host.LoadText(0, "Range", "31");
    host.UpdateProps();
    EXPECT_EQ(host.Key("Range"), "31");
}

TEST(PlovikProperties, ObjectFilledWhileScrolledDownKeepsTheValuesOfItsHiddenRows)
{
    GridHost host;
    host.Fill(BotProperties());
    host.ScrollBar()->setValue(5);
    // At position 5, row 0 shows entry 5, so entries 0 to 4 have no row in view.
    ASSERT_EQ(host.Name(0), "Selectable");

    const auto next = BotProperties("Scout", "45");
    host.Fill(next, "8");

    // The rows show the new object from the scroll position on ...
    EXPECT_EQ(host.ScrollBar()->value(), 5);
    EXPECT_EQ(host.Name(0), "Selectable");
    EXPECT_EQ(host.Name(21), "Reset");
    // ... and the exchange file holds every value, the five above the rows included.
    EXPECT_EQ(host.Key("Type"), "Scout");
    EXPECT_EQ(host.Key("Position"), "80;12.5");
    EXPECT_EQ(host.Key("Direction"), "45");
    EXPECT_EQ(host.Key("Trainer"), "0");
    EXPECT_EQ(host.Key("Cliping"), "1");
    auto written = host.Section("Properties");
    auto expected = ExpectedEntries(next);
    // Only the set of written entries is compared, not the order of the keys.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(host.Section("FileData"), (std::vector<std::string>{"ClassType=CreateObject", "ClassIndex=8"}));
}

TEST(PlovikProperties, TypingIntoAValueBoxWritesTheRowAtEveryKey)
{
    GridHost host;
    host.Fill(BotProperties());
    QLineEdit* direction = host.ValueBox(2);
    ASSERT_EQ(host.Name(2), "Direction");

    // Ctrl+A selects all and Backspace empties the box; the key stays in the file with an empty
    // value.
    QTest::keyClick(direction, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(direction, Qt::Key_Backspace);
    EXPECT_EQ(host.Key("Direction"), "");
    QTest::keyClick(direction, Qt::Key_4);
    EXPECT_EQ(host.Key("Direction"), "4");
    QTest::keyClick(direction, Qt::Key_5);
    EXPECT_EQ(host.Key("Direction"), "45");

    // Scrolled down, the rows show other entries; typing goes to the entry a row shows.
    host.ScrollBar()->setValue(5);
    // At position 5, row 6 shows entry 11. The edit must land on Proxy Dist and leave Direction,
    // edited through row 2 before, at 45.
    QLineEdit* proxyDist = host.ValueBox(6);
    ASSERT_EQ(host.Name(6), "Proxy Dist");
    QTest::keyClick(proxyDist, Qt::Key_End);
    QTest::keyClick(proxyDist, Qt::Key_Backspace);
    EXPECT_EQ(host.Key("Proxy Dist"), "2");
    QTest::keyClick(proxyDist, Qt::Key_5);
    EXPECT_EQ(host.Key("Proxy Dist"), "25");
    EXPECT_EQ(host.Key("Direction"), "45");

    // The edits stay with their entries: scrolled back and down again, the rows show them.
    host.ScrollBar()->setValue(0);
    EXPECT_EQ(host.Value(2), "45");
    EXPECT_EQ(host.Key("Direction"), "45");
    host.ScrollBar()->setValue(5);
    EXPECT_EQ(host.Value(6), "25");
    EXPECT_EQ(host.Key("Proxy Dist"), "25");
}

// The file's reader cuts the blanks around a value; the grid writes a value
// with blanks or tabs at its ends, whether loaded or typed,
// between quotes that the reader takes off again.
TEST(PlovikProperties, BlanksAtTheEndsOfAValueReachTheExchangeFile)
{
    GridHost host;
    host.Fill({{"Script1", " a.txt "}, {"Command Line", "1 2\t"}, {"Run", "3"}});
    EXPECT_EQ(host.Key("Script1"), " a.txt ");
    EXPECT_EQ(host.Key("Command Line"), "1 2\t");
    // The raw file shows the quotes around the padded value and CRLF line ends, while Run=3, which
    // has no blanks, is written bare.
    EXPECT_NE(test::TempFolder::Read(host.ini).find("Script1=\" a.txt \"\r\n"), std::string::npos);
    EXPECT_NE(test::TempFolder::Read(host.ini).find("Run=3\r\n"), std::string::npos);

    QLineEdit* run = host.ValueBox(2);
    QTest::keyClick(run, Qt::Key_End);
    // End then Space appends a blank, and Home then Space prepends one. Each key press writes the
    // row, and the reader gives back both blanks.
    QTest::keyClick(run, Qt::Key_Space);
    EXPECT_EQ(host.Key("Run"), "3 ");
    QTest::keyClick(run, Qt::Key_Home);
    QTest::keyClick(run, Qt::Key_Space);
    EXPECT_EQ(host.Key("Run"), " 3 ");
}

// A value the exchange file cannot take (one with a line break, here) leaves
// its row without a key, whether the row showed a value before or not; the host
// cannot tell the one row from the other by the file, so the grid names the
// rows itself, until a value of the row is recorded or the grid is given
// another object.
TEST(PlovikProperties, RowsTheExchangeFileDidNotTakeAreNamedUntilRecorded)
{
    using namespace std::string_literals;
    GridHost host;
    const std::vector<Property> rows = { { "Run", "3" }, { "Script1", "" }, { "Script2", "b.txt" },
        { "Command Line", "1\n2" } };
    // The grid returns the names of unrecorded rows, each ended by a NUL; the std::string literals
    // keep those NULs in the comparison.
    const auto unrecorded = [&host] { return host.Grid().Call(dispidUnrecordedRows).ToText(); };
    host.Fill(rows);
    // Only Command Line is listed, because its loaded value holds a line break; the empty Script1
    // counts as recorded.
    EXPECT_EQ(unrecorded(), "Command Line\0"s);

    host.ValueBox(1)->setText(QStringLiteral("two\nlines.txt"));
    host.ValueBox(2)->setText(QStringLiteral("two\nlines.txt"));
    // Both values now hold a line break, so neither key is in the file, and both names join the
    // list after Command Line.
    EXPECT_EQ(host.Key("Script1"), std::nullopt);
    EXPECT_EQ(host.Key("Script2"), std::nullopt);
    EXPECT_EQ(unrecorded(), "Command Line\0Script1\0Script2\0"s);

    // A value without a line break is written again and takes Script2 off the list, while Script1
    // stays on it.
    host.ValueBox(2)->setText(QStringLiteral("lines.txt"));
    EXPECT_EQ(host.Key("Script2"), "lines.txt");
    EXPECT_EQ(unrecorded(), "Command Line\0Script1\0"s);

    // Another SetINI empties the list, and so does ResetProps below; a new Fill lists Command Line
    // again.
    host.SetINI(host.ini, "CreateObject", "8");
    EXPECT_EQ(unrecorded(), "");
    host.Fill(rows);
    EXPECT_EQ(unrecorded(), "Command Line\0"s);
    host.ResetProps();
    EXPECT_EQ(unrecorded(), "");
}

TEST(PlovikProperties, NameBoxIsTheKeyAndAnEmptyNameWritesNothing)
{
    GridHost host;
    host.Fill({{"Range", "30"}});
    // A filled box has its caret before the first character.
    QTest::keyClick(host.NameBox(0), Qt::Key_End);
    // Appending X to the name and 1 to the value writes 301 under the key RangeX, while the old
    // Range=30 stays in the file.
    QTest::keyClicks(host.NameBox(0), "X");
    QTest::keyClick(host.ValueBox(0), Qt::Key_End);
    QTest::keyClick(host.ValueBox(0), Qt::Key_1);
    EXPECT_EQ(host.Key("RangeX"), "301");

    // With the name box empty, typing 2 into the value writes nothing, so the section still holds
    // only the two earlier keys.
    host.NameBox(0)->clear();
    QTest::keyClick(host.ValueBox(0), Qt::Key_2);
    EXPECT_EQ(host.Section("Properties"), (std::vector<std::string>{"Range=30", "RangeX=301"}));
}

TEST(PlovikProperties, LoadDataOutsideTheTableFailsWithTheSubscriptError)
{
    GridHost host;
    host.ResetProps();
    // Indexes 51 and -1 lie outside entries 0 to 50, and both give error 9.
    EXPECT_EQ(test::ErrorNumber([&] { host.LoadText(51, "Late", "v"); }), 9);
    EXPECT_EQ(test::ErrorNumber([&] { host.LoadText(-1, "Early", "v"); }), 9);
    // Entry 3 is in range but slot 9 is not, since slots run from 0 to 8; this call fails with 9
    // as well.
    EXPECT_EQ(test::ErrorNumber([&] { host.Grid().Call(dispidLoadData, {"Three", int16_t{3}, "v", int16_t{9}, int16_t{1}}); }),
              9);
    host.UpdateProps();
    // Only entry 3's name was stored: its row shows the name and leaves its value controls as they were.
    for (int row = 0; row < 30; ++row)
        EXPECT_EQ(host.Name(row), row == 3 ? "Three" : "") << row;
    EXPECT_FALSE(host.ValueBox(3)->isEnabled());
    EXPECT_EQ(host.Value(3), "");
}

TEST(PlovikProperties, LoadDataTakesItsArgumentsByReferenceAndReturnsZero)
{
    GridHost host;
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "1");
    Variant name("Range");
    Variant index(int16_t{4});
    Variant value(30.0);
    Variant slot(int16_t{0});
    Variant kind(int16_t{1});
    // Every argument goes by reference. The call returns a 16-bit zero and leaves the referenced
    // variants as they were.
    const Variant result = host.Grid().Call(dispidLoadData, {Variant::Ref(name), Variant::Ref(index),
                                                             Variant::Ref(value), Variant::Ref(slot),
                                                             Variant::Ref(kind)});
    EXPECT_EQ(result, Variant(int16_t{0}));
    EXPECT_EQ(name, Variant("Range"));
    EXPECT_EQ(value, Variant(30.0));

    host.UpdateProps();
    // The double 30.0 is written as 30.
    EXPECT_EQ(host.Key("Range"), "30");
    // Two loads of one slot keep the second.
    host.LoadText(4, "Range", "40");
    host.UpdateProps();
    EXPECT_EQ(host.Value(4), "40");
}

TEST(PlovikProperties, WrongCallsReportTheirErrors)
{
    GridHost host;
    // An unknown dispatch id gives 438, and too few arguments to SetINI give 450.
    EXPECT_EQ(test::ErrorNumber([&] { host.Grid().Call(0x60030099); }), 438);
    EXPECT_EQ(test::ErrorNumber([&] { host.Grid().Call(dispidSetINI, {"only one"}); }), 450);
    // An index that is not a number gives 13; 70000, too large for the 16-bit index, gives 6.
    EXPECT_EQ(test::ErrorNumber([&] { host.Grid().Call(dispidLoadData, {"N", "x", "v", int16_t{0}, int16_t{1}}); }), 13);
    EXPECT_EQ(test::ErrorNumber([&] { host.Grid().Call(dispidLoadData, {"N", 70000, "v", int16_t{0}, int16_t{1}}); }), 6);
    // Names resolve without regard to case.
    EXPECT_EQ(host.Grid().IdOfName("loaddata"), dispidLoadData);
}

// A list entry: slots 0 to 8 are the items, the hot index the preselected one.
void loadList(const GridHost& host, int16_t index, const std::vector<std::string>& items, const std::string& hot)
{
    // Each item is a LoadData call of its own, carrying its slot number, the list kind and, as a
    // sixth argument, the hot index, which is repeated in every call.
    for (std::size_t slot = 0; slot < items.size(); ++slot)
        host.Grid().Call(dispidLoadData,
                         {"Kind", index, items[slot], static_cast<int16_t>(slot), int16_t{ptList}, hot});
}

TEST(PlovikProperties, ListRowShowsItsItemsWithTheHotOneSelected)
{
    GridHost host;
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "1");
    loadList(host, 0, {"a", "", "b"}, "1");
    // UpdateProps runs twice to show that a second run does not add the items again: the count
    // below stays at 2.
    host.UpdateProps();
    host.UpdateProps();

    QComboBox* combo = host.Combo(0);
    EXPECT_TRUE(host.Shown(combo));
    EXPECT_FALSE(host.Shown(host.ValueBox(0)));
    EXPECT_FALSE(host.Shown(host.Button(0)));
    // The empty slot gives no item, so hot 1 selects the second shown item, b, and not slot 1.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "a");
    EXPECT_EQ(combo->itemText(1), "b");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "b");
    // Preselecting writes nothing.
    EXPECT_EQ(host.Key("Kind"), std::nullopt);

    // Typing and choosing from the list both write the row.
    QTest::keyClick(combo->lineEdit(), Qt::Key_End);
    // Typing into the combo's line edit writes the row at each key, as a value box does.
    QTest::keyClick(combo->lineEdit(), Qt::Key_2);
    EXPECT_EQ(host.Key("Kind"), "b2");
    // Key_Up moves to the previous item, and choosing an item writes the row too.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), "a");
    EXPECT_EQ(host.Key("Kind"), "a");
    // Shown again, the row preselects the item last chosen.
    host.UpdateProps();
    EXPECT_EQ(combo->currentText(), "a");
    // A list gains no item from what the user typed.
    QTest::keyClick(combo->lineEdit(), Qt::Key_X);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), 2);
}

TEST(PlovikProperties, ListRowWithoutTheHotItemEndsUpdatePropsAtThatRow)
{
    // With two items only hot 0 and 1 fit: 5, -2 and 2.5 fail while 0.5 passes. With no item, 0
    // fails and -1 passes.
    const struct {
        std::vector<std::string> items;
        std::string hot;
        bool fails;
    } cases[] = {
        {{"a", "b"}, "5", true},  {{"a", "b"}, "-2", true}, {{""}, "0", true},
        {{""}, "-1", false},      {{"a", "b"}, "0.5", false}, {{"a", "b"}, "2.5", true},
    };
    for (const auto& c : cases) {
        GridHost host;
        host.Fill({{"A0", "1"}, {"B0", "2"}, {"C0", "3"}});
        // A new table without ResetProps: the rows still show the old one.
        host.LoadText(0, "A", "x");
        loadList(host, 1, c.items, c.hot);
        host.LoadText(2, "C", "z");
        host.UpdateProps();

        EXPECT_EQ(host.Name(0), "A");
        if (c.fails) {
            // The failing list row ends UpdateProps. Row 1 loses its name and shows an empty value
            // box with a hidden, empty combo. Row 2, after it, keeps C0 and 3 from the first
            // table.
            EXPECT_EQ(host.Name(1), "") << c.hot;
            EXPECT_EQ(host.Value(1), "");
            EXPECT_TRUE(host.Shown(host.ValueBox(1)));
            EXPECT_FALSE(host.Shown(host.Combo(1)));
            EXPECT_EQ(host.Combo(1)->count(), 0);
            EXPECT_EQ(host.Name(2), "C0");
            EXPECT_EQ(host.Value(2), "3");
        } else {
            EXPECT_EQ(host.Name(1), "Kind") << c.hot;
            EXPECT_TRUE(host.Shown(host.Combo(1)));
            EXPECT_EQ(host.Name(2), "C");
        }
    }
}

TEST(PlovikProperties, SetScrolerMaximumFollowsEntriesAndHeight)
{
    const struct {
        int heightPx;
        std::size_t entries;
        int maximum;
    } cases[] = {{419, 27, 5}, {57, 27, 24}, {570, 27, 0}, {57, 0, 0}, {60, 4, 1}};
    for (const auto& c : cases) {
        GridHost host(270, c.heightPx);
        auto rows = BotProperties();
        rows.resize(c.entries);
        host.Fill(rows);
        EXPECT_EQ(host.ScrollBar()->maximum(), c.maximum) << c.heightPx << " " << c.entries;
        EXPECT_EQ(host.ScrollBar()->minimum(), 0);
    }
}

TEST(PlovikProperties, RowsBeyondTheTablesEndTakeTheErrorPath)
{
    GridHost host(270, 57); // three rows in view
    const auto bot = BotProperties();
    host.Fill(bot);
    // There are 27 entries and three rows in view: 27 - 3 = 24.
    ASSERT_EQ(host.ScrollBar()->maximum(), 24);
    // Rows 27 and 28 get names typed straight into their boxes, to see which of them the scroll
    // overwrites.
    host.NameBox(27)->setText("gone");
    host.NameBox(28)->setText("kept");

    host.ScrollBar()->setValue(24);
    // At position 24, rows 0 to 2 show entries 24 to 26.
    EXPECT_EQ(host.Name(0), "Script9");
    EXPECT_EQ(host.Name(2), "Reset");
    EXPECT_EQ(host.Name(3), "Trainer"); // entry 27 has no name: the row keeps entry 3
    // Row 27 would show entry 51, which is beyond the table. Its name is cleared, while row 28,
    // after it, keeps the text typed into it.
    EXPECT_EQ(host.Name(27), "");
    EXPECT_EQ(host.Name(28), "kept");
}

TEST(PlovikProperties, ShorterTableBringsTheScrollPositionBack)
{
    GridHost host(270, 57);
    host.Fill(BotProperties());
    host.ScrollBar()->setValue(24);

    host.Fill({{"Type", "Me"}, {"Position", "0;0"}, {"Direction", "0"}, {"Option", "1"}});
    // Four entries in three rows give a maximum of 1. The position of 24 falls back to it, so the
    // rows show entries 1 to 3.
    EXPECT_EQ(host.ScrollBar()->maximum(), 1);
    EXPECT_EQ(host.ScrollBar()->value(), 1);
    EXPECT_EQ(host.Name(0), "Position");
    EXPECT_EQ(host.Name(2), "Option");
    EXPECT_EQ(host.Section("Properties"),
              (std::vector<std::string>{"Type=Me", "Position=0;0", "Direction=0", "Option=1"}));
}

TEST(PlovikProperties, ResetPropsEmptiesTheRowsButKeepsTheScrollPosition)
{
    GridHost host(270, 57);
    host.Fill({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}});
    // A list entry and a file entry give the rows a combo and a button for the reset to hide.
    loadList(host, 5, {"a"}, "0");
    host.LoadText(6, "F", "f.txt", ptFile);
    host.UpdateProps();
    host.ScrollBar()->setValue(2);

    host.ResetProps();
    // The position stays at 2 even though the rows are emptied.
    EXPECT_EQ(host.ScrollBar()->value(), 2);
    for (int row = 0; row < 30; ++row) {
        EXPECT_EQ(host.Name(row), "");
        EXPECT_EQ(host.Value(row), "");
        EXPECT_TRUE(host.Shown(host.ValueBox(row)));
        EXPECT_FALSE(host.ValueBox(row)->isEnabled());
        EXPECT_FALSE(host.Shown(host.Button(row)));
        EXPECT_FALSE(host.Shown(host.Combo(row)));
        EXPECT_EQ(host.Combo(row)->count(), 0);
    }
    EXPECT_EQ(host.Exchange().SectionNames(), std::vector<std::string>{});
}

TEST(PlovikProperties, FileButtonPutsTheChosenFilesNameIntoTheRow)
{
    GridHost host(270, 57);
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "3");
    host.LoadText(0, "Script1", "old.txt", ptFile);
    for (int16_t e = 1; e < 5; ++e)
        host.LoadText(e, "P" + std::to_string(e), "v");
    host.UpdateProps();
    // Five entries with three rows in view make the maximum 2, which the scroll to 2 below needs.
    host.SetScroler();
    ASSERT_TRUE(host.Shown(host.Button(0)));
    ASSERT_TRUE(host.ValueBox(0)->isEnabled());

    // The host's dialog stub hands out queued answers. The dotted folder shows that only the part
    // after the last slash is kept.
    host.dialogs.files.push_back("/home/author/my.missions/bot1.txt");
    QTest::mouseClick(host.Button(0), Qt::LeftButton);
    ASSERT_EQ(host.dialogs.fileRequests.size(), 1u);
    // The request is for an open dialog, not a save dialog, with a filter for txt scripts and no
    // start folder or title.
    EXPECT_EQ(host.dialogs.fileRequests[0].filter, "Scripts(*.txt)|*.txt");
    EXPECT_FALSE(host.dialogs.fileRequests[0].save);
    EXPECT_EQ(host.dialogs.fileRequests[0].initDir, "");
    EXPECT_EQ(host.dialogs.fileRequests[0].title, "");
    EXPECT_EQ(host.Value(0), "bot1.txt");
    EXPECT_EQ(host.Key("Script1"), "bot1.txt");

    // A nullopt answer leaves the value as it was.
    host.dialogs.files.push_back(std::nullopt);
    QTest::mouseClick(host.Button(0), Qt::LeftButton);
    EXPECT_EQ(host.Value(0), "bot1.txt");

    // The chosen name went into the table: scrolled away and back, the row still shows it.
    host.ScrollBar()->setValue(2);
    host.ScrollBar()->setValue(0);
    EXPECT_EQ(host.Value(0), "bot1.txt");
}

TEST(PlovikProperties, FileNameIsTheLastPartOfThePath)
{
    // Dots in folder names, a name without an extension and a name with several dots all keep
    // everything after the last slash.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/m/base.txt", "base.txt"},
        {"/x/run.text", "run.text"},
        {"/home/a.b/mission/bot1.txt", "bot1.txt"},
        {"/scripts/README", "README"},
        {"/scripts/v1.2.txt", "v1.2.txt"},
    };
    GridHost host;
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "3");
    host.LoadText(0, "Script1", "", ptFile);
    host.UpdateProps();
    for (const auto& c : cases) {
        host.dialogs.files.push_back(c.path);
        QTest::mouseClick(host.Button(0), Qt::LeftButton);
        EXPECT_EQ(host.Value(0), c.name) << c.path;
        EXPECT_EQ(host.Key("Script1"), c.name) << c.path;
    }
}

TEST(PlovikProperties, FileButtonOfARowPastTheTableStillFillsItsBox)
{
    GridHost host(270, 57);
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "3");
    for (int16_t e = 0; e < 30; ++e)
        host.LoadText(e, "S" + std::to_string(e), "", ptFile);
    host.UpdateProps();
    host.SetScroler();
    host.ScrollBar()->setValue(host.ScrollBar()->maximum()); // 27: rows 24 to 29 are past entry 50
    // The rows past the table keep what they showed before the scroll, so row 29 still names S29
    // and shows its button.
    ASSERT_TRUE(host.Shown(host.Button(29)));
    ASSERT_EQ(host.Name(29), "S29");

    host.dialogs.files.push_back("/m/late.txt");
    // The button still fills its box and writes the chosen name under the row's shown name, S29.
    QTest::mouseClick(host.Button(29), Qt::LeftButton);
    EXPECT_EQ(host.Value(29), "late.txt");
    EXPECT_EQ(host.Key("S29"), "late.txt");
}

TEST(PlovikProperties, ResizeLaysOutTheColumnsWithinTheSizeBounds)
{
    GridHost host(209, 419); // 3135 twips wide
    QWidget* grid = host.grid;
    EXPECT_EQ(grid->width(), 209);
    // Pixels are the GridLayout twips divided by 15: 2880 / 15 = 192, 1298 / 15 = 86.5 shown as
    // 87, 1268 / 15 = 84.53 shown as 85, and 1612 / 15 = 107.47 shown as 107.
    EXPECT_EQ(host.ScrollBar()->x(), 192);         // 2880 twips
    EXPECT_EQ(host.ScrollBar()->height(), 419);
    EXPECT_EQ(host.NameBox(0)->width(), 87);        // 1298
    EXPECT_EQ(host.ValueBox(0)->x(), 85);           // 1268
    EXPECT_EQ(host.ValueBox(0)->width(), 107);      // 1612
    // A list row's combo takes exactly the value box's place.
    EXPECT_EQ(host.Combo(29)->geometry(), host.ValueBox(29)->geometry());
    EXPECT_EQ(host.Button(7)->x(), 173);            // 2595
    EXPECT_EQ(host.ValueBox(7)->y(), 7 * 19 - 1);    // a pitch of 285 twips

    const struct {
        int width, height;
        int boundWidth, boundHeight;
    } cases[] = {{134, 419, 150, 419}, {270, 60, 270, 60}, {270, 600, 270, 570}, {270, 33, 270, 57}};
    for (const auto& c : cases) {
        host.container.resize(c.width, c.height);
        EXPECT_EQ(grid->size(), QSize(c.boundWidth, c.boundHeight)) << c.width << "x" << c.height;
        EXPECT_EQ(host.ScrollBar()->height(), c.boundHeight);
    }
}

TEST(PlovikProperties, ColoursPersistThroughTheHostsPropertyBag)
{
    const auto defaultColor = Variant(static_cast<int32_t>(0x80000005u));
    MemoryPropertyBag saved;
    {
        GridHost host;
        EXPECT_EQ(host.Grid().Get(dispidTitalBackColor), defaultColor);
        EXPECT_EQ(host.Grid().Get(dispidValueBackColor), defaultColor);
        // Default colours leave the container with nothing to save.
        EXPECT_FALSE(host.container.PropertiesChanged());

        const QPalette before = host.grid->palette();
        host.Grid().Put(dispidTitalBackColor, int32_t{255});
        EXPECT_EQ(host.Grid().Get(dispidTitalBackColor), Variant(int32_t{255}));
        EXPECT_TRUE(host.container.PropertiesChanged());
        // Putting a colour marks the properties as changed but leaves the palette as it was.
        EXPECT_EQ(host.grid->palette(), before);

        // Saving clears the changed flag and stores only the colour that was put.
        saved = host.container.SaveProperties();
        EXPECT_FALSE(host.container.PropertiesChanged());
        ASSERT_EQ(saved.Values().size(), 1u);
        EXPECT_EQ(saved.Values().at("TitalBackColor"), Variant(int32_t{255}));
    }
    GridHost reloaded;
    // A new control created from the saved bag gets the stored colour back, and the unsaved colour
    // its default.
    reloaded.container.Create(kPlovikPropertiesProgId, &saved, ComponentLoader(test::BinDir()));
    EXPECT_EQ(reloaded.Grid().Get(dispidTitalBackColor), Variant(int32_t{255}));
    EXPECT_EQ(reloaded.Grid().Get(dispidValueBackColor), defaultColor);

    MemoryPropertyBag broken;
    // A stored value that is no colour is ignored at load, leaving the default.
    broken.Write("ValueBackColor", "not a colour");
    reloaded.container.Create(kPlovikPropertiesProgId, &broken, ComponentLoader(test::BinDir()));
    EXPECT_EQ(reloaded.Grid().Get(dispidValueBackColor), defaultColor);
}

TEST(PlovikProperties, TwoGridsShareTheExchangeFileOfTheLaterSetINI)
{
    GridHost first;
    GridHost second;
    first.Fill({{"Range", "30"}});
    // The second grid's SetINI comes later, so the first grid's edit below lands in the second
    // grid's file, while the first grid's own file keeps 30.
    second.SetINI(second.ini, "CreateObject", "2");

    QTest::keyClick(first.ValueBox(0), Qt::Key_End);
    QTest::keyClick(first.ValueBox(0), Qt::Key_1);
    EXPECT_EQ(second.Key("Range"), "301");
    EXPECT_EQ(first.Key("Range"), "30");
}

// Where a box's caret stands on the screen, from its left edge; QLineEdit scrolls
// its text so that the caret is in view, and settles the scroll when it paints.
int caretLeft(QLineEdit* box)
{
    // grab paints the box, which settles its scroll before the caret's place is read.
    box->grab();
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

TEST(PlovikProperties, FilledBoxesShowTheirTextFromTheFirstCharacter)
{
    GridHost host(209, 419); // the editor's grid, 3135 x 6285 twips
    auto bot = BotProperties();
    bot[14].value = "-difficulty hard -respawn never -loadout heavy";
    bot[16].value = "a_rather_long_script_name_for_bot_one.txt";
    // The editor's own names fit their boxes; a host may load longer ones.
    bot[9].name = "Magnify Damage At Long Range";
    bot[10].name = "Proxy Activate After A Delay";
    host.Fill(bot);

    for (QLineEdit* box : {host.NameBox(9), host.NameBox(10), host.ValueBox(14), host.ValueBox(16)}) {
        SCOPED_TRACE(box->text().toStdString());
        // Each text must be wider than its box, or the check on the caret's place would pass for
        // any text.
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width() - 4)
            << "a text wider than its box";
        EXPECT_EQ(box->cursorPosition(), 0);
        // The first character stands at the box's left edge, inside its frame.
        EXPECT_LE(caretLeft(box), 4);
    }
    test::SaveScreenshot(host.grid->grab().toImage(), "grid-bot.png");
    // Rows shown again by the scroll bar start at the front too.
    host.ScrollBar()->setValue(5);
    // At position 5, row 4 shows entry 9 and row 11 shows entry 16, the long texts, loaded again
    // into their boxes.
    EXPECT_EQ(host.Name(4), "Magnify Damage At Long Range");
    EXPECT_EQ(host.NameBox(4)->cursorPosition(), 0);
    EXPECT_EQ(host.ValueBox(11)->cursorPosition(), 0);
}

TEST(PlovikProperties, EditingKeepsTheCaretWhereTheUserPutsIt)
{
    GridHost host;
    host.Fill({{"Command Line", "-alpha -beta"}});
    QLineEdit* value = host.ValueBox(0);

    QTest::keyClick(value, Qt::Key_Right);
    QTest::keyClick(value, Qt::Key_Right);
    // Two Right presses put the caret after -a. X goes in there, and the write does not move the
    // caret from 3.
    QTest::keyClick(value, Qt::Key_X);

    EXPECT_EQ(host.Value(0), "-axlpha -beta");
    EXPECT_EQ(value->cursorPosition(), 3);
    EXPECT_EQ(host.Key("Command Line"), "-axlpha -beta");
    QTest::keyClick(value, Qt::Key_End);
    QTest::keyClick(value, Qt::Key_Y);
    // The 13 characters plus Y make 14, so End still reaches the end after a write.
    EXPECT_EQ(value->cursorPosition(), 14);
}

TEST(PlovikProperties, EightBitTextIsShownAndWrittenBackByteForByte)
{
    GridHost host;
    // The values mix UTF-8, lone 8-bit bytes and byte-order marks, and one name holds an 8-bit
    // byte too.
    const std::vector<Property> rows = {
        { "Type", "WheeledShooter" },
        { "Command Line", "\xE9" },
        { "Script1", "b\xE9t.txt" },
        { "Script2", "b\xC3\xA9t \xE2\x82\xAC.txt" },
        { "Script3", "\xC3\x28\xED\xA0\x80\xEF\x9E\x80" },
        { "N\xE4me", "x" },
        { "Script4", test::kBom + "bom.txt" },
        { "Script5", test::kSwappedBom + "ab.txt" },
    };
    host.Fill(rows);

    // Unedited rows reach the exchange file as they were loaded.
    EXPECT_EQ(host.Section("Properties"), ExpectedEntries(rows));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        EXPECT_EQ(QtToText8(host.NameBox(row)->text()), rows[static_cast<std::size_t>(row)].name);
        EXPECT_EQ(QtToText8(host.ValueBox(row)->text()), rows[static_cast<std::size_t>(row)].value);
        // No byte turns into the replacement character, so every value converts back unchanged.
        EXPECT_FALSE(host.ValueBox(row)->text().contains(QChar(QChar::ReplacementCharacter))) << row;
    }
    // UTF-8 shows as its characters; a Latin-1 byte as one character of its own.
    EXPECT_EQ(host.ValueBox(3)->text(), QStringLiteral("b\u00E9t \u20AC.txt"));
    // b, the byte, t and .txt make 7 characters: the lone byte is one character.
    EXPECT_EQ(host.ValueBox(2)->text().size(), 7);
    // Byte-order marks are characters of the value, at its front as well.
    EXPECT_EQ(host.ValueBox(6)->text(), QStringView(u"\uFEFFbom.txt").toString());
    EXPECT_EQ(host.ValueBox(7)->text(), QStringView(u"\uFFFEab.txt").toString());
    test::SaveScreenshot(host.grid->grab().toImage(), "grid-8bit.png");

    // An edit changes what was typed and nothing else.
    QTest::keyClick(host.ValueBox(2), Qt::Key_End);
    QTest::keyClick(host.ValueBox(2), Qt::Key_Backspace);
    // Backspace removes the final t, and only that byte changes.
    EXPECT_EQ(host.Key("Script1"), "b\xE9t.tx");
    QTest::keyClick(host.ValueBox(5), Qt::Key_End);
    QTest::keyClick(host.ValueBox(5), Qt::Key_Y);
    // A name holding an 8-bit byte still keys the writes of its row.
    EXPECT_EQ(host.Key("N\xE4me"), "xy");
}

// A script is found by its file's name: the value takes the bytes of the name the
// dialog chose, in Qt's file-name encoding, and shows them as 8-bit text.
TEST(PlovikProperties, TheFileButtonWritesTheBytesThatNameTheChosenFile)
{
    // Each expected value is the chosen path's last part as the bytes Qt's file-name encoding
    // gives it, with a byte-order mark kept.
    const struct {
        QString chosen;
        std::string value;
    } cases[] = {
        { QStringLiteral("/home/author/b\u00E9se.txt"), "b\xC3\xA9se.txt" },
        { QStringLiteral("/home/author/b\uF7E9se.txt"), "b\xEF\x9F\xA9se.txt" },
        { QStringLiteral("/home/author/\uF7FF.txt"), "\xEF\x9F\xBF.txt" },
        { QStringView(u"/m/\uFEFFbom.txt").toString(), test::kBom + "bom.txt" },
    };
    GridHost host;
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "3");
    host.LoadText(0, "Script1", "", ptFile);
    host.UpdateProps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        host.dialogs.files.push_back(c.chosen);
        QTest::mouseClick(host.Button(0), Qt::LeftButton);
        EXPECT_EQ(host.Key("Script1"), c.value);
        // The box's text, converted back to 8-bit text, gives the same bytes as the file.
        EXPECT_EQ(QtToText8(host.ValueBox(0)->text()), c.value);
    }
}

TEST(PlovikProperties, ListItemsKeepTheirBytes)
{
    GridHost host;
    host.ResetProps();
    host.SetINI(host.ini, "CreateObject", "1");
    // One item is in lone 8-bit bytes and one in UTF-8.
    loadList(host, 0, {"\xE9t\xE9", "caf\xC3\xA9"}, "0");
    host.UpdateProps();

    QComboBox* combo = host.Combo(0);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("caf\u00E9"));
    // The combo's text starts at its first character, as the value boxes' text does.
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
    QTest::keyClick(combo, Qt::Key_Down);
    // Down and Up each choose an item and write its bytes unchanged.
    EXPECT_EQ(host.Key("Kind"), "caf\xC3\xA9");
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(host.Key("Kind"), "\xE9t\xE9");
}

} // namespace
} // namespace scrivala
