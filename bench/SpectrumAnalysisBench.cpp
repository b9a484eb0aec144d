/*
 * Times one analysis update on a stereo queue holding two sines, after a chosen number of samples
 * has been marked as written. One analysis object serves the whole loop, so its state carries over
 * between ticks.
 */
#include "editor/SpectrumAnalysis.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// One spectrum tick after `newSamples` samples arrived in a queue the size of the processor's.
void spectrumUpdate (benchmark::State& state)
{
    const int newSamples = (int) state.range (0);
    constexpr int capacity = 16384;
    juce::AbstractFifo fifo (capacity);
    std::vector<float> left ((size_t) capacity), right ((size_t) capacity);
    for (int i = 0; i < capacity; ++i)
    {
        left[(size_t) i] = 0.5f * (float) std::sin (0.031 * i);
        right[(size_t) i] = 0.5f * (float) std::sin (0.047 * i);
    }

    vorn::SpectrumAnalysis analysis;
    const vorn::AnalyzerQueue queue { fifo, left.data(), right.data() };
    fifo.finishedWrite (4096);
    analysis.update (queue, 48000.0); // rings full from here on

    for (auto _ : state)
    {
        state.PauseTiming();
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        // Moves the indices alone; the sines stay as the data. A write that crosses the queue's
        // end comes in two parts, hence the sum.
        fifo.prepareToWrite (newSamples, start1, size1, start2, size2);
        fifo.finishedWrite (size1 + size2);
        state.ResumeTiming();
        analysis.update (queue, 48000.0);
        benchmark::DoNotOptimize (analysis.getLevels().data());
    }
}

} // namespace

// juce::AbstractFifo keeps one slot free, so 16383 fills a queue of 16384.
BENCHMARK (spectrumUpdate)->Arg (1600)->Arg (16383)->Unit (benchmark::kMicrosecond);
