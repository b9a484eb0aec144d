// The editor over a user library: opening it with 0, 200 and 1,000 user presets listed, and what an
// open, idle editor costs per second over a library of 1,000 unchanged presets and over a folder of
// 20,000 files that are no presets.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "editor/VornEditor.h"
#include "engine/VornProcessor.h"
#include "library/PresetIdentity.h"
#include "library/UserPresetInfo.h"
#include "bench/UserPresetBlob.h"
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateManager.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace juce
{
// JUCE's message loop step (runDispatchLoopUntil is compiled out of plug-in shared code).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Runs the message loop (timers and posted calls) for a while, as a host's would.
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
}

// A private folder with an idle update manager in the process cache (no check ever starts).
struct LibraryBenchScope
{
    LibraryBenchScope()
    {
        root.getFile().createDirectory();
        manager = vorn::updates::getOrCreateUpdateManager (vorn::updates::getSharedManagerCache(), [this]
        {
            return std::make_unique<vorn::updates::Manager> (vorn::updates::Configuration {},
                                                             root.getFile().getChildFile ("updates"), nullptr);
        });
    }
    ~LibraryBenchScope() { root.getFile().deleteRecursively(); }

    juce::TemporaryFile root;
    std::shared_ptr<vorn::updates::Manager> manager;
};

LibraryBenchScope& benchScope()
{
    static LibraryBenchScope s;
    return s;
}

// A folder of `presets` valid presets and `emptyFiles` empty ".vorn" files, made once per size.
juce::File presetFolder (int presets, int emptyFiles, size_t* presetBytes = nullptr)
{
    const auto folder = benchScope().root.getFile().getChildFile ("presets-" + juce::String (presets) + "-"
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
    return std::make_unique<VornEditor> (p, benchScope().root.getFile().getChildFile ("favorites.txt"), folder);
}

// Until the editor lists every user preset of its folder (the editor's own poll, as its timer runs it).
bool waitForList (VornEditor& editor, int presets)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while ((int) editor.presetEntries.size() < editor.factoryEntryCount + presets)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        pumpMessages (1);
        editor.pollPresetFolders();
    }
    return true;
}

double processCpuMs()
{
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
         + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Processor time so far of this process's threads named `name`, in ms (the kernel's count in ns).
double threadsCpuMs (const juce::String& name)
{
    double total = 0.0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                            juce::File::findDirectories))
        if (entry.getFile().getChildFile ("comm").loadFileAsString().trim() == name)
            total += (double) entry.getFile().getChildFile ("schedstat").loadFileAsString()
                         .upToFirstOccurrenceOf (" ", false, false).getLargeIntValue() / 1.0e6;
    return total;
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
    const char* seconds = std::getenv ("TINDREL_BENCH_IDLE_SECONDS");
    const double idleSeconds = seconds != nullptr ? std::atof (seconds) : 4.0;
    VornProcessor p;
    auto editor = openEditor (p, folder);

    if (! waitForList (*editor, presets))
        state.SkipWithError ("the list never showed every preset");

    // Past the first scan and the first poll.
    pumpMessages (1500);

    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        const double workerStart = threadsCpuMs ("tindrel-presets");
        pumpMessages ((int) (idleSeconds * 1000.0));
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_ms_per_s"] = (processCpuMs() - cpuStart) / wall;
        // The library's worker thread alone (none before the library had one).
        state.counters["worker_cpu_ms_per_s"] = (threadsCpuMs ("tindrel-presets") - workerStart) / wall;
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
