/*
 * Times VelkObject::InterprutLine on two lines of about 1 MB and on 500 generated scene lines, and
 * times BuildLine writing those parsed objects back out. Each input is built once, in a
 * function-local static, and shared by every run. Only the parse or the build sits inside the
 * timed loop. The adversarial line holds keys whose values never close before the line ends; the
 * plain line runs the same length without them.
 */
#include "scene/ObjectTypeTable.h"
#include "scene/VelkObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace scrivala {
namespace {

// The cap on a repeated line: 1 MiB, 1048576 bytes.
constexpr std::size_t kLineBytes = 1 << 20;

std::string repeatedLine(const std::string& piece)
{
    // Only whole pieces are appended while they still fit, so the line never exceeds kLineBytes
    // and ends on a full piece. For the adversarial piece of 21 bytes after this 31-byte prefix,
    // 49930 pieces fit, for 1048561 bytes.
    std::string line = "CreateObject pos=1;2 type=Home ";
    while (line.size() + piece.size() <= kLineBytes)
        line += piece;
    return line;
}

// Thousands of keys whose values never end before the end of the line: no
// closing quote for "autoString=" and no "=" or quote for "script".
const std::string& adversarialLine()
{
    static const std::string line = repeatedLine("autoString=x script9 ");
    return line;
}

const std::string& plainLine()
{
    static const std::string line = repeatedLine("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    return line;
}

// A scene of 500 objects of all kinds with their options.
const std::vector<std::string>& sceneLines()
{
    // The lambda runs only on the first call. Types cycle through the table by i modulo its size,
    // and the options alternate with i, so both values of each option appear in the scene.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        const auto types = ObjectTypeTable::Entries();
        for (int i = 0; i < 500; ++i) {
            VelkObject o;
            o.TypeNum(types[static_cast<std::size_t>(i) % types.size()].number);
            o.PosX(-400 + i * 1.6);
            o.PosY(400 - i * 1.25);
            o.Direction(i * 7.3);
            o.BatPower(i % 3 == 0 ? 50 : 0.75);
            o.ProxyActivate(static_cast<int16_t>(i % 2));
            o.Scripts(1, "bot" + std::to_string(i) + ".txt");
            o.Run(1);
            o.TargetH(i % 5 == 0 ? 1.5 : 0);
            out.push_back(o.BuildLine());
        }
        return out;
    }();
    return lines;
}

// A fresh object each iteration keeps state from one parse out of the next. Throughput counts the
// line's full length once per iteration.
void readLine(benchmark::State& state, const std::string& line)
{
    for (auto _ : state) {
        VelkObject o;
        o.InterprutLine(line);
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

void BM_InterprutLine_Adversarial1MB(benchmark::State& state)
{
    readLine(state, adversarialLine());
}
BENCHMARK(BM_InterprutLine_Adversarial1MB)->Unit(benchmark::kMillisecond);

void BM_InterprutLine_Plain1MB(benchmark::State& state)
{
    readLine(state, plainLine());
}
BENCHMARK(BM_InterprutLine_Plain1MB)->Unit(benchmark::kMillisecond);

void BM_InterprutLine_Scene500(benchmark::State& state)
{
    const auto& lines = sceneLines();
    for (auto _ : state) {
        // The vector sits inside the loop, so constructing the 500 objects is timed along with the
        // parsing.
        std::vector<VelkObject> scene(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            scene[i].InterprutLine(lines[i]);
        benchmark::DoNotOptimize(scene.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_InterprutLine_Scene500)->Unit(benchmark::kMicrosecond);

void BM_BuildLine_Scene500(benchmark::State& state)
{
    // The objects are parsed before the loop, so only BuildLine and the joining of the lines with
    // CRLF are timed.
    std::vector<VelkObject> scene(500);
    const auto& lines = sceneLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        scene[i].InterprutLine(lines[i]);
    for (auto _ : state) {
        std::string script;
        for (const VelkObject& o : scene) {
            script += o.BuildLine();
            script += "\r\n";
        }
        benchmark::DoNotOptimize(script.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_BuildLine_Scene500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace scrivala
