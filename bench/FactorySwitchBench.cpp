// The audio callback while a musician steps to the next factory entry with a chord held: the entry
// before plays an eight-note chord (MIDI 48, 52, 55, 59, 60, 64, 67, 72, velocity 100) for a second,
// then the entry named is loaded between two blocks while the notes stay down, and the next second's
// blocks are timed (48 kHz, 512-sample blocks). The parameters glide to the new entry's values over the
// first blocks after the load. Reports, from the thread's CPU time in the audio callback alone, the
// worst block and the share of one core over that second and over its first ten blocks (the glide).
#include "bench/ProcessBlockRun.h"
#include "tests/engine/FactorySwitchScene.h"

#include <algorithm>

namespace
{
void processBlockFactorySwitch (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    using factoryswitch::blockSize;
    using factoryswitch::sampleRate;
    constexpr int glideBlocks = 10;
    const int entry = (int) state.range (0);
    // A second each side of the load (less in a short smoke run).
    const double seconds = std::min (1.0, tindrel::bench::audioSecondsPerIteration());
    const int blocksPerSecond = std::max (glideBlocks, (int) (seconds * sampleRate / blockSize));

    double worstBlockMs = 0.0, cpuSeconds = 0.0, glideSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer empty;
        auto processor = factoryswitch::switchWithChordHeld (entry, blocksPerSecond, buffer);
        state.ResumeTiming();

        for (int b = 0; b < blocksPerSecond; ++b)
        {
            const double start = tindrel::bench::threadCpuSeconds();
            processor->processBlock (buffer, empty);
            const double seconds = tindrel::bench::threadCpuSeconds() - start;
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            cpuSeconds += seconds;
            glideSeconds += b < glideBlocks ? seconds : 0.0;
            worstBlockMs = std::max (worstBlockMs, 1000.0 * seconds);
        }

        state.PauseTiming();
        processor->releaseResources();
        processor.reset();
        state.ResumeTiming();
    }

    const double iterations = (double) state.iterations();
    const double blockSeconds = blockSize / sampleRate;
    state.counters["worst_block_ms"] = worstBlockMs;
    state.counters["glide_percent_of_one_core"] = 100.0 * glideSeconds / (iterations * glideBlocks * blockSeconds);
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpuSeconds / (iterations * blocksPerSecond * blockSeconds);
}

// The two costliest entries, each reached from the entry before it.
BENCHMARK (processBlockFactorySwitch)->Unit (benchmark::kMillisecond)->Iterations (4)->Arg (356)->Arg (358);
} // namespace
