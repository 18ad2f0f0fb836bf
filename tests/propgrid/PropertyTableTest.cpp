/*
 * Tests of PropertyTable: how LoadData fills an entry's name, slot text, kind and hot slot, and
 * how the hot slot keeps only the leading number of its text. It also checks that an entry index
 * or slot out of range gives error 9, and what is kept when that happens. The last test covers
 * FirstUnnamed together with Clear. Each test works on a fresh table and reads errors as numbers
 * through test::ErrorNumber.
 */
#include "platform/ComError.h"
#include "propgrid/PropertyTable.h"
#include "tests/propgrid/ErrorNumber.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

TEST(PropertyTable, LoadDataStoresNameSlotKindAndHotIndex)
{
    PropertyTable table;
    table.LoadData("Range", 4, "30", 0, 1, std::nullopt);
    EXPECT_EQ(table.PropNames(4), "Range");
    EXPECT_EQ(table.PropLists(4, 0), "30");
    EXPECT_EQ(table.PropLists(4, PropertyTable::kHotSlot), "0");
    EXPECT_EQ(table.PropTypes(4), "1");

    // Reloading index 4 replaces slot 0 and the kind. The hot text "x" has no leading number, so
    // the hot slot stays "0".
    table.LoadData("Range", 4, "31", 0, -2, std::string("x"));
    EXPECT_EQ(table.PropLists(4, 0), "31");
    EXPECT_EQ(table.PropTypes(4), "-2");
    EXPECT_EQ(table.PropLists(4, PropertyTable::kHotSlot), "0");
}

TEST(PropertyTable, HotIndexIsTheLeadingNumberOfItsText)
{
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {{"2", "2"}, {"x", "0"}, {" 2.5abc", "2.5"}, {"-1", "-1"}, {"", "0"}, {"1,5", "1"}};
    for (const auto& c : cases) {
        PropertyTable table;
        table.LoadData("Kind", 0, "a", 0, 2, std::string(c.text));
        EXPECT_EQ(table.PropLists(0, PropertyTable::kHotSlot), c.stored) << c.text;
    }
}

TEST(PropertyTable, OutOfRangeIndexStoresNothingAndSlotOutOfRangeOnlyTheName)
{
    PropertyTable table;
    // Indexes 51 and -1 both lie outside the entries, so neither call names anything and
    // FirstUnnamed stays 0.
    EXPECT_EQ(test::ErrorNumber([&] { table.LoadData("X", 51, "v", 0, 1, std::nullopt); }), 9);
    EXPECT_EQ(test::ErrorNumber([&] { table.LoadData("X", -1, "v", 0, 1, std::nullopt); }), 9);
    EXPECT_EQ(table.FirstUnnamed(), 0);

    // A slot out of range still stores the name, but leaves the kind and the hot slot empty.
    EXPECT_EQ(test::ErrorNumber([&] { table.LoadData("Three", 3, "v", 9, 1, std::nullopt); }), 9);
    EXPECT_EQ(table.PropNames(3), "Three");
    EXPECT_EQ(table.PropTypes(3), "");
    EXPECT_EQ(table.PropLists(3, PropertyTable::kHotSlot), "");
    EXPECT_EQ(test::ErrorNumber([&] { table.LoadData("Three", 3, "v", -1, 1, std::nullopt); }), 9);
}

TEST(PropertyTable, FirstUnnamedAndClear)
{
    PropertyTable table;
    for (int16_t e = 0; e < 27; ++e)
        table.LoadData("P" + std::to_string(e), e, "v", 0, 1, std::nullopt);
    EXPECT_EQ(table.FirstUnnamed(), 27);
    for (int16_t e = 27; e < PropertyTable::kEntries; ++e)
        table.LoadData("P", e, "", 0, 1, std::nullopt);
    // With every entry named, FirstUnnamed gives 51, one past the last entry. An empty value does
    // not make an entry unnamed.
    EXPECT_EQ(table.FirstUnnamed(), 51);

    table.Clear();
    EXPECT_EQ(table.FirstUnnamed(), 0);
    EXPECT_EQ(table.PropLists(26, 0), "");
    EXPECT_EQ(table.PropTypes(26), "");
}

} // namespace
} // namespace scrivala
