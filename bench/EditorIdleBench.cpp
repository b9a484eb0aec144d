// An open editor with no sound playing, the audio running silent as in a host: what its timers cost.
// The simulated second runs the editor's 24 ticks and the 30 steps each of the output meter and the
// spectrum view (those whose timer runs), with silent blocks played between them outside the measured
// time. The on-screen run shows the window and runs the real message loop for a few seconds while a
// thread plays silent blocks in real time.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <thread>

namespace
{
constexpr double idleSampleRate = 48000.0;

void prepareSilent (VornProcessor& p, int blockSize)
{
    p.setPlayConfigDetails (0, 2, idleSampleRate, blockSize);
    p.prepareToPlay (idleSampleRate, blockSize);
}

// One iteration is one second: 120 slots of 400 samples, the editor ticking every fifth slot (24 Hz),
// the meter and the spectrum every fourth (30 Hz) while their timers run. Reported: the share of one
// core the measured work takes (percent_of_one_core), and per second the meter and spectrum steps
// that ran and the components the editor's ticks repainted.
void BM_EditorIdleSecond (benchmark::State& state)
{
    constexpr int slots = 120, blockSize = 400;
    VornProcessor p;
    prepareSilent (p, blockSize);
    auto editor = tindrel::bench::editorBenchScope().open (p);
    editor->stopTicking();
    auto& meter = editor->page().footer().meter();
    auto& spectrum = editor->page().footer().spectrum();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double measured = 0.0, meterSteps = 0.0, spectrumSteps = 0.0, repaints = 0.0;

    auto second = [&]
    {
        for (int slot = 0; slot < slots; ++slot)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            const auto start = std::chrono::steady_clock::now();
            if (slot % 5 == 0)
            {
                editor->tick();
                repaints += editor->page().tickRepaints().size();
            }
            if (slot % 4 == 0)
            {
                for (auto [timer, steps] : { std::pair<juce::Timer*, double*> { &meter, &meterSteps }, { &spectrum, &spectrumSteps } })
                    if (timer->isTimerRunning())
                    {
                        timer->timerCallback();
                        *steps += 1.0;
                    }
            }
            measured += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }
    };

    second(); // the views come to rest
    measured = meterSteps = spectrumSteps = repaints = 0.0;
    for (auto _ : state)
    {
        const double before = measured;
        second();
        state.SetIterationTime (measured - before);
    }
    const auto n = (double) state.iterations();
    state.counters["percent_of_one_core"] = 100.0 * measured / n;
    state.counters["meter_steps"] = meterSteps / n;
    state.counters["spectrum_steps"] = spectrumSteps / n;
    state.counters["repaints"] = repaints / n;
    p.releaseResources();
}
BENCHMARK (BM_EditorIdleSecond)->UseManualTime()->Unit (benchmark::kMillisecond);

// The window on screen and the message loop running, as in a host, while a thread plays silent
// 512-sample blocks in real time. Per second of wall time, in ms of processor time: the message
// thread (ticks, timers, paints), the whole process and the audio thread alone. 10 ms per second is
// 1 % of one core.
void BM_EditorIdleOnScreen (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no display");
        return;
    }
    constexpr int blockSize = 512;
    VornProcessor p;
    prepareSilent (p, blockSize);
    auto editor = tindrel::bench::editorBenchScope().open (p);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        pthread_setname_np (pthread_self(), "bench-audio");
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (blockSize / idleSampleRate));
        auto next = std::chrono::steady_clock::now();
        while (! stop.load())
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    tindrel::bench::pumpMessages (1500); // past the first paint and the views' first steps
    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double messageStart = tindrel::bench::callingThreadCpuMs();
        const double processStart = tindrel::bench::processCpuMs();
        const double audioStart = tindrel::bench::threadsCpuMs ("bench-audio");
        tindrel::bench::pumpMessages ((int) (tindrel::bench::idleSecondsPerIteration() * 1000.0));
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        state.counters["message_thread_ms_per_s"] = (tindrel::bench::callingThreadCpuMs() - messageStart) / wall;
        state.counters["process_ms_per_s"] = (tindrel::bench::processCpuMs() - processStart) / wall;
        state.counters["audio_thread_ms_per_s"] = (tindrel::bench::threadsCpuMs ("bench-audio") - audioStart) / wall;
        state.SetIterationTime (wall);
    }
    stop.store (true);
    audio.join();
    editor->removeFromDesktop();
    p.releaseResources();
}
BENCHMARK (BM_EditorIdleOnScreen)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

} // namespace
