// The wave view: an 872 x 338 oscillator view (the wave workshop's size) painted into an image,
// warped with bend, sync and fold set, and raw; the editor repaints three views per 24 Hz tick.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/WaveView.h"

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
    view.showWarped = warped;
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
} // namespace

BENCHMARK (waveViewPaint)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
