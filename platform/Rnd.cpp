#include "platform/Rnd.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace scrivala {

namespace {

std::mt19937& generator()
{
    static std::mt19937 source;
    return source;
}

} // namespace

void Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    generator().seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

double Rnd()
{
    // 32 random bits over 2^32: never reaches 1.
    return static_cast<double>(generator()()) / 4294967296.0;
}

} // namespace scrivala
