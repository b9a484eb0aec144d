// The module's editor idling inside a VST3 host: the built Tindrel.vst3 loaded through JUCE's VST3
// hosting, prepared at 48 kHz and 512 samples, its editor shown in a window on the desktop and the
// message loop run as a host's would, with no audio callback and no notes. Per second of wall time,
// in ms of processor time: the whole process and the message thread; percent_of_one_core is the
// process figure as a share of one core (10 ms per second is 1 %). Where the bundle has not been
// built, or there is no display, the benchmark says so in its label and measures nothing.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"

#include <chrono>
#include <memory>

namespace
{
juce::File vst3Bundle()
{
    return juce::File (TINDREL_BENCH_VST3_PATH);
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

    juce::String error;
    auto plugin = loadVst3 (error);
    if (plugin == nullptr)
    {
        skip (state, "the plug-in could not be loaded: " + error);
        return;
    }
    plugin->setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        plugin->releaseResources();
        skip (state, "the plug-in made no editor");
        return;
    }

    {
        juce::DocumentWindow window ("Tindrel host benchmark", juce::Colours::black, 0);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.addToDesktop();
        window.setVisible (true);

        tindrel::bench::pumpMessages (1500); // past the first paint and the views' first steps
        for (auto _ : state)
        {
            const auto wallStart = std::chrono::steady_clock::now();
            const double messageStart = tindrel::bench::callingThreadCpuMs();
            const double processStart = tindrel::bench::processCpuMs();
            tindrel::bench::pumpMessages ((int) (tindrel::bench::idleSecondsPerIteration() * 1000.0));
            const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
            const double processMsPerSecond = (tindrel::bench::processCpuMs() - processStart) / wall;
            state.counters["process_ms_per_s"] = processMsPerSecond;
            state.counters["message_thread_ms_per_s"] = (tindrel::bench::callingThreadCpuMs() - messageStart) / wall;
            state.counters["percent_of_one_core"] = processMsPerSecond / 10.0;
            state.SetIterationTime (wall);
        }
        window.clearContentComponent();
    }
    editor.reset();
    tindrel::bench::pumpMessages (200);
    plugin->releaseResources();
    plugin.reset();
}
BENCHMARK (BM_EditorIdleInVst3Host)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
