/*
 * Describes the seven object palettes as constant tables and maps plant buttons to the type
 * numbers they place. Each palette is a list of tag and tooltip entries in button order, gathered
 * with its kind, caption and three picture-list names into kSpecs. PaletteSpecs and PaletteSpecOf
 * hand those specs out. PlantRangeOf pairs plant button i with the i-th entry of a parallel range
 * table. DrawPlantType uses that range to turn a click into one type number drawn at random.
 */
#include "shell/PaletteCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scrivala {

namespace {

// Button order is picture order: entry i of each table is button i and picture i of its palette.
// The tag is the type number as text, which the click handlers parse.
constexpr PaletteEntry kItems[] = {
    { "31", "Titanium Ore" },
    { "32", "Uranium Ore" },
    { "33", "Titanium Cube" },
    { "34", "Power Cell" },
    { "35", "Nuclear Power Cell" },
    { "36", "Orga Mater" },
    { "37", "Black Box" },
    { "38", "TNT Brick" },
    { "250", "Way Point" },
    { "50", "Energy Deposit Marker" },
    { "51", "Titanium Ore Marker" },
    { "52", "Uranium Ore Makrer" },
    { "270", "Key A" },
    { "271", "Key B" },
    { "272", "Key C" },
    { "273", "Key D" },
    { "53", "Key A(Blue) Marker" },
    { "54", "Key B(Red) Marker" },
    { "55", "Key C(Green) Marker" },
    { "56", "Key D(Yellow) Marker" },
    { "260", "Flag-Blue" },
    { "261", "Flag-Red" },
    { "262", "Flag-Green" },
    { "263", "Flag-Yellow" },
    { "264", "Flag-Purple" },
    { "60", "Mine" },
    { "61", "Firework" },
    { "63", "Rocket Back Pack" },
};

constexpr PaletteEntry kStructures[] = {
    { "2", "Grantry Crane (Portico)" },
    { "3", "Space Ship" },
    { "4", "Derrick" },
    { "5", "Bot Factory" },
    { "6", "Power Station" },
    { "7", "Ore Converter" },
    { "8", "Repair Center" },
    { "9", "Defence Tower" },
    { "11", "Research Center" },
    { "12", "Radar Station" },
    { "13", "Power Cell Factory" },
    { "14", "Auto Lab" },
    { "15", "Nuclear Power Station" },
    { "16", "Start Area" },
    { "17", "Gole Area" },
    { "18", "Information Exchange Post" },
    { "19", "Power Captor" },
    { "20", "Target Stand" },
    { "21", "Target2" },
    { "22", "Vault" },
    { "23", "Huston Mission Control" },
    { "900", "Lunar Lander" },
    { "901", "Lunar Roving Vehicle" },
    { "902", "American Flag" },
    { "903", "Module" },
    { "904", "Antenna" },
    { "910", "Home" },
    { "400", "Short Barrier" },
    { "401", "Long Barrier" },
};

constexpr PaletteEntry kBots[] = {
    { "110", "Wheeled Grabber" },
    { "111", "Tracked Grabber" },
    { "112", "Winged Grabber" },
    { "113", "Legged Grabber" },
    { "120", "Wheeled Shooter" },
    { "121", "Tracked Shooter" },
    { "122", "Winged Shooter" },
    { "123", "Legged Shooter" },
    { "130", "Wheeled Ogra Shooter" },
    { "131", "Tracked Ogra Shooter" },
    { "132", "Winged Ogra Shooter" },
    { "133", "Legged Ogra Shooter" },
    { "140", "Wheeled Sniffer" },
    { "141", "Tracked Sniffer" },
    { "142", "Winged Sniffer" },
    { "143", "Legged Sniffer" },
    { "100", "Practice Bot" },
    { "200", "Thumper" },
    { "201", "Phaze Shooter" },
    { "202", "Recycler" },
    { "203", "Shielder" },
    { "210", "Subber" },
    { "211", "Target Bot" },
    { "302", "Technician" },
    { "300", "Me" },
};

constexpr PaletteEntry kAliens[] = {
    { "500", "Queen Mother" },
    { "501", "Egg" },
    { "502", "Ant" },
    { "503", "Spider" },
    { "504", "Wasp" },
    { "505", "Worm" },
    { "10", "Alien Nest" },
};

// Entries are in button order, not in tag order, so the tags here do not ascend.
constexpr PaletteEntry kWreckRuin[] = {
    { "600", "Wreckage: Whelled" },
    { "601", "Wreckage: Wheeled Sunken" },
    { "602", "Wreckage: Tracked" },
    { "603", "Wreckage: Tacked Sunken" },
    { "605", "Wreckage: Recycler" },
    { "604", "Wreckage: Recyceler Sunken" },
    { "611", "Ruin: Base Camp" },
    { "612", "Ruin: Head Camp" },
    { "606", "Ruin: Bot Factory" },
    { "610", "Ruin: Converter Base" },
    { "607", "Ruin: Converter Door" },
    { "609", "Ruin: Radar Base" },
    { "608", "Ruin: Support" },
};

// The plant tags are information only. The type a plant button places comes from kPlantRanges at
// the same position, not from parsing this text.
constexpr PaletteEntry kPlants[] = {
    { "70-74", "Random Standard Plant" },
    { "75-77", "Random Clover" },
    { "78", "3 Leged Cacti" },
    { "79", "2 Leged Cacti" },
    { "80-84", "Random Succulent Plant" },
    { "85-87", "Random Large Fern" },
    { "88-89", "Random Small Fern" },
    { "90-93", "Random Tree" },
    { "731", "Non Corrosive Mushroom" },
    { "732", "Corrosive Mushroom" },
    { "710-712", "Random Small Mega Stalk" },
    { "713-714", "Random Large Mega Stalk" },
    { "715", "Shielded Mega Stalk" },
    { "700", "Small Ctystal" },
    { "701", "Medium Ctystal" },
    { "702", "Large  Ctystal" },
    { "703", "Extra Large Ctystal" },
};

// Each entry spans count numbers from first and matches the tag text at the same position in
// kPlants. For example, {70, 5} covers 70 to 74, as in "70-74". A range change must be made in
// both tables.
constexpr PlantRange kPlantRanges[] = {
    { 70, 5 },
    { 75, 3 },
    { 78, 1 },
    { 79, 1 },
    { 80, 5 },
    { 85, 3 },
    { 88, 2 },
    { 90, 4 },
    { 731, 1 },
    { 732, 1 },
    { 710, 3 },
    { 713, 2 },
    { 715, 1 },
    { 700, 1 },
    { 701, 1 },
    { 702, 1 },
    { 703, 1 },
};
// Keeps the two parallel plant tables the same length, so every plant button has a range.
static_assert(std::size(kPlantRanges) == std::size(kPlants));

// The tool buttons carry no type number, so their tags are empty.
constexpr PaletteEntry kTools[] = {
    { "", "Normal" },
    { "", "Array" },
    { "", "Grid" },
    { "", "Randome" },
};

// The order must match the values of PaletteKind, because PaletteSpecOf indexes this array by the
// enum's value.
const std::array<PaletteSpec, 7> kSpecs { {
    { PaletteKind::Items, "Items", "imlItemSmall", "imlItemMed", "imlItemXLarge", kItems },
    { PaletteKind::Structures, "Structures", "imlStructSmall", "imlStructMed", "imlStructXLarge", kStructures },
    { PaletteKind::Bots, "Bots", "imlBotsSmall", "imlBotsMed", "imlBotsXLarge", kBots },
    { PaletteKind::Aliens, "Aliens", "imlAliensSmall", "imlAliensMed", "imlAliensXLarge", kAliens },
    { PaletteKind::WreckRuin, "Wreck/Ruin", "imlWrckRuinSmall", "imlWrckRuinMed", "imlWrckRuinXLarge", kWreckRuin },
    { PaletteKind::Plants, "Plants", "imlPlantSmall", "imlPlantMed", "imlPlantXLarge", kPlants },
    { PaletteKind::Tools, "Tools", "imlToolSmall", "imlToolMed", "imlToolXLarge", kTools },
} };

} // namespace

std::span<const PaletteSpec> PaletteSpecs()
{
    return kSpecs;
}

const PaletteSpec& PaletteSpecOf(PaletteKind kind)
{
    // Precondition: kind is one of the seven enumerators. The value is used as an index without a
    // check.
    return kSpecs[static_cast<size_t>(kind)];
}

std::optional<PlantRange> PlantRangeOf(int16_t index)
{
    // The index counts from 1. Zero, negative values and anything above 17 give nullopt.
    if (index < 1 || index > static_cast<int16_t>(std::size(kPlantRanges)))
        return std::nullopt;
    // Index 1 maps to kPlantRanges[0], which is {70, 5}.
    return kPlantRanges[index - 1];
}

int16_t DrawPlantType(int16_t index, RandomSource& random)
{
    // The source is reseeded before the range lookup, so even an index without a range reseeds it.
    random.Randomize();
    const std::optional<PlantRange> range = PlantRangeOf(index);
    if (!range)
        return 0;
    // A single-number range returns without calling Rnd.
    if (range->count == 1)
        return range->first;
    // Worked example: button 8 has {90, 4}. With r = 0.6, floor(2.4) = 2, so 92 is placed. The min
    // keeps a product that rounds up to count on the last number.
    const double r = random.Rnd();
    // A source that breaks its promise of [0, 1) still lands inside the range.
    const int drawn =
        r >= 0.0 && r < 1.0 ? std::min(static_cast<int>(std::floor(r * range->count)), range->count - 1) : 0;
    // A value of r outside [0, 1), or NaN, fails the test and gives drawn 0, so the result is the
    // range's first number.
    return static_cast<int16_t>(range->first + drawn);
}

} // namespace scrivala
