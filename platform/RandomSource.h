#pragma once

namespace scrivala {

// The runtime's pseudo-random source: Rnd draws a 32-bit float in [0, 1) and
// Randomize seeds the sequence from the clock. Code that draws takes a reference
// to this interface, so tests can put a source of fixed values in its place.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Randomize() = 0;
    virtual float Rnd() = 0;
};

} // namespace scrivala
