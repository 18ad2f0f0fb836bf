#pragma once

namespace scrivala {

// The editor's pseudo-random source. Randomize seeds it from the clock; Rnd gives
// the next value, 0 or more and below 1.
void Randomize();
double Rnd();

} // namespace scrivala
