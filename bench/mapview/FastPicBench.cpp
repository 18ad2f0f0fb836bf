// A full-screen map redraw through the pixel surface against a plain memset of
// the same bytes: the surface should cost no more than about twice the memset.

#include "bench/mapview/FullScreen.h"
#include "mapview/clsFastPic.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace scrivala {
namespace {

using bench::Height;
using bench::RowBytes;
using bench::SurfaceBytes;
using bench::Width;

// Cells of 2.5 pixels, the default magnification: 768 x 432 of them cover the box.
constexpr int CellsAcross = Width * 2 / 5;
constexpr int CellsDown = Height * 2 / 5;

struct Screen {
    std::vector<uint8_t> memory = std::vector<uint8_t>(SurfaceBytes);
    clsFastPic pic;
    std::vector<int32_t> colors;

    Screen()
    {
        pic.SetToPicBox({Width, Height, memory.data(), Height, RowBytes, true});
        // A terrain-like spread of greys, so that every cell decodes its own colour.
        colors.reserve(static_cast<std::size_t>(CellsAcross) * CellsDown);
        for (int x = 0; x < CellsAcross; ++x)
            for (int y = 0; y < CellsDown; ++y) {
                const int32_t grey = (x * 7 + y * 13) & 0xFF;
                colors.push_back(grey | grey << 8 | grey << 16);
            }
    }
};

// Column by column, each from top to bottom, every cell a box of round(2.5) = 2,
// that is 3 x 3 pixels at floor(2.5 x cell), overlapping its neighbours by one.
void BM_RedrawCells(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        const int32_t* color = screen.colors.data();
        for (int x = 0; x < CellsAcross; ++x) {
            const auto px = static_cast<int16_t>(x * 5 / 2);
            for (int y = 0; y < CellsDown; ++y)
                screen.pic.FPsetBox(px, static_cast<int16_t>(y * 5 / 2), 2, 2, *color++);
        }
        benchmark::DoNotOptimize(screen.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SurfaceBytes));
}
BENCHMARK(BM_RedrawCells)->Unit(benchmark::kMicrosecond);

// The white fill that precedes a redraw of a range narrower than the box.
void BM_ClearBox(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        screen.pic.FPsetBox(0, 0, Width, Height, 0xFFFFFF);
        benchmark::DoNotOptimize(screen.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SurfaceBytes));
}
BENCHMARK(BM_ClearBox)->Unit(benchmark::kMicrosecond);

void BM_MemsetSurface(benchmark::State& state)
{
    Screen screen;
    int value = 0;
    for (auto _ : state) {
        std::memset(screen.memory.data(), value++ & 0xFF, SurfaceBytes);
        benchmark::DoNotOptimize(screen.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SurfaceBytes));
}
BENCHMARK(BM_MemsetSurface)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace scrivala
