#include "engine/VornProcessor.h"
#include "library/FactoryLibrary.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include <chrono>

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

// Times every entry once per iteration and reports the slowest load of the sweep.
void BM_LoadFactoryPresetSlowestOfSweep (benchmark::State& state)
{
    JuceScope scope;
    VornProcessor p;
    const int count = (int) vorn::getFactoryLibrary().size() + vorn::factoryInitEntryCount;
    double slowestMs = 0.0;
    int slowestEntry = -1;
    for (auto _ : state)
    {
        for (int entry = 0; entry < count; ++entry)
        {
            const auto start = std::chrono::steady_clock::now();
            p.loadFactoryPreset (entry);
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            if (ms > slowestMs)
            {
                slowestMs = ms;
                slowestEntry = entry;
            }
        }
    }
    state.counters["slowestMs"] = slowestMs;
    state.counters["slowestEntry"] = slowestEntry;
    state.counters["frameMs"] = editorFrameMs;
}
BENCHMARK (BM_LoadFactoryPresetSlowestOfSweep)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
