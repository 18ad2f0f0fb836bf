#include "platform/LibraryTrial.h"
#include "platform/PlovikPropertiesTypeLib.h"

#include <benchmark/benchmark.h>

#include <string>

namespace scrivala {
namespace {

const std::string kBin = SCRIVALA_BENCH_BIN_DIR;
const std::string kTrial = kBin + "/" + kLibraryTrialProgramName;
const std::string kGrid = kBin + "/libPlovikProperties.so";

void run(benchmark::State& state, const std::string& library, const std::string& clsid, bool passes)
{
    for (auto _ : state) {
        const LibraryTrialResult result = TryLibrary(kTrial, library, clsid);
        if (result.passed != passes) {
            state.SkipWithError(("unexpected trial result: " + result.refusal).c_str());
            break;
        }
    }
}

// What the editor's start-up waits for: the grid library loaded and its object
// made in the trial program, with the offscreen application that needs.
void BM_TrialOfTheGridLibrary(benchmark::State& state)
{
    run(state, kGrid, kClsidPlovikProperties.ToString(), true);
}
BENCHMARK(BM_TrialOfTheGridLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library loaded and its entry points looked up, no object made: the trial
// of a registration.
void BM_TrialThatOnlyLoads(benchmark::State& state)
{
    run(state, kGrid, "", true);
}
BENCHMARK(BM_TrialThatOnlyLoads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The trial program started and ended with nothing to load: what a process costs.
void BM_TrialOfNothing(benchmark::State& state)
{
    run(state, kBin + "/no-such-library.so", "", false);
}
BENCHMARK(BM_TrialOfNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace scrivala
