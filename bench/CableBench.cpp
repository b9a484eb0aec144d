// The cables: the hit test that JUCE asks on every mouse move over the page (on labels, on curves and
// on empty canvas, with the kept cables and building them afresh), and painting 12 cables.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"
#include "editor/VornEditor.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"

namespace
{
struct CableBenchScope
{
    CableBenchScope()
    {
        // Twelve routes to visible knobs of the main page, from fixed jacks and row jacks.
        const int targets[] = { 0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13 };
        const int sources[] = { 1, 2, 11, 12, 3, 9, 5, 14, 4, 10, 13, 7 };
        for (int r = 0; r < 12; ++r)
            processor.setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
        for (int r = 0; r < 12; ++r)
            processor.connectRoute (sources[r], targets[r]);
        editor = tindrel::bench::editorBenchScope().open (processor);
        editor->stopTicking();
        editor->setSize (1380, 940);
        editor->page().modulation().showSourceWires (0);

        for (int r = 0; r < 12; ++r)
        {
            vorn::cable::CableGeometry g;
            if (editor->page().cables().buildCableGeometry (r, g))
            {
                labels.push_back (g.labelBox.getCentre());
                for (float f : { 0.15f, 0.3f, 0.75f, 0.9f })
                    curves.push_back (g.curve.getPointAlongPath (g.curve.getLength() * f));
            }
        }
        for (int k = 0; k < 24; ++k)
            empty.push_back ({ 1366.0f, 70.0f + 30.0f * (float) k }); // the page's right margin
    }

    VornProcessor processor;
    std::unique_ptr<VornEditor> editor;
    std::vector<juce::Point<float>> labels, curves, empty;
};

enum class Points { labels, curves, empty };

void runFindRouteAt (benchmark::State& state, Points which, bool keep)
{
    CableBenchScope s;
    const auto& points = which == Points::labels ? s.labels : which == Points::curves ? s.curves : s.empty;
    s.editor->page().cables().keepCables (keep);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (s.editor->page().cables().findRouteAt (points[i]));
        i = (i + 1) % points.size();
    }
    state.counters["points"] = (double) points.size();
}

void BM_FindRouteAtLabel (benchmark::State& state) { runFindRouteAt (state, Points::labels, state.range (0) != 0); }
void BM_FindRouteAtCurve (benchmark::State& state) { runFindRouteAt (state, Points::curves, state.range (0) != 0); }
void BM_FindRouteAtEmpty (benchmark::State& state) { runFindRouteAt (state, Points::empty, state.range (0) != 0); }
// Argument 1: the kept cables; 0: every call builds the 12 cables afresh.
BENCHMARK (BM_FindRouteAtLabel)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FindRouteAtCurve)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FindRouteAtEmpty)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);

void BM_PaintCables (benchmark::State& state)
{
    CableBenchScope s;
    juce::Image image (juce::Image::ARGB, 1380, 940, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        s.editor->page().cables().paintCables (g);
    }
}
BENCHMARK (BM_PaintCables)->Unit (benchmark::kMicrosecond);

} // namespace
