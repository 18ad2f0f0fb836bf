#include "scene/ObjectTypeTable.h"
#include "scene/VelkObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace scrivala {
namespace {

// Options away from their defaults, in the forms the editor itself produces.
void everyOptionSet(VelkObject& o)
{
    o.PosX(-123.45);
    o.PosY(1.0 / 3.0);
    o.Direction(123);
    o.cmdLine("5;6");
    o.BatPower(0.75);
    o.Range(45);
    o.Shield(0.5);
    o.MagnifyDamage(2);
    o.ProxyActivate(1);
    o.ProxyDistance(12.5);
    o.Selectable(0);
    o.TargetH(-1.5);
    o.Run(1);
    o.Trainer(1);
    o.Clip(0);
    o.tOption(2);
    o.CameraView(0);
    o.CameraLock(1);
    o.ParamX(1.5);
    o.ParamY(-2);
    o.Reset(3);
    o.Pyro("LOST");
    o.EggAutoValue1(7);
    o.EggAutoTypeName("AlienWorm");
    o.EggAutoString("hatch it.txt");
    for (int16_t n = 1; n <= 10; ++n)
        o.Scripts(n, "prog " + std::to_string(n) + ".txt");
}

TEST(RoundTrip, EveryTypeReadsBackToTheSameLine)
{
    const std::function<void(VelkObject&)> variants[] = { [](VelkObject&) {}, everyOptionSet };
    for (const ObjectType& type : ObjectTypeTable::Entries()) {
        for (const auto& setup : variants) {
            VelkObject written;
            written.TypeNum(type.number);
            setup(written);
            const std::string line = written.BuildLine();

            VelkObject read;
            read.InterprutLine(line);
            EXPECT_EQ(read.BuildLine(), line) << type.keyword;
            EXPECT_EQ(read.TypeNum(), type.number) << line;
            EXPECT_EQ(read.Radi(), type.radius) << line;
        }
    }
}

TEST(RoundTrip, ObjectsWithoutTableTypeKeepTheirLine)
{
    const std::function<void(VelkObject&)> setups[] = {
        [](VelkObject& o) { o.TypeNum(62); },
        [](VelkObject& o) { o.TypeName("Spaceport"); },
    };
    for (const auto& setup : setups) {
        VelkObject written;
        setup(written);
        everyOptionSet(written);
        const std::string line = written.BuildLine();
        VelkObject read;
        read.InterprutLine(line);
        EXPECT_EQ(read.BuildLine(), line);
    }
}

} // namespace
} // namespace scrivala
