// processBlock time while wave views edit: 8-note chords at seven unison layers, 512-sample blocks
// at 48 kHz (10.67 ms of audio each), with and without one wave edit per 1,600 rendered samples
// (drawn frame commits, shape loads, morph inserts, undo and redo). Reports the worst block and the
// 99.9th percentile in microseconds.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "tests/workshops/WaveEditLoad.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
void processBlockDuringWaveEdits (benchmark::State& state)
{
    const bool withEdits = state.range (0) != 0;
    std::vector<double> micros;
    int edits = 0;
    for (auto _ : state)
    {
        auto processor = std::make_unique<VornProcessor>();
        micros.clear();
        micros.reserve (1000);
        edits = waveload::run (*processor, 1000, withEdits, [&micros] (auto&& processBlock)
        {
            const auto start = std::chrono::steady_clock::now();
            processBlock();
            micros.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
        });
    }
    std::sort (micros.begin(), micros.end());
    state.counters["worst_us"] = micros.back();
    state.counters["p999_us"] = micros[(size_t) ((double) (micros.size() - 1) * 0.999)];
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["edits"] = edits;
    state.SetLabel (withEdits ? "with wave edits (block budget 10667 us)" : "no edits (block budget 10667 us)");
}
} // namespace

BENCHMARK (processBlockDuringWaveEdits)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
