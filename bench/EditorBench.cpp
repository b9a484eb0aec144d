// The editor: painting the whole page, and opening and closing an editor (the first open of the
// process separately: it builds the factory library and loads the fonts).
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "editor/VornEditor.h"
#include "engine/VornProcessor.h"
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateManager.h"

#include <chrono>

namespace
{
// An idle update manager in the process cache (no check ever starts) and a temporary folder for the
// favorites file and the user presets. JUCE's GUI scope is the benchmark main's: a second one held by
// this process-lifetime object would shut JUCE down again after main has returned.
struct EditorBenchScope
{
    EditorBenchScope()
    {
        folder.getFile().createDirectory();
        manager = vorn::updates::getOrCreateUpdateManager (vorn::updates::getSharedManagerCache(), [this]
        {
            return std::make_unique<vorn::updates::Manager> (vorn::updates::Configuration {},
                                                             folder.getFile().getChildFile ("updates"), nullptr);
        });
    }
    ~EditorBenchScope() { folder.getFile().deleteRecursively(); }

    std::unique_ptr<VornEditor> open (VornProcessor& p)
    {
        return std::make_unique<VornEditor> (p, folder.getFile().getChildFile ("favorites.txt"),
                                             folder.getFile().getChildFile ("User Presets"));
    }

    juce::TemporaryFile folder;
    std::shared_ptr<vorn::updates::Manager> manager;
};

EditorBenchScope& scope()
{
    static EditorBenchScope s;
    return s;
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
