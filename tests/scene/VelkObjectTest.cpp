/*
 * Tests the VelkObject record through its accessors: the defaults of a new record, the rounding
 * and clamping each setter applies, type lookups that keep keyword, number and radius in step,
 * range checks on indexed access, and the List slots that show and set every option as text.
 * filledObject gives a record with a value of its own in every slot; it is used to check List
 * output, copying slot by slot, and ResetAll.
 */
#include "scene/VelkObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace scrivala {
namespace {

// ParamX and ParamY start at 32767, the top of int16_t, CameraView at -1 and Pyro at WIN. The
// other test files compare against these through new records.
TEST(VelkObject, NewRecordHoldsTheDefaults)
{
    const VelkObject o;
    EXPECT_EQ(o.TypeName(), "");
    EXPECT_EQ(o.TypeNum(), 0);
    EXPECT_EQ(o.Radi(), 0.0f);
    EXPECT_EQ(o.PosX(), 0);
    EXPECT_EQ(o.PosY(), 0);
    EXPECT_EQ(o.Direction(), 0);
    for (int16_t n = 0; n <= 10; ++n)
        EXPECT_EQ(o.Scripts(n), "");
    EXPECT_EQ(o.BatPower(), 1);
    EXPECT_EQ(o.Range(), 30);
    EXPECT_EQ(o.Shield(), 1);
    EXPECT_EQ(o.MagnifyDamage(), 1);
    EXPECT_EQ(o.ProxyActivate(), 0);
    EXPECT_EQ(o.ProxyDistance(), 20);
    EXPECT_EQ(o.Selectable(), 1);
    EXPECT_EQ(o.cmdLine(), "");
    EXPECT_EQ(o.TargetH(), 0);
    EXPECT_EQ(o.Run(), 0);
    EXPECT_EQ(o.Trainer(), 0);
    EXPECT_EQ(o.Clip(), 1);
    EXPECT_EQ(o.tOption(), 0);
    EXPECT_EQ(o.CameraView(), -1);
    EXPECT_EQ(o.CameraLock(), 0);
    EXPECT_EQ(o.ParamX(), 32767);
    EXPECT_EQ(o.ParamY(), 32767);
    EXPECT_EQ(o.Reset(), 0);
    EXPECT_EQ(o.Pyro(), "WIN");
    EXPECT_EQ(o.ImageList(), "");
    EXPECT_EQ(o.ImageIndex(), 0);
    EXPECT_EQ(o.EggAutoValue1(), 20);
    EXPECT_EQ(o.EggAutoTypeNum(), 0);
    EXPECT_EQ(o.EggAutoTypeName(), "");
    EXPECT_EQ(o.EggAutoString(), "");
}

TEST(VelkObject, DirectionKeepsHalfTurnsInHundredths)
{
    const struct {
        double set;
        double degrees; // what the getter gives back
        const char* slot; // List(4)
    } cases[] = {
        { 45, 45, "45" },
        { -90, 270, "270" },
        { 720, 0, "0" },
        { -360, 0, "0" },
        { -720.5, 360, "360" },
        { 10, 10.799999999999999, "10.8" },
        { 0.9, 0, "0" },
        { 4.5, 3.6, "3.6" },
        { 359.5, 360, "360" },
        { 359.1, 360, "360" },
        { -1e-20, 0, "0" },
        { 0.33 * 180, 59.400000000000006, "59.4" },
    };
    for (const auto& c : cases) {
        VelkObject o;
        o.Direction(c.set);
        EXPECT_EQ(o.Direction(), c.degrees) << c.set;
        EXPECT_EQ(o.List(4), c.slot) << c.set;
    }
}

TEST(VelkObject, DirectionOfAnyMagnitudeStaysWithinOneTurn)
{
    // Even huge headings must reduce into the 0 to 360 range.
    for (double v : { 1e300, -1e300, 1e20, -123456789.125 }) {
        VelkObject o;
        o.Direction(v);
        EXPECT_GE(o.Direction(), 0) << v;
        EXPECT_LE(o.Direction(), 360) << v;
    }
}

// Infinite and NaN headings are ignored, so the earlier 90 stays.
TEST(VelkObject, DirectionWithoutFiniteValueChangesNothing)
{
    VelkObject o;
    o.Direction(90);
    for (double v : { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN() }) {
        o.Direction(v);
        EXPECT_EQ(o.Direction(), 90);
    }
}

// Decimal setters round to two places, with halves going to the even hundredth (0.125 to 0.12,
// 0.375 to 0.38), and clamp. BatPower tops out at 100 and turns values below 0 into 0, except
// exactly -1. Shield stays within -1 to 1, and -0.2 becomes -1. MagnifyDamage and ProxyDistance
// have a floor of 0, and PosX is stored unrounded.
TEST(VelkObject, DecimalSettersClampAndRound)
{
    using Set = std::function<void(VelkObject&, double)>;
    using Get = std::function<double(const VelkObject&)>;
    const Set batPower = [](VelkObject& o, double v) { o.BatPower(v); };
    const Get getBatPower = [](const VelkObject& o) { return o.BatPower(); };
    const Set shield = [](VelkObject& o, double v) { o.Shield(v); };
    const Get getShield = [](const VelkObject& o) { return o.Shield(); };
    const Set magnify = [](VelkObject& o, double v) { o.MagnifyDamage(v); };
    const Get getMagnify = [](const VelkObject& o) { return o.MagnifyDamage(); };
    const Set proxy = [](VelkObject& o, double v) { o.ProxyDistance(v); };
    const Get getProxy = [](const VelkObject& o) { return o.ProxyDistance(); };
    const Set targetH = [](VelkObject& o, double v) { o.TargetH(v); };
    const Get getTargetH = [](const VelkObject& o) { return o.TargetH(); };
    const Set paramX = [](VelkObject& o, double v) { o.ParamX(v); };
    const Get getParamX = [](const VelkObject& o) { return o.ParamX(); };
    const Set posX = [](VelkObject& o, double v) { o.PosX(v); };
    const Get getPosX = [](const VelkObject& o) { return o.PosX(); };

    const struct {
        const char* name;
        Set set;
        Get get;
        double in, out;
    } cases[] = {
        { "BatPower", batPower, getBatPower, 150, 100 },
        { "BatPower", batPower, getBatPower, 100, 100 },
        { "BatPower", batPower, getBatPower, -1, -1 },
        { "BatPower", batPower, getBatPower, -0.5, 0 },
        { "BatPower", batPower, getBatPower, -2, 0 },
        { "BatPower", batPower, getBatPower, 0.125, 0.12 },
        { "BatPower", batPower, getBatPower, 0.375, 0.38 },
        { "BatPower", batPower, getBatPower, 50.755, 50.76 },
        { "Shield", shield, getShield, -0.2, -1 },
        { "Shield", shield, getShield, 0, 0 },
        { "Shield", shield, getShield, 1.5, 1 },
        { "Shield", shield, getShield, 0.505, 0.5 },
        { "MagnifyDamage", magnify, getMagnify, -3, 0 },
        { "MagnifyDamage", magnify, getMagnify, 2.125, 2.12 },
        { "ProxyDistance", proxy, getProxy, -1, 0 },
        { "ProxyDistance", proxy, getProxy, 12.345, 12.34 },
        { "TargetH", targetH, getTargetH, -1.005, -1 },
        { "TargetH", targetH, getTargetH, -0.125, -0.12 },
        { "ParamX", paramX, getParamX, 2.5, 2.5 },
        { "ParamX", paramX, getParamX, 0.375, 0.38 },
        { "PosX", posX, getPosX, 1.0 / 3.0, 1.0 / 3.0 },
    };
    for (const auto& c : cases) {
        VelkObject o;
        c.set(o, c.in);
        EXPECT_EQ(c.get(o), c.out) << c.name << " " << c.in;
    }
}

// ProxyActivate is clamped to 0 to 1, and Selectable and Clip turn any value other than 0 into 1.
// Trainer turns any value other than 1 into 0. CameraView and CameraLock have a floor of -1,
// Range, Reset and EggAutoValue1 have a floor of 0, and Run keeps any value.
TEST(VelkObject, IntegerSettersClamp)
{
    using Set = std::function<void(VelkObject&, int16_t)>;
    using Get = std::function<int16_t(const VelkObject&)>;
    struct Prop {
        const char* name;
        Set set;
        Get get;
    };
    const Prop proxyActivate { "ProxyActivate", [](VelkObject& o, int16_t v) { o.ProxyActivate(v); },
        [](const VelkObject& o) { return o.ProxyActivate(); } };
    const Prop selectable { "Selectable", [](VelkObject& o, int16_t v) { o.Selectable(v); },
        [](const VelkObject& o) { return o.Selectable(); } };
    const Prop trainer { "Trainer", [](VelkObject& o, int16_t v) { o.Trainer(v); },
        [](const VelkObject& o) { return o.Trainer(); } };
    const Prop clip { "Clip", [](VelkObject& o, int16_t v) { o.Clip(v); },
        [](const VelkObject& o) { return o.Clip(); } };
    const Prop cameraView { "CameraView", [](VelkObject& o, int16_t v) { o.CameraView(v); },
        [](const VelkObject& o) { return o.CameraView(); } };
    const Prop cameraLock { "CameraLock", [](VelkObject& o, int16_t v) { o.CameraLock(v); },
        [](const VelkObject& o) { return o.CameraLock(); } };
    const Prop range { "Range", [](VelkObject& o, int16_t v) { o.Range(v); },
        [](const VelkObject& o) { return o.Range(); } };
    const Prop reset { "Reset", [](VelkObject& o, int16_t v) { o.Reset(v); },
        [](const VelkObject& o) { return o.Reset(); } };
    const Prop eggValue { "EggAutoValue1", [](VelkObject& o, int16_t v) { o.EggAutoValue1(v); },
        [](const VelkObject& o) { return o.EggAutoValue1(); } };
    const Prop run { "Run", [](VelkObject& o, int16_t v) { o.Run(v); }, [](const VelkObject& o) { return o.Run(); } };

    const struct {
        const Prop& prop;
        int16_t in, out;
    } cases[] = {
        { proxyActivate, 7, 1 },
        { proxyActivate, -3, 0 },
        { proxyActivate, 1, 1 },
        { selectable, 5, 1 },
        { selectable, 0, 0 },
        { selectable, -1, 1 },
        { trainer, 5, 0 },
        { trainer, 1, 1 },
        { trainer, -1, 0 },
        { clip, -1, 1 },
        { clip, 0, 0 },
        { clip, 2, 1 },
        { cameraView, -5, -1 },
        { cameraView, 1, 1 },
        { cameraView, 7, 7 },
        { cameraLock, -5, -1 },
        { cameraLock, 3, 3 },
        { range, -5, 0 },
        { range, 400, 400 },
        { reset, -5, 0 },
        { eggValue, -5, 0 },
        { eggValue, 0, 0 },
        { run, -5, -5 },
    };
    for (const auto& c : cases) {
        VelkObject o;
        c.prop.set(o, c.in);
        EXPECT_EQ(c.prop.get(o), c.out) << c.prop.name << " " << c.in;
    }
}

// Setting a keyword looks up its number and radius, and an unknown keyword is kept with number 0
// and radius 0. Setting a number looks up its keyword and radius in the same way, and the egg type
// setters follow the same table.
TEST(VelkObject, TypeSettersFollowTheTable)
{
    VelkObject o;
    o.TypeName("Portico");
    EXPECT_EQ(o.TypeNum(), 2);
    EXPECT_EQ(o.Radi(), 31.0f);
    o.TypeName("portico");
    EXPECT_EQ(o.TypeName(), "portico");
    EXPECT_EQ(o.TypeNum(), 0);
    EXPECT_EQ(o.Radi(), 0.0f);
    o.TypeNum(501);
    EXPECT_EQ(o.TypeName(), "AlienEgg");
    EXPECT_EQ(o.Radi(), 1.0f);

    // Numbers without an entry keep the number with no keyword and no radius.
    for (int16_t n : { int16_t { 62 }, int16_t { 1 }, int16_t { 1000 }, int16_t { 1001 }, int16_t { -1 } }) {
        o.TypeNum(n);
        EXPECT_EQ(o.TypeNum(), n);
        EXPECT_EQ(o.TypeName(), "");
        EXPECT_EQ(o.Radi(), 0.0f);
    }

    o.EggAutoTypeName("AlienAnt");
    EXPECT_EQ(o.EggAutoTypeNum(), 502);
    o.EggAutoTypeNum(62);
    EXPECT_EQ(o.EggAutoTypeNum(), 62);
    EXPECT_EQ(o.EggAutoTypeName(), "");
    o.EggAutoTypeNum(505);
    EXPECT_EQ(o.EggAutoTypeName(), "AlienWorm");
    o.EggAutoTypeNum(-7);
    EXPECT_EQ(o.EggAutoTypeName(), "");
}

// Scripts take indexes 0 to 10, NameList 0 to 34 and List 0 to 36. Outside these, reads give an
// empty string and writes do nothing, as the unchanged line shows.
TEST(VelkObject, OffsetsAndIndexesOutsideTheirRangeAreRefused)
{
    VelkObject o;
    o.Scripts(11, "x");
    o.Scripts(-1, "x");
    o.Scripts(0, "zero");
    o.Scripts(10, "ten");
    EXPECT_EQ(o.Scripts(11), "");
    EXPECT_EQ(o.Scripts(-1), "");
    EXPECT_EQ(o.Scripts(0), "zero");
    EXPECT_EQ(o.Scripts(10), "ten");
    EXPECT_EQ(o.NameList(35), "");
    EXPECT_EQ(o.NameList(-1), "");

    const std::string before = o.BuildLine();
    for (int16_t slot : { int16_t { 37 }, int16_t { -1 } }) {
        EXPECT_EQ(o.List(slot), "");
        o.List(slot, "123");
    }
    EXPECT_EQ(o.BuildLine(), before);
}

TEST(VelkObject, NameListCaptions)
{
    // There is one caption per option, but Position and Paramiters each cover two List slots, so
    // 35 captions stand for 37 slots.
    const std::vector<std::string> captions { "Type", "Type Option", "Position", "Direction", "Command Line",
        "Battery Power", "Flying Range", "Starting Shield", "Damage Magnifyer", "Proxy Activate", "Proxy Distance",
        "Selectable", "Trainer", "Cliping", "Camera View", "Camera Lock", "Paramiters", "Run #", "Script 1", "Script 2",
        "Script 3", "Script 4", "Script 5", "Script 6", "Script 7", "Script 8", "Script 9", "Script 10",
        "Hatching Delay", "Hatching Type", "Hatching Script", "Sinkage", "Pyro Affect", "Image List", "Image Index" };
    const VelkObject o;
    for (std::size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(o.NameList(static_cast<int16_t>(i)), captions[i]) << i;
}

// A record with a value of its own in every slot.
VelkObject filledObject()
{
    VelkObject o;
    o.TypeName("WheeledShooter");
    o.tOption(3);
    o.PosX(-12.5);
    o.PosY(1.0 / 3.0);
    o.Direction(90);
    o.cmdLine("1;2");
    o.BatPower(0.25);
    o.Range(40);
    o.Shield(-1);
    o.MagnifyDamage(2.5);
    o.ProxyActivate(1);
    o.ProxyDistance(7.75);
    o.Selectable(0);
    o.Trainer(1);
    o.Clip(0);
    o.CameraView(1);
    o.CameraLock(-1);
    o.ParamX(3.5);
    o.ParamY(-4);
    o.Run(2);
    for (int16_t n = 0; n <= 10; ++n)
        o.Scripts(n, "prog" + std::to_string(n) + ".txt");
    o.EggAutoValue1(5);
    o.EggAutoTypeName("AlienAnt");
    o.EggAutoString("hatch.txt");
    o.TargetH(-1.5);
    o.Pyro("LOST");
    o.ImageList("imlBotsLarge");
    o.ImageIndex(7);
    o.Reset(4);
    return o;
}

TEST(VelkObject, ListSlotsShowEveryOptionAsText)
{
    const VelkObject o = filledObject();
    // Slot 0 is the type keyword, 2 and 3 are PosX and PosY, 4 is Direction, 17 and 18 are ParamX
    // and ParamY, and 20 to 29 are scripts 1 to 10.
    const std::vector<std::string> expected { "WheeledShooter", "3", "-12.5", "0.333333333333333", "90", "1;2", "0.25",
        "40", "-1", "2.5", "1", "7.75", "0", "1", "0", "1", "-1", "3.5", "-4", "2", "prog1.txt", "prog2.txt",
        "prog3.txt", "prog4.txt", "prog5.txt", "prog6.txt", "prog7.txt", "prog8.txt", "prog9.txt", "prog10.txt", "5",
        "AlienAnt", "hatch.txt", "-1.5", "LOST", "imlBotsLarge", "7" };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(o.List(static_cast<int16_t>(i)), expected[i]) << "slot " << i;
}

TEST(VelkObject, CopyThroughListPassesTheSetters)
{
    const VelkObject source = filledObject();
    VelkObject copy;
    // Writing each slot as text goes through its setter, so the type and egg type numbers are
    // looked up again from the copied keywords.
    for (int16_t slot = 0; slot < VelkObject::kListCount; ++slot)
        copy.List(slot, source.List(slot));
    for (int16_t slot = 0; slot < VelkObject::kListCount; ++slot)
        EXPECT_EQ(copy.List(slot), source.List(slot)) << "slot " << slot;
    EXPECT_EQ(copy.TypeNum(), 120);
    EXPECT_EQ(copy.Radi(), 1.25f);
    EXPECT_EQ(copy.EggAutoTypeNum(), 502);
    EXPECT_EQ(copy.Reset(), 0) << "Reset has no slot";
    EXPECT_EQ(copy.Scripts(0), "") << "Scripts(0) has no slot";

    // A heading of 359.5 degrees is stored as 2 half-turns, shown as 360 and copied as 0.
    VelkObject turned;
    turned.Direction(359.5);
    VelkObject turnedCopy;
    turnedCopy.List(4, turned.List(4));
    EXPECT_EQ(turned.List(4), "360");
    EXPECT_EQ(turnedCopy.Direction(), 0);
}

TEST(VelkObject, ListSetReadsNumbersLeniently)
{
    // List reads a number by its slot. Integer slots round halves to even (2.5 to 2, 3.5 to 4),
    // stop at the first non-digit, and leave out-of-range text such as 40000 unread, so the
    // default 30 stays. Decimal slots accept exponents but stop at a comma, and values still pass
    // the setter clamps, so 1e999 as power shows 100 and -5 as camera lock shows -1.
    const struct {
        int16_t slot;
        const char* text;
        const char* shown;
    } cases[] = {
        { 7, "2.5", "2" },
        { 7, "3.5", "4" },
        { 7, " 12abc", "12" },
        { 7, "abc", "0" },
        { 7, "40000", "30" },
        { 7, "-40000", "30" },
        { 15, "-5", "-1" },
        { 2, "1,5", "1" },
        { 2, "1e3", "1000" },
        { 6, "1e999", "100" },
        { 11, "-3", "0" },
    };
    for (const auto& c : cases) {
        VelkObject o;
        o.List(c.slot, c.text);
        EXPECT_EQ(o.List(c.slot), c.shown) << "slot " << c.slot << " text " << c.text;
    }
}

TEST(VelkObject, ResetAllRestoresSceneOptionsOnly)
{
    VelkObject o = filledObject();
    // After ResetAll, slots 0 to 34 match a new record, except that Pyro is emptied, not set to
    // WIN. TypeNum, Reset and EggAutoTypeNum return to 0, while Radi keeps the shooter's 1.25 and
    // Scripts(0), ImageList and ImageIndex keep their filled values.
    o.ResetAll();
    VelkObject fresh;
    fresh.Pyro("");
    for (int16_t slot = 0; slot < 35; ++slot)
        EXPECT_EQ(o.List(slot), fresh.List(slot)) << "slot " << slot;
    EXPECT_EQ(o.Pyro(), "");
    EXPECT_EQ(o.TypeNum(), 0);
    EXPECT_EQ(o.Reset(), 0);
    EXPECT_EQ(o.EggAutoTypeNum(), 0);
    EXPECT_EQ(o.Radi(), 1.25f);
    EXPECT_EQ(o.Scripts(0), "prog0.txt");
    EXPECT_EQ(o.ImageList(), "imlBotsLarge");
    EXPECT_EQ(o.ImageIndex(), 7);
}

} // namespace
} // namespace scrivala
