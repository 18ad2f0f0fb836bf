/*
 * Table-driven tests of VelkObject::BuildLine. Each LineCase picks a type number, lets its setup
 * change options on a fresh object, and compares the whole "CreateObject" line. The groups pin
 * down which options each kind of type writes and the fixed order they appear in, whatever order
 * they were set. They also show when a value is scaled or left out and how numbers are formatted.
 * The last test repeats a line under a German locale.
 */
#include "scene/VelkObject.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace scrivala {
namespace {

struct LineCase {
    const char* name;
    // Given to TypeNum, it selects the name written after type=. That name is empty for a number
    // without an entry, such as 62.
    int16_t type;
    std::function<void(VelkObject&)> setup;
    std::string line;
};

// Setup that leaves every option at its default.
void none(VelkObject&)
{
}

void checkLines(const std::vector<LineCase>& cases)
{
    // A fresh object per case keeps one case's options out of the next. Setup runs after TypeNum,
    // so a TypeName set there is what the line shows.
    for (const LineCase& c : cases) {
        VelkObject o;
        o.TypeNum(c.type);
        c.setup(o);
        EXPECT_EQ(o.BuildLine(), c.line) << c.name;
    }
}

TEST(BuildLine, CommonOptions)
{
    // Positions keep up to 15 significant digits, so 1/3 prints as 0.333333333333333.
    checkLines({
        { "new Portico", 2, none, "CreateObject pos=0;0 dir=0 type=Portico run=0" },
        { "command line stands before the heading", 4,
            [](VelkObject& o) {
                // cmdline is written after pos and before dir although it is set first. A
                // Direction of 90 appears as dir=0.5.
                o.cmdLine("1;2");
                o.Direction(90);
                o.PosX(-12.5);
                o.PosY(7.25);
            },
            "CreateObject pos=-12.5;7.25 cmdline=1;2 dir=0.5 type=Derrick" },
        { "third of a metre", 60, [](VelkObject& o) { o.PosX(1.0 / 3.0); },
            "CreateObject pos=0.333333333333333;0 dir=0 type=Mine" },
        { "height shift is last", 120,
            [](VelkObject& o) {
                // h= comes last even though TargetH is set before BatPower. For type 120 a power
                // of 50 is written as given.
                o.TargetH(1.5);
                o.BatPower(50);
            },
            "CreateObject pos=0;0 dir=0 type=WheeledShooter power=50 h=1.5" },
        { "type without entry", 62, none, "CreateObject pos=0;0 dir=0 type=" },
        { "unknown keyword keeps its text", 0,
            [](VelkObject& o) {
                o.TypeName("Spaceport");
                // Turning proximity on also writes proxyDistance=20 when no distance was set.
                o.ProxyActivate(1);
            },
            "CreateObject pos=0;0 dir=0 type=Spaceport proxyActivate=1 proxyDistance=20" },
        { "way point carries no options", 250,
            [](VelkObject& o) {
                // WayPoint drops proximity, run and power alike.
                o.ProxyActivate(1);
                o.Run(1);
                o.BatPower(0.5);
            },
            "CreateObject pos=0;0 dir=0 type=WayPoint" },
    });
}

TEST(BuildLine, StationAndCellPower)
{
    const auto power = [](double p) { return [p](VelkObject& o) { o.BatPower(p); }; };
    // Stations (6, 13) treat a power above 1 as a percentage of its whole part: 75 gives 0.75,
    // 50.75 gives 0.5 and 100 gives 1. Values from 0 to 1 are kept, the default writes power=1,
    // and -1 writes nothing. Cells (34, 35) write nothing by default and scale 50 to 0.5 and 1.5
    // to 0.01 the same way. They write 0 and -1 as given.
    checkLines({
        { "station default", 6, none, "CreateObject pos=0;0 dir=0 type=PowerStation power=1" },
        { "station 75", 6, power(75), "CreateObject pos=0;0 dir=0 type=PowerStation power=0.75" },
        { "station 50.75", 13, power(50.75), "CreateObject pos=0;0 dir=0 type=PowerPlant power=0.5" },
        { "station 100", 6, power(100), "CreateObject pos=0;0 dir=0 type=PowerStation power=1" },
        { "station 0", 6, power(0), "CreateObject pos=0;0 dir=0 type=PowerStation power=0" },
        { "station 0.25", 13, power(0.25), "CreateObject pos=0;0 dir=0 type=PowerPlant power=0.25" },
        { "station -1", 6, power(-1), "CreateObject pos=0;0 dir=0 type=PowerStation" },
        { "cell default", 34, none, "CreateObject pos=0;0 dir=0 type=PowerCell" },
        { "cell 0.5", 34, power(0.5), "CreateObject pos=0;0 dir=0 type=PowerCell power=0.5" },
        { "cell 50", 35, power(50), "CreateObject pos=0;0 dir=0 type=NuclearCell power=0.5" },
        { "cell 1.5", 34, power(1.5), "CreateObject pos=0;0 dir=0 type=PowerCell power=0.01" },
        { "cell 0", 34, power(0), "CreateObject pos=0;0 dir=0 type=PowerCell power=0" },
        { "cell -1", 34, power(-1), "CreateObject pos=0;0 dir=0 type=PowerCell power=-1" },
        { "cell with proximity", 34,
            [](VelkObject& o) {
                o.BatPower(0.5);
                o.ProxyActivate(1);
            },
            "CreateObject pos=0;0 dir=0 type=PowerCell power=0.5 proxyActivate=1 proxyDistance=20" },
        { "station with proximity", 6,
            [](VelkObject& o) {
                o.ProxyActivate(1);
                // An explicit distance replaces the default 20.
                o.ProxyDistance(7.5);
            },
            "CreateObject pos=0;0 dir=0 type=PowerStation power=1 proxyActivate=1 proxyDistance=7.5" },
        { "portico with proximity", 3,
            [](VelkObject& o) {
                o.ProxyActivate(1);
                // run= comes before the proximity options.
                o.Run(4);
            },
            "CreateObject pos=0;0 dir=0 type=SpaceShip run=4 proxyActivate=1 proxyDistance=20" },
    });
}

TEST(BuildLine, ItemsFireworkBagFlagsAndKeys)
{
    const auto proximity = [](VelkObject& o) { o.ProxyActivate(1); };
    // A firework writes pyro=WIN by default, writes nothing once Pyro is empty, and never writes
    // proximity. PowerSpot ignores proximity too, while bag, TNT, flag and key write it.
    checkLines({
        { "firework default", 61, none, "CreateObject pos=0;0 dir=0 type=Firework pyro=WIN" },
        { "firework without pyro", 61, [](VelkObject& o) { o.Pyro(""); }, "CreateObject pos=0;0 dir=0 type=Firework" },
        { "firework has no proximity", 61, proximity, "CreateObject pos=0;0 dir=0 type=Firework pyro=WIN" },
        { "bag", 63, proximity, "CreateObject pos=0;0 dir=0 type=Bag proxyActivate=1 proxyDistance=20" },
        { "TNT", 38, proximity, "CreateObject pos=0;0 dir=0 type=TNT proxyActivate=1 proxyDistance=20" },
        { "spot has no proximity", 50, proximity, "CreateObject pos=0;0 dir=0 type=PowerSpot" },
        { "flag", 260, proximity, "CreateObject pos=0;0 dir=0 type=BlueFlag proxyActivate=1 proxyDistance=20" },
        { "key", 273, proximity, "CreateObject pos=0;0 dir=0 type=KeyD proxyActivate=1 proxyDistance=20" },
        { "key without proximity", 270, none, "CreateObject pos=0;0 dir=0 type=KeyA" },
    });
}

TEST(BuildLine, Bots)
{
    checkLines({
        { "bot default", 100, none, "CreateObject pos=0;0 dir=0 type=PracticeBot" },
        { "bot with every option", 211,
            [](VelkObject& o) {
                o.Trainer(1);
                o.Clip(0);
                // Script 0 is never written, even with a name. The others are quoted, blanks
                // included, and come in number order.
                o.Scripts(0, "never.txt");
                o.Scripts(2, "b.txt");
                o.Scripts(5, "with blank.txt");
                o.Scripts(10, "j.txt");
                o.Run(3);
                o.Reset(2);
                o.Selectable(0);
                // A bot writes power=-1, where a station writes nothing for -1.
                o.BatPower(-1);
                o.Range(0);
                o.Shield(0.5);
                o.MagnifyDamage(2.25);
                o.ProxyActivate(1);
                o.ProxyDistance(5);
                // CameraView 1 gives camera=ONBOARD. The tOption and Pyro set here do not appear
                // for a bot.
                o.CameraView(1);
                o.CameraLock(1);
                o.tOption(4);
                o.Pyro("LOST");
            },
            "CreateObject pos=0;0 dir=0 type=TargetBot trainer=1 clip=0 script2=\"b.txt\" script5=\"with blank.txt\" "
            "script10=\"j.txt\" run=3 reset=2 selectable=0 power=-1 range=0 shield=0.5 magnifyDamage=2.25 "
            "proxyActivate=1 proxyDistance=5 camera=ONBOARD cameraLock=1" },
        { "back camera, power 50", 120,
            [](VelkObject& o) {
                // CameraView 0 gives camera=BACK, and shield=-1 is written.
                o.CameraView(0);
                o.BatPower(50);
                o.Shield(-1);
            },
            "CreateObject pos=0;0 dir=0 type=WheeledShooter power=50 shield=-1 camera=BACK" },
        { "other camera values and negative run write nothing", 143,
            [](VelkObject& o) {
                // Other camera and lock values write nothing, and so does a run of -1.
                o.CameraView(2);
                o.CameraLock(2);
                o.Run(-1);
            },
            "CreateObject pos=0;0 dir=0 type=LeggedSniffer" },
    });
}

TEST(BuildLine, Characters)
{
    checkLines({
        { "Me default", 300, none, "CreateObject pos=0;0 dir=0 type=Me range=30" },
        { "Me writes no script", 300,
            [](VelkObject& o) {
                // For Me, tOption appears as option=-2. A Range of 0 removes the default range=30,
                // and the script and run set below are not written.
                o.tOption(-2);
                o.Range(0);
                o.Shield(0.25);
                o.Scripts(1, "a.txt");
                o.Run(1);
            },
            "CreateObject pos=0;0 dir=0 type=Me option=-2 shield=0.25" },
        { "Tech", 302,
            [](VelkObject& o) {
                o.Shield(-1);
                o.Scripts(1, "a.txt");
                // Tech writes script1 and run=1. In the next case a run of 2 writes nothing.
                o.Run(1);
            },
            "CreateObject pos=0;0 dir=0 type=Tech range=30 shield=-1 script1=\"a.txt\" run=1" },
        { "Tech runs only script 1", 302, [](VelkObject& o) { o.Run(2); },
            "CreateObject pos=0;0 dir=0 type=Tech range=30" },
    });
}

TEST(BuildLine, Aliens)
{
    // A worm writes param= only when both values are set. With only ParamX set it writes none.
    const auto params = [](VelkObject& o) {
        o.ParamX(1.5);
        o.ParamY(-2);
    };
    // By default an egg writes autoValue1=20, an empty autoType and run=0. It writes param only
    // when it hatches AlienWorm, and writes neither clip nor reset.
    checkLines({
        { "egg default", 501, none, "CreateObject pos=0;0 dir=0 type=AlienEgg autoValue1=20 autoType= run=0" },
        { "egg hatching a worm", 501,
            [&](VelkObject& o) {
                params(o);
                o.EggAutoTypeName("AlienWorm");
                o.EggAutoString("worm.txt");
                o.EggAutoValue1(5);
                o.Run(2);
                o.Clip(0);
                o.Reset(1);
            },
            "CreateObject pos=0;0 dir=0 type=AlienEgg autoValue1=5 autoType=AlienWorm autoString=\"worm.txt\" "
            "param=1.5;-2 run=2" },
        { "egg hatching an ant has no param", 501,
            [&](VelkObject& o) {
                params(o);
                o.EggAutoTypeName("AlienAnt");
            },
            "CreateObject pos=0;0 dir=0 type=AlienEgg autoValue1=20 autoType=AlienAnt run=0" },
        { "worm", 505,
            [&](VelkObject& o) {
                params(o);
                // A worm writes param, reset, clip, script1 and run in that order.
                o.Reset(3);
                o.Clip(0);
                o.Scripts(1, "w.txt");
                o.Run(1);
            },
            "CreateObject pos=0;0 dir=0 type=AlienWorm param=1.5;-2 reset=3 clip=0 script1=\"w.txt\" run=1" },
        { "worm with one param unset", 505, [](VelkObject& o) { o.ParamX(1); },
            "CreateObject pos=0;0 dir=0 type=AlienWorm" },
        { "queen has no param", 500, params, "CreateObject pos=0;0 dir=0 type=AleinQueen" },
        { "ant runs only 1", 502, [](VelkObject& o) { o.Run(2); }, "CreateObject pos=0;0 dir=0 type=AlienAnt" },
    });
}

TEST(BuildLine, DecimalPointIgnoresTheLocale)
{
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A German locale uses a comma as decimal separator. Without one installed, the test has
    // nothing to check.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    VelkObject o;
    o.TypeNum(4);
    o.PosX(-12.5);
    o.PosY(7.25);
    const std::string line = o.BuildLine();
    // Very small and very large values are written plainly, with no exponent: -1.5e-7 as
    // -0.00000015 and 5.005e17 as 500500000000000000.
    o.PosX(-1.5e-7);
    o.PosY(5e17 + 0.5e15);
    const std::string plain = o.BuildLine();
    // The locale is restored before the comparisons, after both lines were built under the German
    // locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(line, "CreateObject pos=-12.5;7.25 dir=0 type=Derrick");
    EXPECT_EQ(plain, "CreateObject pos=-0.00000015;500500000000000000 dir=0 type=Derrick");
}

} // namespace
} // namespace scrivala
