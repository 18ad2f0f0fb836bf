#pragma once

// Options away from their defaults, each with a value of its own and in the forms
// the editor itself produces, for tests that must see every option travel.

#include "scene/VelkObject.h"

#include <string>

namespace scrivala::test {

inline void SetEveryOption(VelkObject& o)
{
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
    o.CameraLock(1);
    o.ParamX(3.5);
    o.ParamY(-4);
    o.Run(2);
    for (int16_t n = 0; n <= 10; ++n)
        o.Scripts(n, "prog " + std::to_string(n) + ".txt");
    o.EggAutoValue1(5);
    o.EggAutoTypeName("AlienWorm");
    o.EggAutoString("hatch it.txt");
    o.TargetH(-1.5);
    o.Pyro("LOST");
    o.ImageList("imlBotsLarge");
    o.ImageIndex(7);
    o.Reset(4);
}

} // namespace scrivala::test
