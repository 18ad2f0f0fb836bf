#pragma once

#include "platform/RandomSource.h"

namespace scrivala {

// The program's own random source, shared by everything that draws without
// being handed a source of its own.
RandomSource& ProgramRandom();

// Randomize seeds the program's source from the clock; Rnd gives its next value,
// 0 or more and below 1.
void Randomize();
float Rnd();

} // namespace scrivala
