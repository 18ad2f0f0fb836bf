#include "platform/PseudoRandom.h"

#include <chrono>

namespace scrivala {

PseudoRandom::PseudoRandom()
{
    Randomize();
}

PseudoRandom::PseudoRandom(uint32_t seed)
    : engine_(seed)
{
}

void PseudoRandom::Randomize()
{
    const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::seed_seq seq { static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32) };
    engine_.seed(seq);
}

float PseudoRandom::Rnd()
{
    // The top 24 bits make every float of the form k / 2^24 equally likely and
    // can never round up to 1, which a division of the full 32 bits could.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

} // namespace scrivala
