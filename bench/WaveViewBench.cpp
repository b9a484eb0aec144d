// The wave view: an 872 x 338 oscillator view (the wave workshop's size) painted into an image,
// warped with bend, sync and fold set, and raw; the editor repaints three views per 24 Hz tick. And
// its edit history on a 16-frame bank: one undo plus one redo, and the memory of one undo step.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/WaveView.h"

#include <atomic>
#include <cmath>

namespace
{
void setPlain (VornProcessor& p, int index, float value)
{
    auto* parameter = p.parameterObjects[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void waveViewPaint (benchmark::State& state)
{
    const bool warped = state.range (0) != 0;
    VornProcessor p;
    setPlain (p, vorn::param::aBend, 0.4f);
    setPlain (p, vorn::param::aSync, 2.5f);
    setPlain (p, vorn::param::aFold, 1.5f);
    setPlain (p, vorn::param::aScan, 0.4f);
    WaveView view (p, 0);
    view.setShowWarped (warped);
    view.setBounds (0, 0, 872, 338);
    juce::Image image (juce::Image::ARGB, 872, 338, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }
    state.SetLabel (warped ? "warped, bend + sync + fold" : "raw");
}

// A full history (24 steps) on a 16-frame bank of oscillator A. Each undo and redo rebuilds the
// bank's levels from the frames a step keeps; step_bytes is what one step holds, whole_bank_bytes
// the size of the bank with its levels.
void waveUndoRedo (benchmark::State& state)
{
    VornProcessor p;
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = vorn::Bank::maxFrames;
    for (int f = 0; f < vorn::Bank::maxFrames; ++f)
        for (int i = 0; i < vorn::Bank::frameSize; ++i)
            bank->frames[(size_t) f][(size_t) i] = 0.5f * (float) std::sin (6.283185307179586 * (f + 1) * i / 1024.0);
    bank->rebuildMipLevels (true);
    p.installBank (0, std::move (bank));
    WaveView view (p, 0);
    for (int i = 0; i < vorn::Bank::maxFrames + 8; ++i)
    {
        view.setSelectedFrame (i % vorn::Bank::maxFrames);
        view.loadShape (i % 10);
    }

    for (auto _ : state)
    {
        view.undoWaveEdit();
        view.redoWaveEdit();
    }

    const auto& steps = view.editSession (0).undoSteps();
    double bytes = 0.0;
    for (const auto& step : steps)
        bytes += (double) (sizeof (step) + step.bank.frames.capacity() * sizeof (vorn::Bank::Frame));
    state.counters["steps"] = (double) steps.size();
    state.counters["step_bytes"] = steps.empty() ? 0.0 : bytes / (double) steps.size();
    state.counters["whole_bank_bytes"] = (double) sizeof (vorn::Bank);
    state.SetLabel ("one undo + one redo, 16 frames");
}
} // namespace

BENCHMARK (waveViewPaint)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (waveUndoRedo)->Unit (benchmark::kMillisecond);
