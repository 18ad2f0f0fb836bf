/*
 * Times one map generation followed by its conversion to grey levels, with and without
 * normalising, and the assembly of a grey BMP's bytes from a header and a pixel map.
 */
#include "platform/PseudoRandom.h"
#include "terraingen/GreyLevels.h"
#include "terraingen/modSaveGreyBMP.h"

#include <benchmark/benchmark.h>

namespace scrivala {
namespace {

// One press of "Gen Map" without the window: generation and grey levels.
void GenMap(benchmark::State& state, bool normalize)
{
    // The fixed seed makes every run repeat the same sequence. The generator is not reseeded
    // inside the loop, so each iteration draws the next part of that sequence.
    PseudoRandom rnd(12345);
    HeightGrid grid;
    PixelMap pixels;
    for (auto _ : state) {
        grid.Generate(0.0, rnd);
        GreyLevels(grid, pixels, normalize).Convert();
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK_CAPTURE(GenMap, normalised, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenMap, folded, false)->Unit(benchmark::kMillisecond);

void GreyBmpFile(benchmark::State& state)
{
    const BmpHeader header = GreyBmpHeader();
    PixelMap pixels;
    for (auto _ : state)
        benchmark::DoNotOptimize(GreyBmpBytes(header, pixels));
}
BENCHMARK(GreyBmpFile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace scrivala
