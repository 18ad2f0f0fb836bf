/*
 * Checks how VelkObject::InterprutLine reads one scene line into a record. Each case parses its
 * line into a new record, turns every field into text with fields(), and compares the result with
 * a new record's fields in which only the named fields are replaced. checkReads drives that
 * comparison, so a case lists only the fields it expects to change, and any other change fails the
 * case. The tests fix which lines are read at all, how numbers, words, quoted scripts and the
 * command line are taken from the text, that the last occurrence of a key wins, and that fields
 * the line does not name keep their values.
 */
#include "platform/Numbers.h"
#include "scene/VelkObject.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scrivala {
namespace {

using Fields = std::map<std::string, std::string>;

// Every field of a record as text, so that a test sees what changed and what did not.
Fields fields(const VelkObject& o)
{
    // Decimal fields go through DecimalText and integer fields through std::to_string, so the
    // cases write expected values in those forms, e.g. "1E-05" for a position of 0.00001 and "180"
    // for one half-turn.
    Fields f {
        { "PosX", DecimalText(o.PosX()) },
        { "PosY", DecimalText(o.PosY()) },
        { "Direction", DecimalText(o.Direction()) },
        { "TypeNum", std::to_string(o.TypeNum()) },
        { "TypeName", o.TypeName() },
        { "Radi", DecimalText(o.Radi()) },
        { "BatPower", DecimalText(o.BatPower()) },
        { "Range", std::to_string(o.Range()) },
        { "Shield", DecimalText(o.Shield()) },
        { "MagnifyDamage", DecimalText(o.MagnifyDamage()) },
        { "ProxyActivate", std::to_string(o.ProxyActivate()) },
        { "ProxyDistance", DecimalText(o.ProxyDistance()) },
        { "Selectable", std::to_string(o.Selectable()) },
        { "cmdLine", o.cmdLine() },
        { "TargetH", DecimalText(o.TargetH()) },
        { "Run", std::to_string(o.Run()) },
        { "Trainer", std::to_string(o.Trainer()) },
        { "Clip", std::to_string(o.Clip()) },
        { "tOption", std::to_string(o.tOption()) },
        { "CameraView", std::to_string(o.CameraView()) },
        { "CameraLock", std::to_string(o.CameraLock()) },
        { "ParamX", DecimalText(o.ParamX()) },
        { "ParamY", DecimalText(o.ParamY()) },
        { "Reset", std::to_string(o.Reset()) },
        { "Pyro", o.Pyro() },
        { "ImageList", o.ImageList() },
        { "ImageIndex", std::to_string(o.ImageIndex()) },
        { "EggAutoValue1", std::to_string(o.EggAutoValue1()) },
        { "EggAutoTypeNum", std::to_string(o.EggAutoTypeNum()) },
        { "EggAutoTypeName", o.EggAutoTypeName() },
        { "EggAutoString", o.EggAutoString() },
    };
    // Each script slot from 0 to kScriptCount - 1 gets its own key, so a case names a slot as
    // "Scripts(2)".
    for (int16_t n = 0; n < VelkObject::kScriptCount; ++n)
        f["Scripts(" + std::to_string(n) + ")"] = o.Scripts(n);
    return f;
}

// One input line with the fields it should change; an empty map means the line must leave the
// record exactly as constructed.
struct ReadCase {
    std::string line;
    Fields changed; // every other field keeps the value of a new record
};

// Each case gets its own new record, so cases never share state, and the whole field map is
// compared at once.
void checkReads(const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases) {
        VelkObject o;
        o.InterprutLine(c.line);
        // The baseline comes from another new record rather than from stored constants, so the
        // expectations follow any change to the defaults.
        Fields expected = fields(VelkObject());
        for (const auto& [name, value] : c.changed) {
            // A field name that no record has would otherwise add a key and fail with an unclear
            // diff. ASSERT stops checkReads here, skips the remaining cases and prints the name.
            ASSERT_TRUE(expected.count(name)) << name;
            expected[name] = value;
        }
        // The line is printed on failure so that a mismatch can be traced to its case.
        EXPECT_EQ(fields(o), expected) << c.line;
    }
}

// The keyword is case sensitive but may stand anywhere in the line, even inside a word or after
// options. "createobject" is ignored, "dir=1 CreateObject" still reads dir=1 as one half-turn (180
// degrees), and "xCreateObjectx type=Home" takes 910 and 2.5 for Home from the type table.
TEST(InterprutLine, ReadsOnlyLinesWithCreateObject)
{
    checkReads({
        { "pos=1;2 dir=1 type=Portico", {} },
        { "createobject pos=1;2 type=Portico", {} },
        { "", {} },
        { "dir=1 CreateObject", { { "Direction", "180" } } },
        { "xCreateObjectx type=Home", { { "TypeName", "Home" }, { "TypeNum", "910" }, { "Radi", "2.5" } } },
    });
}

// These lines have the form BuildLine writes. dir is given in half-turns (1.5 gives 270 degrees),
// pos is x;y, and script and autoString values are quoted and may hold blanks. camera=ONBOARD
// stores view 1, and each type keyword also sets its number, with radius for type and number for
// autoType.
TEST(InterprutLine, ReadsTheWriterOwnLines)
{
    checkReads({
        { "CreateObject pos=10;-20 dir=1.5 type=WheeledShooter",
            { { "PosX", "10" }, { "PosY", "-20" }, { "Direction", "270" }, { "TypeName", "WheeledShooter" },
                { "TypeNum", "120" }, { "Radi", "1.25" } } },
        { "CreateObject pos=0;0 dir=0 type=PowerStation power=0.5",
            { { "TypeName", "PowerStation" }, { "TypeNum", "6" }, { "Radi", "4.75" }, { "BatPower", "0.5" } } },
        { "CreateObject pos=0;0 dir=0 type=TargetBot trainer=1 clip=0 script2=\"b.txt\" script5=\"with blank.txt\" "
          "run=3 reset=2 selectable=0 power=-1 range=0 shield=0.5 magnifyDamage=2.25 proxyActivate=1 "
          "proxyDistance=5 camera=ONBOARD cameraLock=1 option=-2 h=1.5",
            { { "TypeName", "TargetBot" }, { "TypeNum", "211" }, { "Radi", "1.25" }, { "Trainer", "1" },
                { "Clip", "0" }, { "Scripts(2)", "b.txt" }, { "Scripts(5)", "with blank.txt" }, { "Run", "3" },
                { "Reset", "2" }, { "Selectable", "0" }, { "BatPower", "-1" }, { "Range", "0" }, { "Shield", "0.5" },
                { "MagnifyDamage", "2.25" }, { "ProxyActivate", "1" }, { "ProxyDistance", "5" }, { "CameraView", "1" },
                { "CameraLock", "1" }, { "tOption", "-2" }, { "TargetH", "1.5" } } },
        { "CreateObject pos=0;0 dir=0 type=AlienEgg autoValue1=5 autoType=AlienWorm autoString=\"worm.txt\" "
          "param=1.5;-2 run=2 pyro=LOST",
            { { "TypeName", "AlienEgg" }, { "TypeNum", "501" }, { "Radi", "1" }, { "EggAutoValue1", "5" },
                { "EggAutoTypeName", "AlienWorm" }, { "EggAutoTypeNum", "505" }, { "EggAutoString", "worm.txt" },
                { "ParamX", "1.5" }, { "ParamY", "-2" }, { "Run", "2" }, { "Pyro", "LOST" } } },
    });
}

// Values go into the fields as read, without the clamps the setters apply. power=150 stays 150
// although BatPower(150) gives 100, dir=5 becomes 900 degrees, and selectable=7 and clip=9 are
// kept. In "param=0.375;1e" the y part "1e" still reads as 1.
TEST(InterprutLine, StoresValuesAsReadWithoutTheSetterRules)
{
    checkReads({
        { "CreateObject power=150 dir=5", { { "BatPower", "150" }, { "Direction", "900" } } },
        { "CreateObject shield=-7 selectable=7 clip=9 range=-4",
            { { "Shield", "-7" }, { "Selectable", "7" }, { "Clip", "9" }, { "Range", "-4" } } },
        { "CreateObject h=0.125 param=0.375;1e", { { "TargetH", "0.125" }, { "ParamX", "0.375" }, { "ParamY", "1" } } },
    });
}

// Integer options round halves to the even neighbour: range=30.5 gives the default 30, hence no
// change, 31.5 gives 32 and run=2.5 gives 2. A comma or letter ends a number, so dir=1,5 and
// dir=1E-05 both read 1 half-turn, while blanks inside are skipped, so "- 1 . 5" is -1.5. A value
// with no digits reads 0, and in "h=3x h=" the empty last key sets 0.
TEST(InterprutLine, NumberRules)
{
    checkReads({
        { "CreateObject range=30.5", {} },
        { "CreateObject range=31.5", { { "Range", "32" } } },
        { "CreateObject run=2.5", { { "Run", "2" } } },
        { "CreateObject dir=1,5", { { "Direction", "180" } } },
        { "CreateObject dir=- 1 . 5", { { "Direction", "-270" } } },
        { "CreateObject power=.25", { { "BatPower", "0.25" } } },
        { "CreateObject power=abc", { { "BatPower", "0" } } },
        { "CreateObject h=3x h=", { { "TargetH", "0" } } },
        { "CreateObject pos=1;2;3", { { "PosX", "2" }, { "PosY", "3" } } },
        { "CreateObject pos=7", { { "PosY", "7" } } },
        { "CreateObject pos=1;x", { { "PosX", "1" }, { "PosY", "0" } } },
        { "CreateObject pos=1;;2", { { "PosX", "0" }, { "PosY", "2" } } },
        { "CreateObject pos=;5", { { "PosY", "0" } } },
        { "CreateObject pos=", {} },
        { "CreateObject pos=0.00001;500000000000000000", { { "PosX", "1E-05" }, { "PosY", "5E+17" } } },
        { "CreateObject dir=1E-05", { { "Direction", "180" } } },
    });
}

// Integer options take only values that fit int16_t. range=40000, -32769, autoValue1=1000000000
// and a 20-digit option all leave their fields at the defaults, while -32768 and 32767 are stored.
// reset=32767.5 rounds to the even 32768 and is refused as well.
TEST(InterprutLine, NumbersBeyondSixteenBitsLeaveTheirFieldUnchanged)
{
    checkReads({
        { "CreateObject range=40000 run=3", { { "Run", "3" } } },
        { "CreateObject range=-32768 reset=32767", { { "Range", "-32768" }, { "Reset", "32767" } } },
        { "CreateObject range=-32769 reset=32767.5 autoValue1=1000000000", {} },
        { "CreateObject option=99999999999999999999", {} },
    });
}

// camera takes only the exact words ONBOARD (1) and BACK (0), with later keys overriding earlier
// ones, so lower-case "back" changes nothing. autoType stops at a digit that follows letters, so
// Greenery0 is stored as Greenery. A keyword missing from the table is kept as written with no
// number change, and pyro runs to the next blank, so "pyro=xh=3" also yields h=3. An empty last
// type= leaves both type fields at their defaults.
TEST(InterprutLine, WordAndLetterValues)
{
    checkReads({
        { "CreateObject camera=back", {} },
        { "CreateObject camera=ONBOARD", { { "CameraView", "1" } } },
        { "CreateObject camera=ONBOARD camera=BACK camera=side", { { "CameraView", "0" } } },
        { "CreateObject type=AlienEgg autoType=AlienAnt",
            { { "TypeName", "AlienEgg" }, { "TypeNum", "501" }, { "Radi", "1" }, { "EggAutoTypeName", "AlienAnt" },
                { "EggAutoTypeNum", "502" } } },
        { "CreateObject autoType=Greenery0", { { "EggAutoTypeName", "Greenery" } } },
        { "CreateObject type=Portico type=", {} },
        { "CreateObject type=portico", { { "TypeName", "portico" } } },
        { "CreateObject pyro=xh=3", { { "Pyro", "xh=3" }, { "TargetH", "3" } } },
        { "CreateObject pyro=", { { "Pyro", "" } } },
        // An empty word or keyword does not take the option behind it.
        { "CreateObject type=Portico type= run=2", { { "Run", "2" } } },
        { "CreateObject autoType=AlienAnt autoType= run=2", { { "Run", "2" } } },
        { "CreateObject pos=0;0 dir=0 type=AlienEgg autoValue1=20 autoType= run=0",
            { { "TypeName", "AlienEgg" }, { "TypeNum", "501" }, { "Radi", "1" } } },
        // Otherwise the first character is the value's, letter or not.
        { "CreateObject autoType=9x", { { "EggAutoTypeName", "9x" } } },
        { "CreateObject autoType=9x1", { { "EggAutoTypeName", "9x" } } },
        { "CreateObject autoType=\"AlienAnt\"", { { "EggAutoTypeName", "\"AlienAnt" } } },
        { "CreateObject autoType=-", { { "EggAutoTypeName", "-" } } },
        { "CreateObject pyro= camera= BACK", { { "Pyro", "" } } },
    });
}

// cmdline keeps its text up to the blank before the next key, with leading and inner blanks
// included, as " 5 ; 6" shows. A value such as abc is stored empty.
TEST(InterprutLine, CommandLine)
{
    checkReads({
        { "CreateObject cmdline=1;2 dir=0", { { "cmdLine", "1;2" } } },
        { "CreateObject cmdline=12", { { "cmdLine", "12" } } },
        { "CreateObject cmdline=abc dir=1", { { "cmdLine", "" }, { "Direction", "180" } } },
        { "CreateObject cmdline= 5 ; 6 dir=1", { { "cmdLine", " 5 ; 6" }, { "Direction", "180" } } },
        { "CreateObject cmdline=", {} },
    });
}

// Keys are found anywhere, even inside a quoted value: "run=2.txt" also sets Run, and
// "myscript.txt" holds a second script key that writes ".txt" to slot 1. A script key without a
// number writes to the slot of the script key before it, or to slot 0 if none came before. After
// script-1, script99999 or script11 (out-of-range slots) nothing is written. For a value not in
// quotes, the character after '=' is skipped, so script1=xy stores y.
TEST(InterprutLine, Scripts)
{
    checkReads({
        { "CreateObject script1=\"run=2.txt\"", { { "Scripts(1)", "run=2.txt" }, { "Run", "2" } } },
        { "CreateObject script1=\"myscript.txt\"", { { "Scripts(1)", ".txt" } } },
        { "CreateObject script3=\"\" script10=\"ten", { { "Scripts(10)", "ten" } } },
        { "CreateObject script\"x\"", { { "Scripts(0)", "\"x" } } },
        { "CreateObject script4=\"a\" script\"b\"", { { "Scripts(4)", "\"b" } } },
        { "CreateObject script11=\"a\" run=3", { { "Run", "3" } } },
        { "CreateObject script-1=\"a\" script\"b\" script2=\"c\"", { { "Scripts(2)", "c" } } },
        { "CreateObject script99999=\"a\" script\"b\"", {} },
        { "CreateObject script1=", {} },
        { "CreateObject script1=\"", {} },
        { "CreateObject script1=x", {} },
        { "CreateObject script1=xy", { { "Scripts(1)", "y" } } },
        { "CreateObject script1=x2=yc\" run=4", { { "Scripts(1)", "2=yc" }, { "Run", "4" } } },
        { "CreateObject script7=\"a\" script7=\"b\"", { { "Scripts(7)", "b" } } },
        // The script number is read as every number of the line: a letter ends it,
        // blanks are passed over and halves go to the even neighbour.
        { "CreateObject script1e1=\"x\"", { { "Scripts(1)", "x" } } },
        { "CreateObject script1e5=\"x\"", { { "Scripts(1)", "x" } } },
        { "CreateObject script 2=\"x\"", { { "Scripts(2)", "x" } } },
        { "CreateObject script+3=\"x\"", { { "Scripts(3)", "x" } } },
        { "CreateObject script2.5=\"x\"", { { "Scripts(2)", "x" } } },
        { "CreateObject script1,5=\"x\"", { { "Scripts(1)", "x" } } },
        { "CreateObject scriptx=\"x\"", { { "Scripts(0)", "x" } } },
    });
}

// The closing quote is searched for only from the second character of the value on, so
// autoString="" run=1 stores everything from the second quote to the end, and run=1 is still read
// as a key.
TEST(InterprutLine, AutoString)
{
    checkReads({
        { "CreateObject autoString=\"hatch.txt\" run=1", { { "EggAutoString", "hatch.txt" }, { "Run", "1" } } },
        { "CreateObject autoString=\"\" run=1", { { "EggAutoString", "\" run=1" }, { "Run", "1" } } },
        { "CreateObject autoString=\"open", { { "EggAutoString", "open" } } },
        { "CreateObject autoString=", {} },
        { "CreateObject autoString=\"", {} },
    });
}

// The record starts with fields already set, not new, to show that the reader writes only the
// fields the line names. The refused range=40000 keeps 12, not the default 30.
TEST(InterprutLine, FieldsTheLineDoesNotNameKeepTheirValues)
{
    VelkObject o;
    o.TypeName("Tech");
    o.Scripts(1, "a.txt");
    o.Range(12);
    o.ImageList("imlBotsLarge");
    o.InterprutLine("CreateObject pos=1;2 range=40000");
    EXPECT_EQ(o.TypeName(), "Tech");
    EXPECT_EQ(o.TypeNum(), 302);
    EXPECT_EQ(o.Scripts(1), "a.txt");
    EXPECT_EQ(o.Range(), 12);
    EXPECT_EQ(o.ImageList(), "imlBotsLarge");
    EXPECT_EQ(o.PosX(), 1);
    EXPECT_EQ(o.PosY(), 2);
}

TEST(InterprutLine, EveryKeyIsReadAtEveryPosition)
{
    // Each key with a value of its own, behind the same filler at every offset:
    // the last occurrence wins wherever it stands.
    const std::vector<std::pair<std::string, std::string>> keys {
        { "dir=", "Direction" },
        { "power=", "BatPower" },
        { "range=", "Range" },
        { "shield=", "Shield" },
        { "magnifyDamage=", "MagnifyDamage" },
        { "proxyActivate=", "ProxyActivate" },
        { "proxyDistance=", "ProxyDistance" },
        { "selectable=", "Selectable" },
        { "h=", "TargetH" },
        { "run=", "Run" },
        { "trainer=", "Trainer" },
        { "clip=", "Clip" },
        { "option=", "tOption" },
        { "cameraLock=", "CameraLock" },
        { "reset=", "Reset" },
        { "autoValue1=", "EggAutoValue1" },
    };
    for (const auto& [key, field] : keys) {
        // The fillers glue the key to a letter, put another key or an open quote before it, or
        // move it past offset 32767 with 40000 blanks.
        for (const std::string& filler : { std::string(), std::string("x"), std::string("type=Home:"),
                 std::string("\"quoted "), std::string(40000, ' ') }) {
            VelkObject o;
            // The copy before CreateObject sets 7 and the copy after it sets 3, which must win.
            o.InterprutLine(filler + key + "7 CreateObject " + filler + key + "3");
            const std::string value = fields(o)[field];
            // dir is read in half-turns, so 3 becomes 540 degrees.
            EXPECT_EQ(value, field == "Direction" ? "540" : "3") << key << " behind " << filler.size();
        }
    }
}

// Each run of 100000 blanks is longer than an int16_t can count, yet every key after it must still
// be found.
TEST(InterprutLine, ReadsLinesOfAnyLength)
{
    VelkObject o;
    const std::string blanks(100000, ' ');
    o.InterprutLine("CreateObject" + blanks + "type=Home" + blanks + "pos=1;2" + blanks + "cmdline=5");
    EXPECT_EQ(o.TypeNum(), 910);
    EXPECT_EQ(o.PosX(), 1);
    EXPECT_EQ(o.PosY(), 2);
    EXPECT_EQ(o.cmdLine(), "5");
}

} // namespace
} // namespace scrivala
