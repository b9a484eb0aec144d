// Renders every factory entry as the audition plays it (tools/audition) and checks what the sounds
// promise: finite, audible and unclipped output, a level that sits with its neighbours, a few facts of
// each category, and loudness, peak and centroid as the reference table recorded them. A program of its own, run as the CTest test "factory_sweep" in Release builds.
#include "FactoryReferenceMeasures.h"
#include "audition/FactoryAudition.h"

#include "engine/dsp/InstructionLevel.h"
#include "library/FactoryCalibratedGains.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryEntryTags.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace vorn;
using namespace vorn::audition;

// Held notes as the audition plays them, at this share of the full durations (1 = full audition).
constexpr double sweepTimeScale = 1.0;

struct Sweep
{
    std::vector<SoundMeasures> measures;
    double target = 0.0;
    double medianWidth = 0.0;
};

const Sweep& sweep()
{
    static const Sweep result = []
    {
        Sweep s;
        s.measures.resize (factoryEntryCount);
        std::atomic<int> next { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back ([&]
            {
                for (int e = next++; e < factoryEntryCount; e = next++)
                    s.measures[(size_t) e] = measure (renderFactoryEntry (e, std::nullopt, sweepTimeScale));
            });
        for (auto& t : threads)
            t.join();

        std::vector<double> reference;
        for (const int e : referenceEntries())
            reference.push_back (s.measures[(size_t) e].loudness);
        s.target = loudnessTarget (reference);

        std::vector<double> widths;
        for (const auto& m : s.measures)
            widths.push_back (m.width);
        std::sort (widths.begin(), widths.end());
        s.medianWidth = widths[widths.size() / 2];
        return s;
    }();
    return result;
}

std::string category (int entry) { return factoryPresetTags[(size_t) entry].category; }

// Entries whose sound and level the design documents give and that a band leaves: listed with what
// they measure here, not changed.
const std::map<int, const char*>& givenOutsideBand()
{
    static const std::map<int, const char*> entries {
        { 112, "PULSE - Offbeat: -31.5 LUFS, 6.2 LU under the target" },
        { 345, "TEXTURE - Wire Pollen: -17.1 LUFS, 8.2 LU over the target" },
        { 380, "MOTION - Porcelain Drop: a pluck by category that holds at sustain 0.8; loses 5.0 dB of level and centroid in its first second" },
    };
    return entries;
}

} // namespace

TEST (FactorySweep, EveryEntryIsFiniteAudibleAndUnclipped)
{
    const auto& s = sweep();
    for (int e = 0; e < factoryEntryCount; ++e)
    {
        const auto& m = s.measures[(size_t) e];
        EXPECT_TRUE (m.finite) << e << " " << factoryEntryName (e);
        EXPECT_GT (m.peak, -45.0) << e << " " << factoryEntryName (e);
        EXPECT_LT (m.peak, 0.0) << e << " " << factoryEntryName (e);
    }
}

TEST (FactorySweep, LevelsSitWithTheirNeighbours)
{
    const auto& s = sweep();
    std::printf ("loudness target %.2f LUFS\n", s.target);
    for (int e = 6; e < factoryEntryCount; ++e)
    {
        if (givenOutsideBand().count (e) != 0)
            continue;
        const double band = calibratedGainRange (e).has_value() ? 1.0 : 6.0;
        EXPECT_NEAR (s.measures[(size_t) e].loudness, s.target, band) << e << " " << factoryEntryName (e);
    }
}

TEST (FactorySweep, CategoriesDoWhatTheyPromise)
{
    const auto& s = sweep();
    for (int e = 6; e < factoryEntryCount; ++e)
    {
        if (givenOutsideBand().count (e) != 0)
            continue;
        const auto& m = s.measures[(size_t) e];
        const auto c = category (e);
        // A pluck loses 6 dB of level, or its brightness falls by half, within its first second.
        if (c == "Plucks" || c == "Bass / Plucked")
            EXPECT_TRUE (m.levelDropFirstSecond >= 6.0 || m.centroidDropFirstSecond >= 6.0)
                << e << " " << factoryEntryName (e) << ": level -" << m.levelDropFirstSecond << " dB, centroid -" << m.centroidDropFirstSecond << " dB";
        // A pad swells: more than 150 ms before it comes within 3 dB of its peak.
        if (c == "Pads")
            EXPECT_GT (m.attack, 0.15) << e << " " << factoryEntryName (e);
        // A "Wide" sound has well more side energy than the median sound.
        if (factoryEntryHasTag (e, "Wide"))
            EXPECT_GT (m.width, 4.0 * s.medianWidth + 0.01) << e << " " << factoryEntryName (e);
    }
}

// An engine change may move the sound by no more than no one can hear: every entry's loudness within
// 0.05 LU, peak within 0.1 dB and centroid within 1 % of the table.
TEST (FactorySweep, EveryEntryMeasuresAsTheReferenceTableRecorded)
{
    const auto& s = sweep();
    ASSERT_EQ (std::size (factoryReferenceMeasures), (size_t) factoryEntryCount);
    std::string drifted;
    for (int e = 0; e < factoryEntryCount; ++e)
    {
        const auto& reference = factoryReferenceMeasures[(size_t) e];
        ASSERT_EQ (reference.entry, e);
        if (const auto drift = referenceDrift (s.measures[(size_t) e], reference); ! drift.empty())
            drifted += "\n  " + std::to_string (e) + " " + factoryEntryName (e) + ": " + drift;
    }
    EXPECT_TRUE (drifted.empty()) << "entries that left the reference table (re-record it with "
                                     "tindrel_factory_audition --reference-table only for a change meant to be heard):"
                                  << drifted;
}

// The same at the baseline level (SSE2 alone), which the processors here would otherwise never render:
// every sixteenth entry, within the same bounds of the table.
TEST (FactorySweep, EntriesAtTheBaselineLevelMeasureAsTheReferenceTableRecorded)
{
    constexpr int every = 16;
    std::vector<SoundMeasures> measures ((size_t) factoryEntryCount);
    {
        const InstructionLevelSetting baseline (InstructionLevel::baseline);
        std::atomic<int> next { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back ([&]
            {
                for (int e = every * next++; e < factoryEntryCount; e = every * next++)
                    measures[(size_t) e] = measure (renderFactoryEntry (e, std::nullopt, sweepTimeScale));
            });
        for (auto& t : threads)
            t.join();
    }
    std::string drifted;
    for (int e = 0; e < factoryEntryCount; e += every)
        if (const auto drift = referenceDrift (measures[(size_t) e], factoryReferenceMeasures[(size_t) e]); ! drift.empty())
            drifted += "\n  " + std::to_string (e) + " " + factoryEntryName (e) + ": " + drift;
    EXPECT_TRUE (drifted.empty()) << "entries that left the reference table at the baseline level:" << drifted;
}

TEST (FactorySweep, AnEntryRendersTheSameFromFreshProcessors)
{
    for (const int e : { 6, 255, 351, 405, 446 })
    {
        const auto a = renderFactoryEntry (e, std::nullopt, 0.25);
        const auto b = renderFactoryEntry (e, std::nullopt, 0.25);
        EXPECT_TRUE (a.left == b.left && a.right == b.right) << e;
    }
}
