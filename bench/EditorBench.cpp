// The editor: painting the whole page, and opening and closing an editor (the first open of the
// process separately: it builds the factory library and loads the fonts).
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"

#include <chrono>

namespace
{
// JUCE's GUI scope is the benchmark main's: a second one held by the process-lifetime scope would
// shut JUCE down again after main has returned.
tindrel::bench::EditorBenchScope& scope()
{
    return tindrel::bench::editorBenchScope();
}

void BM_EditorFirstOpen (benchmark::State& state)
{
    auto& s = scope();
    VornProcessor p;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto editor = s.open (p);
        editor.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
// Runs first and once: the only open that pays for the process-wide first-use work.
BENCHMARK (BM_EditorFirstOpen)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

void BM_EditorOpenClose (benchmark::State& state)
{
    auto& s = scope();
    VornProcessor p;
    for (auto _ : state)
    {
        auto editor = s.open (p);
        benchmark::DoNotOptimize (editor.get());
        editor.reset();
    }
}
BENCHMARK (BM_EditorOpenClose)->Unit (benchmark::kMillisecond);

void BM_EditorPaintPage (benchmark::State& state)
{
    auto& s = scope();
    VornProcessor p;
    p.uiScale.store ((int) state.range (0));
    auto editor = s.open (p);
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (700, 470));
    }
}
BENCHMARK (BM_EditorPaintPage)->Arg (100)->Arg (125)->Unit (benchmark::kMillisecond);

} // namespace
