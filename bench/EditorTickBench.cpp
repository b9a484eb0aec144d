// The editor's 24 Hz tick (paint excluded: the editor is not on screen, so a repaint only marks an
// area), the expanded spectrum's paint, and the audio callback's cost of feeding the meters and the
// analyzer queue.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"
#include "bench/ProcessBlockRun.h"
#include "editor/SpectrumView.h"

#include <cmath>

namespace
{
void tick (VornEditor& e)
{
    e.page().browser().restartPollCycle(); // the once-a-second file rescans are not part of a tick's cost
    e.tick();
}

// A tick with nothing new: every mark compared, nothing repainted.
void BM_EditorTickIdle (benchmark::State& state)
{
    VornProcessor p;
    auto editor = tindrel::bench::editorBenchScope().open (p);
    editor->stopTicking();
    tick (*editor);
    tick (*editor);
    for (auto _ : state)
        tick (*editor);
    state.counters["repaints"] = editor->page().tickRepaints().size();
}
BENCHMARK (BM_EditorTickIdle)->Unit (benchmark::kMicrosecond);

// Every parameter's modulation offset moves between ticks: 201 knobs marked and repainted.
void BM_EditorTickEveryOffsetMoving (benchmark::State& state)
{
    VornProcessor p;
    auto editor = tindrel::bench::editorBenchScope().open (p);
    editor->stopTicking();
    tick (*editor);
    float offset = 0.0f;
    for (auto _ : state)
    {
        offset = offset > 0.5f ? 0.0f : offset + 0.01f;
        for (auto& m : p.modulationDisplay)
            m.store (offset);
        tick (*editor);
    }
    state.counters["repaints"] = editor->page().tickRepaints().size();
}
BENCHMARK (BM_EditorTickEveryOffsetMoving)->Unit (benchmark::kMicrosecond);

// The expanded spectrum over the whole 1380 x 940 canvas, a note's spectrum in it.
void BM_SpectrumPaintExpanded (benchmark::State& state)
{
    VornProcessor p;
    p.setPlayConfigDetails (0, 2, 48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    SpectrumView view (p);
    view.stopTimer();
    view.setBounds (0, 0, 1380, 940);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 110), 0);
    for (int b = 0; b < 12; ++b)
    {
        p.processBlock (buffer, midi);
        midi.clear();
    }
    view.analyseQueue();
    view.setExpanded (true);
    juce::Image image (juce::Image::ARGB, 1380, 940, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (700, 470));
    }
    p.releaseResources();
}
BENCHMARK (BM_SpectrumPaintExpanded)->Unit (benchmark::kMillisecond);

// 8 held notes in 512-sample blocks, with the meters and the analyzer queue fed or not; the queue is
// drained after every block as the spectrum view would, so the feed always writes.
void BM_ProcessBlockAnalysis (benchmark::State& state)
{
    const bool analysis = state.range (0) != 0;
    tindrel::bench::measureProcessBlock (
        state, 8,
        [analysis] (VornProcessor& p) { p.analysisEnabled.store (analysis); },
        [] (const VornProcessor&) -> const char* { return nullptr; },
        [] (VornProcessor& p) { p.analyzerFifo.finishedRead (p.analyzerFifo.getNumReady()); });
}
BENCHMARK (BM_ProcessBlockAnalysis)->ArgName ("analysis")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

} // namespace
