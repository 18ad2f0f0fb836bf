// A full map redraw - terrain, 500 objects and the grid dots - of a 1920 x 1080
// map box. It runs beside BM_MemsetSurface, a memset of a surface of that size:
// the ratio of the two is the cost of a redraw in units of the cheapest
// possible one.

#include "bench/mapview/FullScreen.h"
#include "mapview/modMapDrawing.h"
#include "scene/VelkObject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace scrivala {
namespace {

using bench::Height;
using bench::RowBytes;
using bench::SurfaceBytes;
using bench::Width;
constexpr int ObjectCount = 500;

struct MapScreen {
    std::vector<uint8_t> memory = std::vector<uint8_t>(SurfaceBytes);
    clsFastPic pic;
    clsMapInfo view;
    TopoColorTable colors {};
    std::vector<VelkObject> objects = std::vector<VelkObject>(ObjectCount);
    std::vector<const VelkObject*> scene;

    // 12 pixels a cell: the map's full width fills the box, and cells of 13 x 13
    // pixels cover every pixel.
    explicit MapScreen(double multiplyer = 12)
    {
        pic.SetToPicBox({ Width, Height, memory.data(), Height, RowBytes, true });
        view.ZoomIn({ Width, Height }, static_cast<float>(multiplyer - view.Multiplyer()));
        for (int x = 0; x < kMapCells; ++x)
            for (int y = 0; y < kMapCells; ++y) {
                const int32_t grey = (x * 7 + y * 13) & 0xFF;
                colors[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = grey | grey << 8 | grey << 16;
            }
        // Bots, items and buildings spread over the map in a loose lattice.
        const char* const types[] = { "WheeledShooter", "PowerCell", "PowerStation", "Tree1", "AlienAnt" };
        for (int i = 0; i < ObjectCount; ++i) {
            VelkObject& o = objects[static_cast<std::size_t>(i)];
            o.TypeName(types[i % 5]);
            o.PosX(-390 + (i % 25) * 32.5);
            o.PosY(390 - (i / 25) * 39.0);
            o.Direction((i * 37) % 360);
            scene.push_back(&o);
        }
    }

    void Redraw()
    {
        DrawTerrain(pic, view, colors, Width, Height);
        DrawObjects(pic, view, scene, 0x8080FF, 0x80FF80);
        DrawGrid(pic, view, 5, 0x0000FF, Width, Height);
    }
};

void BM_FullRedraw(benchmark::State& state)
{
    MapScreen screen(static_cast<double>(state.range(0)) / 10);
    for (auto _ : state) {
        screen.Redraw();
        benchmark::DoNotOptimize(screen.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SurfaceBytes));
}
// Tenths of a pixel per cell: the map filling the box, and the standard zoom.
BENCHMARK(BM_FullRedraw)->Arg(120)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_TerrainOnly(benchmark::State& state)
{
    MapScreen screen;
    for (auto _ : state) {
        DrawTerrain(screen.pic, screen.view, screen.colors, Width, Height);
        benchmark::DoNotOptimize(screen.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SurfaceBytes));
}
BENCHMARK(BM_TerrainOnly)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace scrivala
