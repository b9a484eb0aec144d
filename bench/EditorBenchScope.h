#pragma once

// What the editor benchmarks share: a private folder with an idle update manager in the process
// cache (no check ever starts), editors opened over it, the message loop run as a host's would, and
// the processor time of the process and of its threads.
#include <JuceHeader.h>

#include "editor/VornEditor.h"
#include "engine/VornProcessor.h"
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateManager.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace juce
{
// JUCE's message loop step (runDispatchLoopUntil is compiled out of plug-in shared code).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace tindrel::bench
{
struct EditorBenchScope
{
    EditorBenchScope()
    {
        root.getFile().createDirectory();
        manager = vorn::updates::getOrCreateUpdateManager (vorn::updates::getSharedManagerCache(), [this]
        {
            return std::make_unique<vorn::updates::Manager> (vorn::updates::Configuration {},
                                                             root.getFile().getChildFile ("updates"), nullptr);
        });
    }
    ~EditorBenchScope() { root.getFile().deleteRecursively(); }

    /** An editor over this folder's favorites and the given user preset folder ("User Presets" here
        when none is given). */
    std::unique_ptr<VornEditor> open (VornProcessor& p, const juce::File& userPresets = {})
    {
        return std::make_unique<VornEditor> (p, root.getFile().getChildFile ("favorites.txt"),
                                             userPresets == juce::File() ? root.getFile().getChildFile ("User Presets")
                                                                         : userPresets);
    }

    juce::TemporaryFile root;
    std::shared_ptr<vorn::updates::Manager> manager;
};

/** One scope per process, made on first use. */
inline EditorBenchScope& editorBenchScope()
{
    static EditorBenchScope s;
    return s;
}

/** Runs the message loop (timers and posted calls) for a while, as a host's would. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
}

/** Seconds an idle benchmark watches an open editor: TINDREL_BENCH_IDLE_SECONDS, else 4. */
inline double idleSecondsPerIteration()
{
    const char* seconds = std::getenv ("TINDREL_BENCH_IDLE_SECONDS");
    double parsed = 0.0;
    if (seconds != nullptr)
        std::from_chars (seconds, seconds + std::strlen (seconds), parsed); // locale-independent
    return parsed > 0.0 && parsed <= 600.0 ? parsed : 4.0;
}

/** Processor time of the whole process so far, in ms. */
inline double processCpuMs()
{
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
         + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

/** Processor time so far of one thread of this process (its kernel count in ns), in ms. */
inline double taskCpuMs (const juce::File& task)
{
    return (double) task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false)
               .getLargeIntValue() / 1.0e6;
}

/** Processor time so far of this process's threads named `name`, in ms. */
inline double threadsCpuMs (const juce::String& name)
{
    double total = 0.0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                            juce::File::findDirectories))
        if (entry.getFile().getChildFile ("comm").loadFileAsString().trim() == name)
            total += taskCpuMs (entry.getFile());
    return total;
}

/** Processor time so far of the calling thread, in ms. */
inline double callingThreadCpuMs()
{
    return taskCpuMs (juce::File ("/proc/thread-self"));
}
} // namespace tindrel::bench
