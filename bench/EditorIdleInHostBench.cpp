// The module's editor idling inside a VST3 host: the message loop run as a host's would, with no
// audio callback, no notes and the mouse resting outside the window, in three steps of one process:
// the host alone (its window holding a blank component), then the built Tindrel.vst3 (or the bundle
// named by TINDREL_BENCH_VST3, to measure another build in the same host) loaded through JUCE's VST3
// hosting and prepared at 48 kHz and 512 samples with its editor closed, then its editor open in the
// window. Per second of wall time, in ms of processor time: the whole process and its message thread
// with the editor open, the host alone, the plug-in's share (open editor over the host alone) and the
// closed editor's figure; the percentages are shares of one core (10 ms per second is 1 %). Where the
// bundle has not been built, or there is no display, the benchmark says so in its label and measures
// nothing.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"

#include <chrono>
#include <memory>

namespace
{
juce::File vst3Bundle()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("TINDREL_BENCH_VST3", TINDREL_BENCH_VST3_PATH));
}

/** Marks the run as skipped without failing it: one empty iteration and the reason as its label. */
void skip (benchmark::State& state, const juce::String& reason)
{
    state.SetLabel (("skipped: " + reason).toStdString());
    for (auto _ : state)
        state.SetIterationTime (0.0);
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, vst3Bundle().getFullPathName());
    if (found.isEmpty())
    {
        error = "no plug-in found in " + vst3Bundle().getFullPathName();
        return nullptr;
    }
    return format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
}

/** Processor time per second of wall time while the message loop idles for the benchmark's seconds. */
struct IdleCost
{
    double processMsPerSecond = 0.0, messageMsPerSecond = 0.0, wallSeconds = 0.0;
};

IdleCost idle()
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double messageStart = tindrel::bench::callingThreadCpuMs();
    const double processStart = tindrel::bench::processCpuMs();
    tindrel::bench::pumpMessages ((int) (tindrel::bench::idleSecondsPerIteration() * 1000.0));
    IdleCost cost;
    cost.wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    cost.processMsPerSecond = (tindrel::bench::processCpuMs() - processStart) / cost.wallSeconds;
    cost.messageMsPerSecond = (tindrel::bench::callingThreadCpuMs() - messageStart) / cost.wallSeconds;
    return cost;
}

/** Puts the mouse in the display's far corner, off the window: the user works elsewhere. */
void restMouseOutside (const juce::Component& window)
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto corner = display->totalArea.getBottomRight() - juce::Point<int> (1, 1);
        if (! window.getScreenBounds().contains (corner))
            juce::Desktop::setMousePosition (corner);
    }
}

void BM_EditorIdleInVst3Host (benchmark::State& state)
{
    if (! vst3Bundle().getChildFile ("Contents/x86_64-linux/Tindrel.so").existsAsFile())
    {
        skip (state, "no built plug-in at " + vst3Bundle().getFullPathName());
        return;
    }
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        skip (state, "no display (run under xvfb-run)");
        return;
    }

    // The host's window, first with a blank component (nothing repaints it, so its size is of no
    // account), then with the plug-in's editor.
    juce::Component blank;
    blank.setSize (800, 600);
    juce::DocumentWindow window ("Tindrel host benchmark", juce::Colours::black, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&blank, true);
    window.setTopLeftPosition (0, 0);
    restMouseOutside (window);
    window.addToDesktop();
    window.setVisible (true);

    for (auto _ : state)
    {
        tindrel::bench::pumpMessages (1500);
        const auto host = idle();

        juce::String error;
        auto plugin = loadVst3 (error);
        if (plugin == nullptr)
        {
            state.SkipWithError (("the plug-in could not be loaded: " + error).toRawUTF8());
            break;
        }
        plugin->setPlayConfigDetails (0, 2, 48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);
        tindrel::bench::pumpMessages (1500);
        const auto closed = idle();

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        if (editor == nullptr)
        {
            state.SkipWithError ("the plug-in made no editor");
            break;
        }
        window.setContentNonOwned (editor.get(), true);
        restMouseOutside (window);
        tindrel::bench::pumpMessages (1500); // past the first paint and the views' first steps
        const auto open = idle();

        window.setContentNonOwned (&blank, true);
        editor.reset();
        tindrel::bench::pumpMessages (200);
        plugin->releaseResources();
        plugin.reset();

        state.counters["process_ms_per_s"] = open.processMsPerSecond;
        state.counters["message_thread_ms_per_s"] = open.messageMsPerSecond;
        state.counters["percent_of_one_core"] = open.processMsPerSecond / 10.0;
        state.counters["host_ms_per_s"] = host.processMsPerSecond;
        state.counters["plugin_ms_per_s"] = open.processMsPerSecond - host.processMsPerSecond;
        state.counters["plugin_percent_of_one_core"] = (open.processMsPerSecond - host.processMsPerSecond) / 10.0;
        state.counters["closed_editor_ms_per_s"] = closed.processMsPerSecond;
        state.SetIterationTime (open.wallSeconds);
    }
    window.clearContentComponent();
}
BENCHMARK (BM_EditorIdleInVst3Host)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
