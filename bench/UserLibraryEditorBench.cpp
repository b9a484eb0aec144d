// The editor over a user library: opening it with 0, 200 and 1,000 user presets listed, and what an
// open, idle editor costs per second over a library of 1,000 unchanged presets and over a folder of
// 20,000 files that are no presets.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "bench/EditorBenchScope.h"
#include "library/PresetIdentity.h"
#include "library/UserPresetInfo.h"
#include "bench/UserPresetBlob.h"

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
using tindrel::bench::pumpMessages;

// A folder of `presets` valid presets and `emptyFiles` empty ".vorn" files, made once per size.
juce::File presetFolder (int presets, int emptyFiles, size_t* presetBytes = nullptr)
{
    const auto folder = tindrel::bench::editorBenchScope().root.getFile().getChildFile ("presets-" + juce::String (presets) + "-"
                                                                  + juce::String (emptyFiles));
    static size_t bytes = 0;

    if (! folder.isDirectory())
    {
        folder.createDirectory();
        VornProcessor processor;
        juce::MemoryBlock sound;
        processor.getPresetState (sound);

        for (int i = 0; i < presets; ++i)
        {
            const auto id = juce::String::toHexString (i + 1).paddedLeft ('0', 32);
            const auto blob = stampAsUserPreset (sound, id, "Preset " + juce::String (i));
            folder.getChildFile (id + ".vorn").replaceWithData (blob.getData(), blob.getSize());
            bytes = blob.getSize();
        }

        for (int i = 0; i < emptyFiles; ++i)
        {
            const auto path = folder.getChildFile ("empty-" + juce::String (i) + ".vorn").getFullPathName();
            const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close (fd);
        }
    }

    if (presetBytes != nullptr)
        *presetBytes = bytes;
    return folder;
}

std::unique_ptr<VornEditor> openEditor (VornProcessor& p, const juce::File& folder)
{
    return tindrel::bench::editorBenchScope().open (p, folder);
}

// Until the editor lists every user preset of its folder (the editor's own poll, as its tick runs it).
bool waitForList (VornEditor& editor, int presets)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while ((int) editor.page().browser().model().entries().size() < editor.page().browser().model().factoryCount() + presets)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        pumpMessages (1);
        editor.page().browser().poll();
    }
    return true;
}

// Opening an editor whose folder holds range(0) presets, with the list filled; the first open of each
// folder (the process has seen none of its files) is reported apart as first_open_ms.
void BM_EditorOpenWithUserPresets (benchmark::State& state)
{
    const int presets = (int) state.range (0);
    size_t bytes = 0;
    const auto folder = presetFolder (presets, 0, &bytes);
    VornProcessor p;

    {
        const auto start = std::chrono::steady_clock::now();
        auto editor = openEditor (p, folder);
        if (! waitForList (*editor, presets))
            state.SkipWithError ("the list never showed every preset");
        state.counters["first_open_ms"] = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto editor = openEditor (p, folder);
        if (! waitForList (*editor, presets))
            state.SkipWithError ("the list never showed every preset");
        editor.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
    state.counters["preset_bytes"] = (double) bytes;
}
BENCHMARK (BM_EditorOpenWithUserPresets)->Arg (0)->Arg (200)->Arg (1000)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);

// An open editor left alone for a few seconds (its timer running on the message loop, and whatever
// the library does behind it): the process's processor time per second of wall time, in ms, and that
// of the library's worker thread. 10 ms per second is 1 % of one core; the library's own cost is the
// difference to the empty library plus the worker's.
void runIdle (benchmark::State& state, int presets, int emptyFiles)
{
    const auto folder = presetFolder (presets, emptyFiles);
    const double idleSeconds = tindrel::bench::idleSecondsPerIteration();
    VornProcessor p;
    auto editor = openEditor (p, folder);

    if (! waitForList (*editor, presets))
        state.SkipWithError ("the list never showed every preset");

    // Past the first scan and the first poll.
    pumpMessages (1500);

    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = tindrel::bench::processCpuMs();
        const double workerStart = tindrel::bench::threadsCpuMs ("tindrel-presets");
        pumpMessages ((int) (idleSeconds * 1000.0));
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_ms_per_s"] = (tindrel::bench::processCpuMs() - cpuStart) / wall;
        // The library's worker thread alone (none before the library had one).
        state.counters["worker_cpu_ms_per_s"] = (tindrel::bench::threadsCpuMs ("tindrel-presets") - workerStart) / wall;
        state.SetIterationTime (wall);
    }
}

void BM_EditorIdleEmptyLibrary (benchmark::State& state) { runIdle (state, 0, 0); }
BENCHMARK (BM_EditorIdleEmptyLibrary)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

void BM_EditorIdleThousandPresets (benchmark::State& state) { runIdle (state, 1000, 0); }
BENCHMARK (BM_EditorIdleThousandPresets)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

void BM_EditorIdleTwentyThousandEmptyFiles (benchmark::State& state) { runIdle (state, 1, 20000); }
BENCHMARK (BM_EditorIdleTwentyThousandEmptyFiles)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

} // namespace
