// The audio callback playing every factory entry in turn: an eight-note chord (MIDI 48, 52, 55, 59, 60,
// 64, 67, 72, velocity 100) held 4 s and released for 1 s on a fresh processor, 48 kHz, 512-sample
// blocks (a mono entry plays one voice of the chord). Reports the share of one core that real-time
// playback takes, from the thread's CPU time in the audio callback alone: the median, 90th percentile and
// worst entry as counters, and the ten costliest entries printed. One iteration plays every entry once.
//
// A host hears the slowest block, not the average, so the sweep also times each block on its own (the
// fastest of three playings where a block is over half the period) and prints, per phase, the worst
// block of every entry over all entries (median, 90th percentile, worst, and how many entries have a
// block over half the period and over the period) and the ten worst blocks with where they fall. The
// phases: the attack (the first 200 ms after the note-ons), the held chord, the release (from the block
// holding the note-offs), and the switch: the ten blocks after the entry is loaded while the previous
// entry's chord is held (the parameters glide there; the chord is held 0.3 s first, untimed). Before
// the chord the fresh processor plays 0.1 s of silence, untimed, in which the parameters glide from
// their defaults to the entry's values: the attack then measures the chord's attack, not that glide
// (which renders sample by sample, and which the switch measures).
//
// A run with TINDREL_BENCH_AUDIO_SECONDS under 5 (the CTest smoke run) plays the chord that long and
// every 16th entry only, once: it checks that the sweep runs, it measures nothing.
//
// TINDREL_BENCH_ENTRIES (entry numbers separated by commas) plays those entries only, for a close look at
// a few; TINDREL_BENCH_BLOCKS=1 then also prints every timed block of their attack, release and switch.
#include "bench/ProcessBlockRun.h"

#include "library/FactoryCatalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double periodMs = 1000.0 * blockSize / sampleRate;
constexpr int chord[] { 48, 52, 55, 59, 60, 64, 67, 72 };
// Silent blocks before the chord: 0.1 s, longer than a glide from the defaults takes to arrive (a 5 ms
// one-pole comes within 2^-20 of a parameter's range in about 70 ms).
constexpr int settleBlocks = (int) (0.1 * sampleRate / blockSize) + 1;

enum Phase { attack, held, release, switched, phaseCount };
constexpr const char* phaseNames[phaseCount] { "attack", "held", "release", "switch" };

struct WorstBlock
{
    double ms = 0.0;
    int block = 0; // the block's index from the note-ons (from the load, for the switch)
};

struct EntryCost
{
    int entry = 0;
    double percentOfOneCore = 0.0;
    std::array<WorstBlock, phaseCount> worst {};

    double worstMs() const
    {
        double ms = 0.0;
        for (const auto& w : worst)
            ms = std::max (ms, w.ms);
        return ms;
    }
};

// The entries TINDREL_BENCH_ENTRIES names (numbers in range, separated by commas), else none.
std::vector<int> chosenEntries()
{
    std::vector<int> entries;
    const char* text = std::getenv ("TINDREL_BENCH_ENTRIES");
    if (text == nullptr)
        return entries;
    const char* const end = text + std::strlen (text);
    while (text < end)
    {
        int entry = -1;
        const auto [ptr, ec] = std::from_chars (text, end, entry);
        if (ec != std::errc() || entry < 0 || entry >= vorn::factoryEntryCount)
            return {};
        entries.push_back (entry);
        text = ptr < end && *ptr == ',' ? ptr + 1 : ptr;
        if (ptr == text && ptr < end)
            return {};
    }
    return entries;
}

bool printsBlocks()
{
    const char* text = std::getenv ("TINDREL_BENCH_BLOCKS");
    return text != nullptr && std::strcmp (text, "1") == 0;
}

std::unique_ptr<VornProcessor> preparedProcessor (int entry)
{
    auto processor = std::make_unique<VornProcessor>();
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->loadFactoryPreset (entry);
    return processor;
}

juce::MidiBuffer chordOn()
{
    juce::MidiBuffer midi;
    for (const int note : chord)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return midi;
}

// Runs one block and returns its thread time in milliseconds.
double timedBlock (VornProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    const double cpuStart = tindrel::bench::threadCpuSeconds();
    processor.processBlock (buffer, midi);
    const double ms = 1000.0 * (tindrel::bench::threadCpuSeconds() - cpuStart);
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
    return ms;
}

// The thread time of each timed block of one entry's chord and of its switch, in milliseconds.
struct BlockTimes
{
    std::vector<double> chord, switched;
};

struct ChordTiming
{
    int holdSamples, totalSamples, attackSamples;

    static ChordTiming of (double holdSeconds, double releaseSeconds)
    {
        const int hold = (int) std::lround (holdSeconds * sampleRate);
        return { hold, hold + (int) std::lround (releaseSeconds * sampleRate), (int) std::lround (0.2 * sampleRate) };
    }

    Phase phaseOf (int block) const
    {
        const int start = block * blockSize;
        return start + blockSize > holdSamples ? release : start < attackSamples ? attack : held;
    }
};

// Plays the chord; returns the thread seconds of all its blocks.
double playChord (int entry, const ChordTiming& timing, std::vector<double>& blockMs)
{
    auto processor = preparedProcessor (entry);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < settleBlocks; ++b)
    {
        juce::MidiBuffer none;
        timedBlock (*processor, buffer, none);
    }
    blockMs.clear();
    double cpuSeconds = 0.0;
    for (int start = 0; start < timing.totalSamples; start += blockSize)
    {
        juce::MidiBuffer midi = start == 0 ? chordOn() : juce::MidiBuffer();
        if (timing.holdSamples >= start && timing.holdSamples < start + blockSize)
            for (const int note : chord)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), timing.holdSamples - start);
        const double ms = timedBlock (*processor, buffer, midi);
        cpuSeconds += ms / 1000.0;
        blockMs.push_back (ms);
    }
    processor->releaseResources();
    return cpuSeconds;
}

void switchWithChordHeld (int entry, std::vector<double>& blockMs)
{
    constexpr int heldBlocks = (int) (0.3 * sampleRate / blockSize);
    constexpr int timedBlocks = 10;
    const int before = (entry + vorn::factoryEntryCount - 1) % vorn::factoryEntryCount;
    auto processor = preparedProcessor (before);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < heldBlocks; ++b)
    {
        juce::MidiBuffer midi = b == 0 ? chordOn() : juce::MidiBuffer();
        timedBlock (*processor, buffer, midi);
    }
    processor->loadFactoryPreset (entry);
    blockMs.clear();
    for (int b = 0; b < timedBlocks; ++b)
    {
        juce::MidiBuffer empty;
        blockMs.push_back (timedBlock (*processor, buffer, empty));
    }
    processor->releaseResources();
}

void keepFaster (std::vector<double>& kept, const std::vector<double>& again)
{
    for (size_t b = 0; b < kept.size() && b < again.size(); ++b)
        kept[b] = std::min (kept[b], again[b]);
}

void noteBlock (WorstBlock& worst, double ms, int block)
{
    if (ms > worst.ms)
        worst = { ms, block };
}

// One entry: its share of a core from the first playing. The render is the same every time, so that
// a block that took longer than the same block of another playing was slowed by something else on the
// machine: an entry with a block over half the period plays twice more (replays; not in the smoke run),
// and each block keeps its fastest time.
EntryCost measureEntry (int entry, const ChordTiming& timing, bool replays)
{
    EntryCost cost { entry };
    BlockTimes times, again;
    const double cpuSeconds = playChord (entry, timing, times.chord);
    switchWithChordHeld (entry, times.switched);
    const double audioSeconds = std::ceil ((double) timing.totalSamples / blockSize) * blockSize / sampleRate;
    cost.percentOfOneCore = 100.0 * cpuSeconds / audioSeconds;

    const auto slowest = [] (const BlockTimes& t)
    {
        double ms = 0.0;
        for (const auto* blocks : { &t.chord, &t.switched })
            for (const double b : *blocks)
                ms = std::max (ms, b);
        return ms;
    };
    for (int replay = 0; replays && replay < 2 && slowest (times) > 0.5 * periodMs; ++replay)
    {
        playChord (entry, timing, again.chord);
        switchWithChordHeld (entry, again.switched);
        keepFaster (times.chord, again.chord);
        keepFaster (times.switched, again.switched);
    }

    for (int b = 0; b < (int) times.chord.size(); ++b)
    {
        const Phase phase = timing.phaseOf (b);
        if (printsBlocks() && phase != held)
            std::printf ("  %3d %-8s block %3d  %6.2f ms\n", entry, phaseNames[phase], b, times.chord[(size_t) b]);
        noteBlock (cost.worst[phase], times.chord[(size_t) b], b);
    }
    for (int b = 0; b < (int) times.switched.size(); ++b)
    {
        if (printsBlocks())
            std::printf ("  %3d %-8s block %3d  %6.2f ms\n", entry, phaseNames[switched], b, times.switched[(size_t) b]);
        noteBlock (cost.worst[switched], times.switched[(size_t) b], b);
    }
    return cost;
}

template <typename Value>
double percentile (std::vector<EntryCost>& costs, double share, Value&& value)
{
    std::sort (costs.begin(), costs.end(), [&] (const EntryCost& a, const EntryCost& b) { return value (a) < value (b); });
    return value (costs[(size_t) std::lround (share * (double) (costs.size() - 1))]);
}

void printWorstBlocks (std::vector<EntryCost> costs)
{
    std::printf ("worst block of each entry's chord over %zu entries (ms; the period is %.2f ms):\n", costs.size(), periodMs);
    std::printf ("  %-8s %8s %8s %8s   %s   %s\n", "phase", "median", "p90", "worst", "over half", "over the period");
    for (int p = 0; p < phaseCount; ++p)
    {
        const auto ms = [p] (const EntryCost& c) { return c.worst[(size_t) p].ms; };
        int overHalf = 0, overPeriod = 0;
        for (const auto& c : costs)
        {
            overHalf += ms (c) > 0.5 * periodMs ? 1 : 0;
            overPeriod += ms (c) > periodMs ? 1 : 0;
        }
        std::printf ("  %-8s %8.2f %8.2f %8.2f   %9d   %15d\n", phaseNames[p], percentile (costs, 0.5, ms),
                     percentile (costs, 0.9, ms), percentile (costs, 1.0, ms), overHalf, overPeriod);
    }

    struct Block { int entry; int phase; WorstBlock worst; };
    std::vector<Block> blocks;
    for (const auto& c : costs)
        for (int p = 0; p < phaseCount; ++p)
            blocks.push_back ({ c.entry, p, c.worst[(size_t) p] });
    const size_t shown = std::min<size_t> (10, blocks.size());
    std::partial_sort (blocks.begin(), blocks.begin() + (std::ptrdiff_t) shown, blocks.end(),
                       [] (const Block& a, const Block& b) { return a.worst.ms > b.worst.ms; });
    std::printf ("the ten worst blocks (entry, phase, block from the note-ons or the load):\n");
    for (size_t i = 0; i < shown; ++i)
        std::printf ("  %3d  %-30s %-8s block %3d  %6.2f ms\n", blocks[i].entry, vorn::factoryEntryName (blocks[i].entry),
                     phaseNames[blocks[i].phase], blocks[i].worst.block, blocks[i].worst.ms);
}

void processBlockFactorySweep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double seconds = std::min (5.0, tindrel::bench::audioSecondsPerIteration());
    const int stride = seconds < 5.0 ? 16 : 1;

    std::vector<int> entries = chosenEntries();
    if (entries.empty())
        for (int entry = 0; entry < vorn::factoryEntryCount; entry += stride)
            entries.push_back (entry);

    std::vector<EntryCost> costs;
    for (auto _ : state)
    {
        costs.clear();
        for (const int entry : entries)
            costs.push_back (measureEntry (entry, ChordTiming::of (0.8 * seconds, 0.2 * seconds), seconds >= 5.0));
    }

    const auto share = [] (const EntryCost& c) { return c.percentOfOneCore; };
    state.counters["entries"] = (double) costs.size();
    state.counters["median_percent"] = percentile (costs, 0.5, share);
    state.counters["p90_percent"] = percentile (costs, 0.9, share);
    state.counters["worst_percent"] = percentile (costs, 1.0, share);
    state.counters["worst_entry"] = costs.back().entry;

    int over25 = 0, over50 = 0, over100 = 0;
    for (const auto& c : costs)
    {
        over25 += c.percentOfOneCore > 25.0 ? 1 : 0;
        over50 += c.percentOfOneCore > 50.0 ? 1 : 0;
        over100 += c.percentOfOneCore > 100.0 ? 1 : 0;
    }
    std::printf ("the ten costliest entries (share of one core, worst block):\n");
    for (size_t i = costs.size(); i-- > costs.size() - std::min<size_t> (10, costs.size());)
        std::printf ("  %3d  %-30s %7.1f %%  %6.2f ms\n", costs[i].entry, vorn::factoryEntryName (costs[i].entry),
                     costs[i].percentOfOneCore, costs[i].worstMs());
    std::printf ("entries over 25 %% / 50 %% / 100 %%: %d / %d / %d\n", over25, over50, over100);
    printWorstBlocks (costs);

    const auto worstMs = [] (const EntryCost& c) { return c.worstMs(); };
    state.counters["worst_block_ms"] = percentile (costs, 1.0, worstMs);
}
BENCHMARK (processBlockFactorySweep)->Iterations (1)->Unit (benchmark::kSecond);
} // namespace
