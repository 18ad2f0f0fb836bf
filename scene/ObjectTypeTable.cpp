/*
 * Holds the object types as one compile-time array sorted by type number, so a number is found by
 * binary search and a keyword by a linear scan. The slot rules are applied in two steps: inTable
 * refuses numbers outside 0 to 1000, then entry tells a slot with an entry from an empty one.
 * TypeNumToRadi answers slot 0 before either step, because no entry carries number 0.
 */
#include "scene/ObjectTypeTable.h"

#include <algorithm>
#include <array>

namespace scrivala {

namespace {

// Grouped by kind but kept in ascending type number, which the static_assert below requires.
constexpr std::array<ObjectType, ObjectTypeTable::kEntryCount> kTypes { {
    // Structures
    { 2, "Portico", 31.0f },
    { 3, "SpaceShip", 18.0f },
    { 4, "Derrick", 1.75f },
    { 5, "BotFactory", 4.75f },
    { 6, "PowerStation", 4.75f },
    { 7, "Converter", 3.75f },
    { 8, "RepairCenter", 4.0f },
    { 9, "DefenseTower", 1.5f },
    { 10, "AlienNest", 1.0f },
    { 11, "ResearchCenter", 2.5f },
    { 12, "RadarStation", 1.5f },
    { 13, "PowerPlant", 2.75f },
    { 14, "AutoLab", 4.0f },
    { 15, "NuclearPlant", 5.75f },
    { 16, "StartArea", 2.25f },
    { 17, "GoalArea", 2.25f },
    { 18, "ExchangePost", 1.5f },
    { 19, "PowerCaptor", 5.25f },
    { 20, "Target1", 6.5f },
    { 21, "Target2", 0.75f },
    { 22, "Vault", 5.0f },
    { 23, "Houston", 17.5f },
    // Items
    { 31, "TitaniumOre", 0.25f },
    { 32, "UraniumOre", 0.25f },
    { 33, "Titanium", 0.25f },
    { 34, "PowerCell", 0.25f },
    { 35, "NuclearCell", 0.25f },
    { 36, "OrgaMatter", 0.25f },
    { 37, "BlackBox", 0.25f },
    { 38, "TNT", 0.25f },
    // Spots
    { 50, "PowerSpot", 0.25f },
    { 51, "TitaniumSpot", 0.25f },
    { 52, "UraniumSpot", 0.25f },
    { 53, "KeyASpot", 0.25f },
    { 54, "KeyBSpot", 0.25f },
    { 55, "KeyCSpot", 0.25f },
    { 56, "KeyDSpot", 0.25f },
    // Mine, firework and bag
    { 60, "Mine", 0.75f },
    { 61, "Firework", 0.5f },
    { 63, "Bag", 0.75f },
    // Greenery
    { 70, "Greenery0", 3.5f },
    { 71, "Greenery1", 3.5f },
    { 72, "Greenery2", 3.5f },
    { 73, "Greenery3", 3.5f },
    { 74, "Greenery4", 3.5f },
    { 75, "Greenery5", 1.0f },
    { 76, "Greenery6", 1.0f },
    { 77, "Greenery7", 1.0f },
    { 78, "Greenery8", 1.0f },
    { 79, "Greenery9", 1.0f },
    { 80, "Greenery10", 4.5f },
    { 81, "Greenery11", 4.25f },
    { 82, "Greenery12", 4.25f },
    { 83, "Greenery13", 4.75f },
    { 84, "Greenery14", 4.25f },
    { 85, "Greenery15", 3.5f },
    { 86, "Greenery16", 3.5f },
    { 87, "Greenery17", 3.5f },
    { 88, "Greenery18", 3.5f },
    { 89, "Greenery19", 3.5f },
    // Trees
    { 90, "Tree0", 4.0f },
    { 91, "Tree1", 4.25f },
    { 92, "Tree2", 5.75f },
    { 93, "Tree3", 3.75f },
    // Bots
    { 100, "PracticeBot", 1.25f },
    { 110, "WheeledGrabber", 1.25f },
    { 111, "TrackedGrabber", 1.25f },
    { 112, "WingedGrabber", 1.25f },
    { 113, "LeggedGrabber", 1.25f },
    { 120, "WheeledShooter", 1.25f },
    { 121, "TrackedShooter", 1.25f },
    { 122, "WingedShooter", 1.25f },
    { 123, "LeggedShooter", 1.25f },
    { 130, "WheeledOrgaShooter", 1.25f },
    { 131, "TrackedOrgaShooter", 1.25f },
    { 132, "WingedOrgaShooter", 1.25f },
    { 133, "LeggedOrgaShooter", 1.25f },
    { 140, "WheeledSniffer", 1.25f },
    { 141, "TrackedSniffer", 1.25f },
    { 142, "WingedSniffer", 1.25f },
    { 143, "LeggedSniffer", 1.25f },
    { 200, "Thumper", 1.75f },
    { 201, "PhazerShooter", 1.75f },
    { 202, "Recycler", 1.75f },
    { 203, "Shielder", 1.75f },
    { 210, "Subber", 1.25f },
    { 211, "TargetBot", 1.25f },
    // Way point, flags and keys
    { 250, "WayPoint", 0.25f },
    { 260, "BlueFlag", 0.75f },
    { 261, "RedFlag", 0.75f },
    { 262, "GreenFlag", 0.75f },
    { 263, "YellowFlag", 0.75f },
    { 264, "VioletFlag", 0.75f },
    { 270, "KeyA", 0.25f },
    { 271, "KeyB", 0.25f },
    { 272, "KeyC", 0.25f },
    { 273, "KeyD", 0.25f },
    // Characters and barriers
    { 300, "Me", 0.5f },
    { 302, "Tech", 0.5f },
    { 400, "Barrier0", 1.25f },
    { 401, "Barrier1", 2.5f },
    // Aliens
    { 500, "AleinQueen", 5.1f },
    { 501, "AlienEgg", 1.0f },
    { 502, "AlienAnt", 1.0f },
    { 503, "AlienSpider", 0.75f },
    { 504, "AlienWasp", 1.0f },
    { 505, "AlienWorm", 1.25f },
    // Wrecks and ruins
    { 600, "WreckBotw1", 0.75f },
    { 601, "WreckBotw2", 0.75f },
    { 602, "WreckBott1", 1.75f },
    { 603, "WreckBott2", 1.75f },
    { 604, "WreckBotr1", 1.25f },
    { 605, "WreckBotr2", 1.25f },
    { 606, "RuinBotFactory", 4.75f },
    { 607, "RuinDoor", 1.0f },
    { 608, "RuinSupport", 0.75f },
    { 609, "RuinRadar", 1.0f },
    { 610, "RuinConvert", 3.75f },
    { 611, "RuinBaseCamp", 12.0f },
    { 612, "RuinHeadCamp", 7.25f },
    // Quartz, mega stalks and mushrooms
    { 700, "Quartz0", 0.75f },
    { 701, "Quartz1", 1.25f },
    { 702, "Quartz2", 1.5f },
    { 703, "Quartz3", 3.25f },
    { 710, "MegaStalk0", 3.0f },
    { 711, "MegaStalk1", 2.25f },
    { 712, "MegaStalk2", 2.0f },
    { 713, "MegaStalk3", 4.0f },
    { 714, "MegaStalk4", 6.0f },
    { 715, "MegaStalk5", 6.0f },
    { 731, "Mushroom1", 0.75f },
    { 732, "Mushroom2", 0.75f },
    // Landing site and home
    { 900, "ApolloLEM", 4.0f },
    { 901, "ApolloJeep", 2.0f },
    { 902, "ApolloFlag", 1.5f },
    { 903, "ApolloModule", 0.5f },
    { 904, "ApolloAntenna", 0.75f },
    { 910, "Home", 2.5f },
} };

// The binary search in entry needs this order. The check also catches a short initializer list,
// since the trailing entries it leaves are value-initialized with number 0 and break the order;
// too many initializers do not compile.
static_assert(std::is_sorted(
    kTypes.begin(), kTypes.end(), [](const ObjectType& a, const ObjectType& b) { return a.number < b.number; }));

// The entry of type number n, if the table holds one.
const ObjectType* entry(int16_t n)
{
    // Finds the first entry whose number is not below n: n = 62 lands on Bag (63), which does not
    // match, so slot 62 has no entry.
    const auto it = std::lower_bound(
        kTypes.begin(), kTypes.end(), n, [](const ObjectType& t, int16_t number) { return t.number < number; });
    // The pointer points into the static array and so stays valid for the whole run.
    return (it != kTypes.end() && it->number == n) ? &*it : nullptr;
}

bool inTable(int16_t n)
{
    // Negative numbers and numbers above 1000 lie outside every slot.
    return n >= 0 && n <= ObjectTypeTable::kLastSlot;
}

} // namespace

std::span<const ObjectType> ObjectTypeTable::Entries()
{
    // The span views the static array itself and stays valid as long as the program runs.
    return kTypes;
}

std::optional<std::string> ObjectTypeTable::TypeNumToName(int16_t n)
{
    if (!inTable(n))
        return std::nullopt;
    const ObjectType* type = entry(n);
    // A slot without entry, slot 0 included, gives an engaged but empty string: TypeNumToName(62)
    // is "" while TypeNumToName(1001) is nothing.
    return type ? std::string(type->keyword) : std::string();
}

int16_t ObjectTypeTable::TypeNameToNum(std::string_view s)
{
    // Keywords are unique and never empty, so the first match is the only one and
    // the empty text falls to slot 0 like any unknown keyword.
    const auto it = std::find_if(kTypes.begin(), kTypes.end(), [&](const ObjectType& t) { return t.keyword == s; });
    return it != kTypes.end() ? it->number : int16_t { 0 };
}

std::optional<float> ObjectTypeTable::TypeNumToRadi(int16_t n)
{
    // Slot 0 is answered before the range test, as there is no entry to find for it.
    if (n == 0)
        return 0.0f;
    if (!inTable(n))
        return std::nullopt;
    const ObjectType* type = entry(n);
    // TypeNumToRadi(2) gives 31, while TypeNumToRadi(62) gives nothing here and TypeNumToRadi(-1)
    // gives nothing through inTable.
    return type ? std::optional<float>(type->radius) : std::nullopt;
}

} // namespace scrivala
