#pragma once

#include "platform/RandomSource.h"

#include <cstdint>
#include <random>

namespace scrivala {

// The random source the programs use: a Mersenne twister, seeded from the clock
// unless a seed is given (benchmarks and tests that want a repeatable sequence).
class PseudoRandom final : public RandomSource {
public:
    PseudoRandom();
    explicit PseudoRandom(uint32_t seed);

    void Randomize() override;
    float Rnd() override;

private:
    std::mt19937 engine_;
};

} // namespace scrivala
