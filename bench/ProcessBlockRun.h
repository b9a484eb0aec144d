#pragma once

// Runs the audio callback on held notes: 512-sample blocks at 48 kHz, one iteration is 10 seconds of
// audio (TINDREL_BENCH_AUDIO_SECONDS sets another length; the CTest smoke run uses a short one). Reported from the thread's CPU time: realtime_factor (seconds of audio per second of
// processing) and cpu_percent_of_one_core (the share of one core that real-time playback takes).
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "engine/VornProcessor.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace tindrel::bench
{
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// Seconds of audio per iteration: TINDREL_BENCH_AUDIO_SECONDS when it holds a number in (0, 600],
// else 10.
inline double audioSecondsPerIteration()
{
    double seconds = 10.0;
    if (const char* text = std::getenv ("TINDREL_BENCH_AUDIO_SECONDS"))
    {
        double parsed = 0.0;
        const auto end = text + std::strlen (text);
        if (const auto [ptr, ec] = std::from_chars (text, end, parsed); ec == std::errc() && ptr == end
                                                                       && parsed > 0.0 && parsed <= 600.0)
            seconds = parsed;
    }
    return seconds;
}

/** setup (VornProcessor&) runs before prepareToPlay; check (const VornProcessor&) after the run
    returns an error text, empty when the processor played what the benchmark expects; afterBlock
    (VornProcessor&) runs after every block (inside the measured time). */
template <typename Setup, typename Check, typename AfterBlock>
void measureProcessBlock (benchmark::State& state, int notes, Setup&& setup, Check&& check, AfterBlock&& afterBlock)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const int blocksPerIteration = juce::jmax (1, (int) (audioSecondsPerIteration() * sampleRate / blockSize));

    auto processor = std::make_unique<VornProcessor>();
    setup (*processor);
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int note = 0; note < notes; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + note * 3, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);

    juce::MidiBuffer empty;
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        const double cpuStart = threadCpuSeconds();
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            processor->processBlock (buffer, empty);
            afterBlock (*processor);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        cpuSeconds += threadCpuSeconds() - cpuStart;
    }

    if (const char* error = check (*processor); error != nullptr)
        state.SkipWithError (error);

    const double audioSeconds = (double) blocksPerIteration * blockSize / sampleRate * (double) state.iterations();
    state.counters["realtime_factor"] = audioSeconds / cpuSeconds;
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpuSeconds / audioSeconds;
}
template <typename Setup, typename Check>
void measureProcessBlock (benchmark::State& state, int notes, Setup&& setup, Check&& check)
{
    measureProcessBlock (state, notes, std::forward<Setup> (setup), std::forward<Check> (check), [] (VornProcessor&) {});
}
} // namespace tindrel::bench
