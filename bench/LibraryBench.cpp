/*
 * Measures the wall time of preset work on temporary files and live processors: rescanning a
 * folder of a thousand presets, loading one full preset from disk, and switching between two
 * compare slots. A last benchmark runs the audio callback on a second thread while the main thread
 * keeps changing the sound. Test sounds start as noise banks or a factory entry, are serialised to
 * a state blob, stamped with an id and name, and written under that id. Setup stays outside the
 * measured steps, and all but the rescans collect their own mean and worst through a shared timer.
 */
#include "engine/VornProcessor.h"
#include "engine/state/SafeXml.h"
#include "library/PresetIdentity.h"
#include "engine/state/RegularFileReader.h"
#include "library/UserPresetLibrary.h"
#include "library/UserPresetLoading.h"
#include "bench/UserPresetBlob.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <time.h>

namespace
{
struct JuceScope
{
    juce::ScopedJuceInitialiser_GUI juce;
};

// Owns a uniquely named temporary directory for one benchmark and deletes it with its contents on
// destruction. Declare it before anything that uses the files, so that it is destroyed after them.
class BenchFolder
{
public:
    BenchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tindrel-library-bench", "", false))
    {
        // getNonexistentChildFile only picks an unused name; the directory does not exist until
        // this call.
        folder.createDirectory();
    }
    ~BenchFolder() { folder.deleteRecursively (false); }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

// A processor with six banks of 16 frames each: the largest sound a preset can hold.
std::unique_ptr<VornProcessor> makeFullProcessor (unsigned seed)
{
    auto p = std::make_unique<VornProcessor>();
    for (int slot = 0; slot < VornProcessor::numBankSlots; ++slot)
    {
        auto bank = std::make_shared<vorn::Bank>();
        bank->frameCount = vorn::Bank::maxFrames;
        for (auto& frame : bank->frames)
            for (auto& s : frame)
            {
                // The seed runs on across samples, frames and slots, so the banks differ from one
                // another while equal starting seeds give equal processors. Unsigned overflow
                // wraps and is part of the generator.
                seed = seed * 1664525u + 1013904223u;
                // Sixteen bits of the seed map to -1 up to just under 1: 0 gives -1, 32768 gives 0
                // and 49152 gives 0.5.
                s = (float) ((seed >> 8) & 0xffff) / 32768.0f - 1.0f;
            }
        bank->rebuildMipLevels (false);
        p->installBank (slot, std::move (bank));
    }
    return p;
}

// Pads to 32 hex digits, so 7 becomes thirty-one zeros and a 7. Fixed ids keep the single-preset
// benchmarks repeatable.
juce::String makeId (int n) { return juce::String::toHexString (n).paddedLeft ('0', 32); }

void setTimeMs (const juce::File& file, juce::int64 ms)
{
    // Entry 0 is the access time and entry 1 the modification time; both get the same value. For
    // example, 5123 ms splits into 5 s and 123,000,000 ns.
    struct timespec times[2];
    times[0].tv_sec = (time_t) (ms / 1000);
    times[0].tv_nsec = (long) (ms % 1000) * 1000000;
    times[1] = times[0];
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
}

// A folder of 1,000 presets: the `touched` first ones are full sounds (six 16-frame banks), which a
// rescan reads again after each touch; the others are small identity-only files that an unchanged
// rescan never opens.
void runRescan (benchmark::State& state, int touched)
{
    JuceScope scope;
    BenchFolder folder;
    juce::MemoryBlock full;
    // The processor is a temporary: only its serialised state is kept, and every full file is
    // stamped from that one blob.
    makeFullProcessor (7)->getPresetState (full);

    std::vector<juce::File> touchedFiles;
    for (int i = 0; i < 1000; ++i)
    {
        const auto id = juce::Uuid().toString(); // random, as saved presets are named
        const auto file = folder.get().getChildFile (id + ".vorn");
        juce::MemoryBlock blob;
        if (i < touched)
        {
            blob = stampAsUserPreset (full, id, "Full " + juce::String (i));
            touchedFiles.push_back (file);
        }
        else
        {
            juce::XmlElement xml ("Tindrel");
            xml.setAttribute ("userPresetId", id);
            xml.setAttribute ("userPresetName", "Preset " + juce::String (i));
            xml.setAttribute ("userPresetCategory", "Bench");
            juce::AudioProcessor::copyXmlToBinary (xml, blob);
        }
        file.replaceWithData (blob.getData(), blob.getSize());
    }

    // The library is built after the files are written, and the size check shows that they are all
    // listed before timing starts, so the loop measures repeat scans only.
    UserPresetLibrary library (folder.get());
    if (library.getPresets().size() != 1000)
        state.SkipWithError ("not every preset was listed");

    // Starts 100 s in the past and moves on 1 ms per iteration, so the touched files get a
    // different modification time from the one the previous scan saw.
    juce::int64 time = juce::Time::currentTimeMillis() - 100000;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++time;
        for (const auto& file : touchedFiles)
            setTimeMs (file, time);
        state.ResumeTiming();

        benchmark::DoNotOptimize (library.rescan());
    }
    state.counters["presets"] = (double) library.getPresets().size();
}

void BM_RescanUnchangedFolder (benchmark::State& state) { runRescan (state, 0); }
BENCHMARK (BM_RescanUnchangedFolder)->Unit (benchmark::kMillisecond);

void BM_RescanWithTenTouchedPresets (benchmark::State& state) { runRescan (state, 10); }
BENCHMARK (BM_RescanWithTenTouchedPresets)->Unit (benchmark::kMillisecond);

// Mean and worst of a timed step, in milliseconds.
struct StepTimes
{
    double total = 0.0, worst = 0.0;
    int count = 0;

    // Runs the step once and adds its wall time to the running totals. Results build up over the
    // object's whole life, so use a new object for each separate measurement.
    template <typename Step>
    void time (Step&& step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = std::max (worst, ms);
        ++count;
    }

    void report (benchmark::State& state) const
    {
        state.counters["mean_ms"] = count > 0 ? total / count : 0.0;
        state.counters["worst_ms"] = worst;
    }
};

// Loading a user preset from disk as the browser does: the capped regular-file read, the guarded
// parse with the checks of a listed preset, then the processor's own checks and restore.
void BM_LoadFullUserPresetFromDisk (benchmark::State& state)
{
    JuceScope scope;
    BenchFolder folder;
    juce::MemoryBlock full;
    makeFullProcessor (11)->getPresetState (full);
    // The same id names the file and is stamped inside it, and the loader is given only the folder
    // and this id.
    const auto id = makeId (1);
    const auto file = folder.get().getChildFile (id + ".vorn");
    const auto blob = stampAsUserPreset (full, id, "Full");
    file.replaceWithData (blob.getData(), blob.getSize());

    auto processor = std::make_unique<VornProcessor>();
    StepTimes times;

    for (auto _ : state)
        times.time ([&]
        {
            if (vorn::browser::loadUserPresetFile (*processor, folder.get(), id) != vorn::browser::UserPresetLoad::loaded)
                state.SkipWithError ("load failed");
        });
    times.report (state);
    state.counters["bytes"] = (double) blob.getSize();
}
BENCHMARK (BM_LoadFullUserPresetFromDisk)->Iterations (50)->Unit (benchmark::kMillisecond);

// A/B at processor level: store the active slot's sound, restore the other slot, then back.
void BM_CompareRoundTrip (benchmark::State& state)
{
    JuceScope scope;
    // A holds one full sound, B plays another.
    auto processor = makeFullProcessor (5);
    processor->compareStore.reset();
    {
        juce::MemoryBlock other;
        makeFullProcessor (3)->getPresetState (other);
        processor->loadPresetState (other.getData(), (int) other.getSize());
    }
    StepTimes times;

    // One timed step holds two switches, so the reported mean is for the round trip. Ending on
    // slot 1 makes the next iteration's switch to slot 0 a real change again.
    for (auto _ : state)
        times.time ([&]
        {
            if (processor->compareStore.switchToSlot (0, false) != vorn::CompareStore::SwitchResult::switched
                || processor->compareStore.switchToSlot (1, false) != vorn::CompareStore::SwitchResult::switched)
                state.SkipWithError ("switch refused");
        });

    times.report (state);
}
BENCHMARK (BM_CompareRoundTrip)->Iterations (50)->Unit (benchmark::kMillisecond);

// This clock counts only the calling thread, so both readings of a difference must be taken on the
// thread being measured.
double threadCpuMs()
{
    timespec t {};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

// Ten seconds of 7-layer unison chords of 8 notes at 48 kHz in 128-sample blocks, paced in real time
// on an audio thread, while this thread loads a factory preset, a user preset or the other A/B slot
// every 250 ms (as the browser and the A/B buttons do). Reports the worst block against the 2.67 ms
// period of a block.
void BM_BlocksWhileSoundsLoad (benchmark::State& state)
{
    JuceScope scope;
    BenchFolder folder;
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    constexpr int blockSize = 128;
    constexpr double sampleRate = 48000.0;
    const double periodMs = 1000.0 * blockSize / sampleRate;
    p.prepareToPlay (sampleRate, blockSize);

    // The parameter object takes a normalised value, hence the conversion from 2. Factory loads in
    // the loop call this again, so the chords keep the same unison setting whatever the entry
    // brings.
    auto setUnison = [&p]
    {
        auto* parameter = p.parameterObjects[(size_t) vorn::param::unisonVoices];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (2.0f));
    };
    p.loadFactoryPreset (200);
    setUnison();
    // Captured after setUnison, so the user preset carries the unison setting and its load needs
    // no further call.
    juce::MemoryBlock sound;
    p.getPresetState (sound);
    const auto id = makeId (7);
    const auto blob = stampAsUserPreset (sound, id, "Chords");
    folder.get().getChildFile (id + ".vorn").replaceWithData (blob.getData(), blob.getSize());
    p.compareStore.reset();

    for (auto _ : state)
    {
        // The audio thread alone writes blocks, overruns and cpuWorst, and this thread reads them
        // only after join. The stop flag is the one local polled while both run, so it is atomic.
        std::atomic<bool> stop { false };
        StepTimes blocks;
        int overruns = 0;
        double cpuWorst = 0.0; // the audio thread's own processor time: what preemption does not inflate

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            // Reserves event storage up front so that adding notes need not allocate inside the
            // paced loop.
            midi.ensureSize (4096);
            const auto start = std::chrono::steady_clock::now();
            // 10 s at 48 kHz in blocks of 128 is 3750 blocks.
            const long total = (long) (10.0 * sampleRate / blockSize);

            for (long b = 0; b < total; ++b)
            {
                midi.clear();
                // A new chord starts every 300 blocks (0.8 s), a semitone higher, with roots 36 to
                // 47 before wrapping. Its notes are 3 semitones apart: root 36 gives 36, 39 and so
                // on to 57.
                const int root = 36 + (int) (b / 300) % 12;
                for (int n = 0; n < 8; ++n)
                {
                    if (b % 300 == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1, root + 3 * n, (juce::uint8) 100), n);
                    // Note-offs come 250 blocks into the chord, while b / 300 still gives the same
                    // root, so they match their note-ons and leave 50 blocks of release.
                    if (b % 300 == 250)
                        midi.addEvent (juce::MidiMessage::noteOff (1, root + 3 * n), n);
                }
                // The running total before the block, subtracted afterwards, gives this block's
                // own wall time for the overrun test.
                const double before = blocks.total;
                const double cpuBefore = threadCpuMs();
                blocks.time ([&] { p.processBlock (buffer, midi); });
                cpuWorst = std::max (cpuWorst, threadCpuMs() - cpuBefore);
                overruns += blocks.total - before > periodMs ? 1 : 0;
                // Deadlines are counted from the common start, so one late block does not shift
                // the later ones. After an overrun the deadline has passed and the next block
                // starts at once.
                std::this_thread::sleep_until (start + std::chrono::microseconds ((long long) ((b + 1) * periodMs * 1000.0)));
            }
            stop = true;
        });

        StepTimes loads;
        for (int k = 0; ! stop.load(); ++k)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (250));
            // Checked again because the audio may have ended during the sleep; a load timed then
            // would not compete with any block.
            if (stop.load())
                break;
            loads.time ([&]
            {
                switch (k % 3)
                {
                    // Steps through entries 6 to 447: k = 0 gives 6, k = 3 gives 117, and k = 12
                    // wraps to 8. The unison call is part of the timed load.
                    case 0: p.loadFactoryPreset (6 + (k * 37) % 442); setUnison(); break;
                    case 1: vorn::browser::loadUserPresetFile (p, folder.get(), id); break;
                    default: p.compareStore.switchToSlot (1 - p.compareStore.activeSlot(), false); break;
                }
            });
        }
        audio.join();

        // The floor of 1 on both counts avoids a division by zero if nothing was timed.
        state.counters["block_mean_ms"] = blocks.total / juce::jmax (1, blocks.count);
        state.counters["block_worst_ms"] = blocks.worst;
        state.counters["block_cpu_worst_ms"] = cpuWorst;
        state.counters["period_ms"] = periodMs;
        state.counters["load_mean_ms"] = loads.total / juce::jmax (1, loads.count);
        state.counters["load_worst_ms"] = loads.worst;
        state.counters["loads"] = loads.count;
        state.counters["overruns"] = overruns;
    }
}
BENCHMARK (BM_BlocksWhileSoundsLoad)->Iterations (1)->Unit (benchmark::kMillisecond);

} // namespace
