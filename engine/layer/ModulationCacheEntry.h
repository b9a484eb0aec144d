#pragma once

#include <array>
#include <cstdint>

namespace vorn
{

/** The modulation results of one voice in one sub-sample, kept so that unison layers can take layer
    0's envelopes, LFOs and sequencer instead of computing them again. */
struct ModulationCacheEntry
{
    bool active = false;
    float ampEnvelopeOutput = 0.0f;
    float modEnvelopeOutput = 0.0f;
    float envelope2Output = 0.0f;
    float sequencerValue = 0.0f;
    std::array<float, 3> lfoValues {};
    std::int32_t stepIndex = 0;
};

} // namespace vorn
