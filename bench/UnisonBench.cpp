// The audio callback with seven unison layers of the default sound, 512-sample blocks at 48 kHz:
// eight held notes in every layer with all four effects on, and the same seven layers with no note
// (the idle cost). One iteration is 10 seconds of audio. Reported from the thread's CPU time:
// realtime_factor (seconds of audio per second of processing) and cpu_percent_of_one_core.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "engine/ParameterTable.h"
#include "engine/VornProcessor.h"

#include <ctime>
#include <initializer_list>
#include <memory>

namespace
{
namespace param = vorn::param;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

void runSevenLayers (benchmark::State& state, int notes, bool effects)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double audioSecondsPerIteration = 10.0;
    const int blocksPerIteration = (int) (audioSecondsPerIteration * sampleRate / blockSize);

    auto processor = std::make_unique<VornProcessor>();
    processor->rawParameters[(size_t) param::unisonVoices]->store (2.0f);
    processor->rawParameters[(size_t) param::unisonSpread]->store (0.5f);
    for (const int enable : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
        processor->rawParameters[(size_t) enable]->store (effects ? 1.0f : 0.0f);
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
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        cpuSeconds += threadCpuSeconds() - cpuStart;
    }

    int sounding = 0;
    for (const auto& layer : processor->engineLayers)
        for (const auto& voice : layer.voices)
            sounding += voice.isActive() ? 1 : 0;
    if (processor->unisonState.layerCount != 7 || sounding != 7 * notes)
        state.SkipWithError ("expected seven layers with the held notes sounding in each");

    const double audioSeconds = audioSecondsPerIteration * (double) state.iterations();
    state.counters["realtime_factor"] = audioSeconds / cpuSeconds;
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpuSeconds / audioSeconds;
}

void processBlockSevenLayersEightVoicesAllEffects (benchmark::State& state) { runSevenLayers (state, 8, true); }
void processBlockSevenLayersEightVoices (benchmark::State& state) { runSevenLayers (state, 8, false); }
void processBlockSevenLayersIdle (benchmark::State& state) { runSevenLayers (state, 0, false); }

BENCHMARK (processBlockSevenLayersEightVoicesAllEffects)->Unit (benchmark::kMillisecond);
BENCHMARK (processBlockSevenLayersEightVoices)->Unit (benchmark::kMillisecond);
BENCHMARK (processBlockSevenLayersIdle)->Unit (benchmark::kMillisecond);
} // namespace
