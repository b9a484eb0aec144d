// The modulation workshop's 24 Hz tick: one refresh and one paint of the graph into an image, for
// the sequencer page and for an LFO with a full 65-point contour (a tick has 41 ms).
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "engine/VornProcessor.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/StarterLibrary.h"

namespace
{
void runTicks (benchmark::State& state, VornProcessor& processor, int source)
{
    ModulationWorkshop workshop (processor, source);
    workshop.setBounds (0, 0, 1380, 940);
    auto& graph = *workshop.findChildWithID ("modulationGraph");
    juce::Image image (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);

    for (auto _ : state)
    {
        workshop.refresh();
        juce::Graphics g (image);
        graph.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

void BM_ModulationWorkshopTickSequencer (benchmark::State& state)
{
    VornProcessor processor;
    processor.installTable (makeStarterSnapshot (3, 1).drawing, 3);
    processor.parameterObjects[89]->setValueNotifyingHost (1.0f); // 32 steps
    runTicks (state, processor, 3);
}
BENCHMARK (BM_ModulationWorkshopTickSequencer)->Unit (benchmark::kMicrosecond);

void BM_ModulationWorkshopTickContour65 (benchmark::State& state)
{
    VornProcessor processor;
    auto contour = makeStarterSnapshot (0, 3).contour;
    for (int i = 1; contour.count < vorn::Breakpoints::maxPoints; ++i)
        insertBreakpoint (contour, 0.01f * (float) i, (i % 2) != 0 ? 0.5f : -0.5f);
    processor.setContour (0, contour);
    runTicks (state, processor, 0);
}
BENCHMARK (BM_ModulationWorkshopTickContour65)->Unit (benchmark::kMicrosecond);
} // namespace
