#include "engine/VornProcessor.h"
#include "library/FactoryLibrary.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
struct JuceScope
{
    juce::ScopedJuceInitialiser_GUI juce;
};

// One 24 Hz editor frame: a load should fit well inside it.
constexpr double editorFrameMs = 1000.0 / 24.0;

// A whole assembly (not the process-wide static).
void BM_BuildFactoryLibrary (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto library = vorn::buildFactoryLibrary();
        benchmark::DoNotOptimize (library.data());
    }
}
BENCHMARK (BM_BuildFactoryLibrary)->Unit (benchmark::kMillisecond);

void BM_LoadFactoryPreset (benchmark::State& state)
{
    JuceScope scope;
    VornProcessor p;
    vorn::getFactoryLibrary();
    const int entry = (int) state.range (0);
    for (auto _ : state)
        p.loadFactoryPreset (entry);
    state.counters["frameMs"] = editorFrameMs;
}
BENCHMARK (BM_LoadFactoryPreset)->Arg (0)->Arg (6)->Arg (302)->Arg (350)->Arg (392)->Arg (418)->Unit (benchmark::kMillisecond);

// Loads every entry once per pass; each entry's time is its best of the passes (so that a moment of
// load on the machine does not decide), and the slowest entry is reported.
void BM_LoadFactoryPresetSlowestOfSweep (benchmark::State& state)
{
    JuceScope scope;
    VornProcessor p;
    const int count = (int) vorn::getFactoryLibrary().size() + vorn::factoryInitEntryCount;
    std::vector<double> best ((size_t) count, 1.0e9);
    for (auto _ : state)
    {
        for (int entry = 0; entry < count; ++entry)
        {
            const auto start = std::chrono::steady_clock::now();
            p.loadFactoryPreset (entry);
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            best[(size_t) entry] = std::min (best[(size_t) entry], ms);
        }
    }
    const auto slowest = std::max_element (best.begin(), best.end());
    state.counters["slowestMs"] = *slowest;
    state.counters["slowestEntry"] = (double) (slowest - best.begin());
    state.counters["frameMs"] = editorFrameMs;
}
BENCHMARK (BM_LoadFactoryPresetSlowestOfSweep)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
