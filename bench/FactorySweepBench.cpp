// The audio callback playing every factory entry in turn: an eight-note chord (MIDI 48, 52, 55, 59, 60,
// 64, 67, 72, velocity 100) held 4 s and released for 1 s on a fresh processor, 48 kHz, 512-sample
// blocks (a mono entry plays one voice of the chord). Reports the share of one core that real-time
// playback takes, from the thread's CPU time in the audio callback alone: the median, 90th percentile and
// worst entry as counters, and the ten costliest entries printed. One iteration plays every entry once.
// A run with TINDREL_BENCH_AUDIO_SECONDS under 5 (the CTest smoke run) plays the chord that long and
// every 16th entry only: it checks that the sweep runs, it measures nothing.
#include "bench/ProcessBlockRun.h"

#include "library/FactoryCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
struct EntryCost
{
    int entry = 0;
    double percentOfOneCore = 0.0;
    double worstBlockMs = 0.0;
};

EntryCost playChord (int entry, double holdSeconds, double releaseSeconds)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int chord[] { 48, 52, 55, 59, 60, 64, 67, 72 };

    auto processor = std::make_unique<VornProcessor>();
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->loadFactoryPreset (entry);

    const int holdSamples = (int) std::lround (holdSeconds * sampleRate);
    const int total = holdSamples + (int) std::lround (releaseSeconds * sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    EntryCost cost { entry };
    double cpuSeconds = 0.0;
    for (int start = 0; start < total; start += blockSize)
    {
        juce::MidiBuffer midi;
        for (const int note : chord)
        {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            if (holdSamples >= start && holdSamples < start + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), holdSamples - start);
        }
        buffer.clear();
        const double cpuStart = tindrel::bench::threadCpuSeconds();
        processor->processBlock (buffer, midi);
        const double blockSeconds = tindrel::bench::threadCpuSeconds() - cpuStart;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        cpuSeconds += blockSeconds;
        cost.worstBlockMs = std::max (cost.worstBlockMs, 1000.0 * blockSeconds);
    }
    const double audioSeconds = std::ceil ((double) total / blockSize) * blockSize / sampleRate;
    cost.percentOfOneCore = 100.0 * cpuSeconds / audioSeconds;
    processor->releaseResources();
    return cost;
}

double percentile (const std::vector<EntryCost>& sorted, double share)
{
    return sorted[(size_t) std::lround (share * (double) (sorted.size() - 1))].percentOfOneCore;
}

void processBlockFactorySweep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double seconds = std::min (5.0, tindrel::bench::audioSecondsPerIteration());
    const int stride = seconds < 5.0 ? 16 : 1;

    std::vector<EntryCost> costs;
    for (auto _ : state)
    {
        costs.clear();
        for (int entry = 0; entry < vorn::factoryEntryCount; entry += stride)
            costs.push_back (playChord (entry, 0.8 * seconds, 0.2 * seconds));
    }

    std::sort (costs.begin(), costs.end(), [] (const EntryCost& a, const EntryCost& b) { return a.percentOfOneCore < b.percentOfOneCore; });
    int over25 = 0, over50 = 0, over100 = 0;
    for (const auto& c : costs)
    {
        over25 += c.percentOfOneCore > 25.0 ? 1 : 0;
        over50 += c.percentOfOneCore > 50.0 ? 1 : 0;
        over100 += c.percentOfOneCore > 100.0 ? 1 : 0;
    }
    std::printf ("the ten costliest entries (share of one core, worst block):\n");
    for (size_t i = costs.size(); i-- > costs.size() - std::min<size_t> (10, costs.size());)
        std::printf ("  %3d  %-30s %7.1f %%  %6.2f ms\n", costs[i].entry, vorn::factoryEntryName (costs[i].entry),
                     costs[i].percentOfOneCore, costs[i].worstBlockMs);
    std::printf ("entries over 25 %% / 50 %% / 100 %%: %d / %d / %d\n", over25, over50, over100);

    state.counters["entries"] = (double) costs.size();
    state.counters["median_percent"] = percentile (costs, 0.5);
    state.counters["p90_percent"] = percentile (costs, 0.9);
    state.counters["worst_percent"] = costs.back().percentOfOneCore;
    state.counters["worst_entry"] = costs.back().entry;
}
BENCHMARK (processBlockFactorySweep)->Iterations (1)->Unit (benchmark::kSecond);
} // namespace
