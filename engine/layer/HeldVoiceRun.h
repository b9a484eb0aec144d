#pragma once

#include "engine/dsp/SubSampling.h"
#include "engine/voice/VoiceFilterSection.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace vorn
{

struct Voice;

/** Voices' runs held back after their oscillators, their filter rows prepared, so that their filter
    sections step beside the next voices' (filterPreparedRowLaneGroups): one fewer than the filter lanes
    of the instruction level taken (filterLaneCount), so up to seven. Each run keeps its voice, its
    signal, its rows and where its sound goes. Large (tens of kilobytes), so a layer keeps one
    (EngineLayer::heldVoiceRuns) rather than the audio thread's stack. */
struct HeldVoiceRun
{
    // As long as a layer's longest run (EngineLayer::maxRunSubSamples, checked there).
    static constexpr int maxSubSamples = 16 * subSamplesPerSample;
    static constexpr int maxRows = maxSubSamples / FilterSectionRows::maxSubSamples;
    static constexpr int maxRuns = 7;

    struct Run
    {
        Voice* voice;
        FilterSectionRows rows[maxRows];
        float signal[maxSubSamples];
        const float* ampEnvelopeOutputs;
        float* out;
        int n;
        double rate;
    };
    int count = 0;

    /** Run k of the count held (k < count). */
    Run& run (int k) noexcept { return reinterpret_cast<Run*> (storage)[k]; }

    /** A new run at the end of those held (count < maxRuns), its rows empty. */
    Run& hold() noexcept { return *new (storage + sizeof (Run) * (size_t) count++) Run; }

private:
    // Made only as runs are held, so that a layer whose filter values hold sets up nothing here.
    alignas (Run) unsigned char storage[maxRuns * sizeof (Run)];
};

static_assert (std::is_trivially_destructible_v<HeldVoiceRun::Run>); // held runs are let go without destruction
static_assert (std::is_trivially_copyable_v<HeldVoiceRun>); // a part of the layer's byte copies

} // namespace vorn
