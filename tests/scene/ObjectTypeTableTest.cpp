/*
 * Checks ObjectTypeTable against a table kept in the test. kGroups lists runs of consecutive type
 * numbers that share one radius, and the first test walks every keyword in each run, checking
 * number to keyword, number to radius and keyword to number. It then checks the entry count and
 * that every number up to kLastSlot not in kGroups is an empty slot. The other tests fix exact
 * keyword matching and the answers for numbers outside the slot range.
 */
#include "scene/ObjectTypeTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace scrivala {
namespace {

// The types by group: consecutive numbers from `first`, one radius for the row.
struct Group {
    int16_t first;
    std::vector<std::string> keywords;
    // Compared with EXPECT_EQ to the table's float, so it must be the same float value; 5.1f for
    // number 500 differs from the double 5.1.
    float radius;
};

// Groups are listed in increasing number order. Numbers between groups, such as 1, 24 or 62, are
// the empty slots the first test checks.
const std::vector<Group> kGroups = {
    { 2, { "Portico" }, 31 },
    { 3, { "SpaceShip" }, 18 },
    { 4, { "Derrick" }, 1.75f },
    { 5, { "BotFactory", "PowerStation" }, 4.75f },
    { 7, { "Converter" }, 3.75f },
    { 8, { "RepairCenter" }, 4 },
    { 9, { "DefenseTower" }, 1.5f },
    { 10, { "AlienNest" }, 1 },
    { 11, { "ResearchCenter" }, 2.5f },
    { 12, { "RadarStation" }, 1.5f },
    { 13, { "PowerPlant" }, 2.75f },
    { 14, { "AutoLab" }, 4 },
    { 15, { "NuclearPlant" }, 5.75f },
    { 16, { "StartArea", "GoalArea" }, 2.25f },
    { 18, { "ExchangePost" }, 1.5f },
    { 19, { "PowerCaptor" }, 5.25f },
    { 20, { "Target1" }, 6.5f },
    { 21, { "Target2" }, 0.75f },
    { 22, { "Vault" }, 5 },
    { 23, { "Houston" }, 17.5f },
    { 31, { "TitaniumOre", "UraniumOre", "Titanium", "PowerCell", "NuclearCell", "OrgaMatter", "BlackBox", "TNT" },
        0.25f },
    { 50, { "PowerSpot", "TitaniumSpot", "UraniumSpot", "KeyASpot", "KeyBSpot", "KeyCSpot", "KeyDSpot" }, 0.25f },
    { 60, { "Mine" }, 0.75f },
    { 61, { "Firework" }, 0.5f },
    { 63, { "Bag" }, 0.75f },
    { 70, { "Greenery0", "Greenery1", "Greenery2", "Greenery3", "Greenery4" }, 3.5f },
    { 75, { "Greenery5", "Greenery6", "Greenery7", "Greenery8", "Greenery9" }, 1 },
    { 80, { "Greenery10" }, 4.5f },
    { 81, { "Greenery11", "Greenery12" }, 4.25f },
    { 83, { "Greenery13" }, 4.75f },
    { 84, { "Greenery14" }, 4.25f },
    { 85, { "Greenery15", "Greenery16", "Greenery17", "Greenery18", "Greenery19" }, 3.5f },
    { 90, { "Tree0" }, 4 },
    { 91, { "Tree1" }, 4.25f },
    { 92, { "Tree2" }, 5.75f },
    { 93, { "Tree3" }, 3.75f },
    { 100, { "PracticeBot" }, 1.25f },
    { 110, { "WheeledGrabber", "TrackedGrabber", "WingedGrabber", "LeggedGrabber" }, 1.25f },
    { 120, { "WheeledShooter", "TrackedShooter", "WingedShooter", "LeggedShooter" }, 1.25f },
    { 130, { "WheeledOrgaShooter", "TrackedOrgaShooter", "WingedOrgaShooter", "LeggedOrgaShooter" }, 1.25f },
    { 140, { "WheeledSniffer", "TrackedSniffer", "WingedSniffer", "LeggedSniffer" }, 1.25f },
    { 200, { "Thumper", "PhazerShooter", "Recycler", "Shielder" }, 1.75f },
    { 210, { "Subber", "TargetBot" }, 1.25f },
    { 250, { "WayPoint" }, 0.25f },
    { 260, { "BlueFlag", "RedFlag", "GreenFlag", "YellowFlag", "VioletFlag" }, 0.75f },
    { 270, { "KeyA", "KeyB", "KeyC", "KeyD" }, 0.25f },
    { 300, { "Me" }, 0.5f },
    { 302, { "Tech" }, 0.5f },
    { 400, { "Barrier0" }, 1.25f },
    { 401, { "Barrier1" }, 2.5f },
    { 500, { "AleinQueen" }, 5.1f },
    { 501, { "AlienEgg", "AlienAnt" }, 1 },
    { 503, { "AlienSpider" }, 0.75f },
    { 504, { "AlienWasp" }, 1 },
    { 505, { "AlienWorm" }, 1.25f },
    { 600, { "WreckBotw1", "WreckBotw2" }, 0.75f },
    { 602, { "WreckBott1", "WreckBott2" }, 1.75f },
    { 604, { "WreckBotr1", "WreckBotr2" }, 1.25f },
    { 606, { "RuinBotFactory" }, 4.75f },
    { 607, { "RuinDoor" }, 1 },
    { 608, { "RuinSupport" }, 0.75f },
    { 609, { "RuinRadar" }, 1 },
    { 610, { "RuinConvert" }, 3.75f },
    { 611, { "RuinBaseCamp" }, 12 },
    { 612, { "RuinHeadCamp" }, 7.25f },
    { 700, { "Quartz0" }, 0.75f },
    { 701, { "Quartz1" }, 1.25f },
    { 702, { "Quartz2" }, 1.5f },
    { 703, { "Quartz3" }, 3.25f },
    { 710, { "MegaStalk0" }, 3 },
    { 711, { "MegaStalk1" }, 2.25f },
    { 712, { "MegaStalk2" }, 2 },
    { 713, { "MegaStalk3" }, 4 },
    { 714, { "MegaStalk4", "MegaStalk5" }, 6 },
    { 731, { "Mushroom1", "Mushroom2" }, 0.75f },
    { 900, { "ApolloLEM" }, 4 },
    { 901, { "ApolloJeep" }, 2 },
    { 902, { "ApolloFlag" }, 1.5f },
    { 903, { "ApolloModule" }, 0.5f },
    { 904, { "ApolloAntenna" }, 0.75f },
    { 910, { "Home" }, 2.5f },
};

TEST(ObjectTypeTable, HoldsEveryTypeWithItsKeywordAndRadius)
{
    std::set<int16_t> numbers;
    for (const Group& g : kGroups) {
        for (std::size_t k = 0; k < g.keywords.size(); ++k) {
            // g.first + k is promoted to int, so the sum is cast back to int16_t to match the
            // lookup signatures.
            const auto n = static_cast<int16_t>(g.first + static_cast<int16_t>(k));
            numbers.insert(n);
            EXPECT_EQ(ObjectTypeTable::TypeNumToName(n), g.keywords[k]) << n;
            EXPECT_EQ(ObjectTypeTable::TypeNumToRadi(n), g.radius) << n;
            EXPECT_EQ(ObjectTypeTable::TypeNameToNum(g.keywords[k]), n) << g.keywords[k];
        }
    }
    // Counting distinct numbers also catches two overlapping groups, since a shared number would
    // be counted once and the size would fall short of kEntryCount.
    ASSERT_EQ(numbers.size(), ObjectTypeTable::kEntryCount);

    // Every other slot is empty: no keyword, and no radius except slot 0's.
    for (int16_t n = 0; n <= ObjectTypeTable::kLastSlot; ++n) {
        if (numbers.count(n))
            continue;
        // Inside the slot range an empty slot yields an empty string, while numbers outside the
        // range get nullopt.
        EXPECT_EQ(ObjectTypeTable::TypeNumToName(n), "") << n;
        EXPECT_EQ(ObjectTypeTable::TypeNumToRadi(n), n == 0 ? std::optional<float>(0.0f) : std::nullopt) << n;
    }
    // Entries() lists only the filled slots, so its size equals the count gathered from the
    // groups.
    EXPECT_EQ(ObjectTypeTable::Entries().size(), ObjectTypeTable::kEntryCount);
}

// Keywords must match byte for byte, with no case folding and no trimming, and a trailing null
// makes a different key. Any keyword not matched gives 0; AlienQueen gives 0 because the table's
// keyword is AleinQueen.
TEST(ObjectTypeTable, KeywordsMatchExactly)
{
    const struct {
        std::string keyword;
        int16_t number;
    } cases[] = {
        { "Portico", 2 },
        { "Home", 910 },
        { "AleinQueen", 500 },
        { "AlienQueen", 0 },
        { "portico", 0 },
        { " Portico", 0 },
        { "Portico ", 0 },
        { "", 0 },
        { std::string("Portico\0", 8), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectTypeTable::TypeNameToNum(c.keyword), c.number) << '"' << c.keyword << '"';
}

// Numbers below 0 or above the last slot give nullopt from both lookups. 1000 is still inside the
// range as an empty slot, while 1001 is already outside it.
TEST(ObjectTypeTable, LookupsOutsideTheSlotsAreRefused)
{
    for (int16_t n : { int16_t { -1 }, int16_t { 1001 }, int16_t { -32768 }, int16_t { 32767 } }) {
        EXPECT_EQ(ObjectTypeTable::TypeNumToName(n), std::nullopt) << n;
        EXPECT_EQ(ObjectTypeTable::TypeNumToRadi(n), std::nullopt) << n;
    }
    EXPECT_EQ(ObjectTypeTable::TypeNumToName(1000), "");
    EXPECT_EQ(ObjectTypeTable::TypeNumToRadi(500), 5.1f);
    // The stored radius is the float 5.1f, which differs from the double 5.1 once widened.
    EXPECT_NE(static_cast<double>(*ObjectTypeTable::TypeNumToRadi(500)), 5.1);
}

} // namespace
} // namespace scrivala
