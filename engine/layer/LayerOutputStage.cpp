#include "engine/layer/LayerOutputStage.h"

#include "engine/layer/EngineLayer.h"
#include "engine/dsp/FloatLanes.h"
#include "engine/voice/VoiceAmplifier.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
// Adds taps[0 .. count-1] times the history read backwards from newest into four running sums (by
// tap position modulo 4 within the segment), so that the additions need not wait on each other. The
// four sums are the four lanes of one lane group. The order is fixed: the same history always gives
// the same result.
inline void accumulateTaps (const float* taps, const float* newest, int count, FloatLanes& partial) noexcept
{
    FloatLanes sums = partial;
    int j = 0;
    for (; j + 4 <= count; j += 4)
        sums += FloatLanes::load (taps + j) * FloatLanes::loadReversed (newest - j);
    if (j < count)
    {
        // The last one to three taps all go to the first sum.
        float a0 = sums.lane (0);
        for (; j < count; ++j)
            a0 += taps[j] * newest[-j];
        float lanes[FloatLanes::size];
        sums.store (lanes);
        lanes[0] = a0;
        sums = FloatLanes::load (lanes);
    }
    partial = sums;
}
} // namespace

void startLayerDeclick (EngineLayer& layer) noexcept
{
    layer.declickFrom = layer.lastOutput;
    layer.declickRemaining = declickLength (layer.subSampleRate());
}

void pushLayerSubSample (EngineLayer& layer, float sum) noexcept
{
    if (layer.declickRemaining > 0)
    {
        const float g = (float) layer.declickRemaining / (float) declickLength (layer.subSampleRate());
        layer.declickRemaining -= 1;
        sum = (1.0f - g) * sum + g * layer.declickFrom;
    }

    if (! std::isfinite (sum))
        sum = 0.0f;

    layer.lastOutput = sum;
    // By bit pattern, so that a tiny value never counts as zero whatever the denormal mode.
    std::uint32_t bits;
    std::memcpy (&bits, &sum, sizeof (bits));
    if ((bits & 0x7fffffffu) != 0)
        layer.silentSubSamples = 0;
    else if (layer.silentSubSamples < DecimationFilter::numTaps)
        layer.silentSubSamples += 1;
    layer.decimationHistory[(size_t) layer.decimationIndex] = sum;
    layer.decimationIndex = layer.decimationIndex + 1 < DecimationFilter::numTaps ? layer.decimationIndex + 1 : 0;
}

float finishLayerOutputSample (EngineLayer& layer) noexcept
{
    // A history of zeros gives exactly +0 (the sums start at +0 and every product is a zero), so a
    // silent layer skips the 263 products.
    float y = 0.0f;
    if (layer.silentSubSamples < DecimationFilter::numTaps)
    {
        // Newest sub-sample (just before the write position) meets tap 0.
        const auto& taps = layer.decimationTaps;
        const auto& history = layer.decimationHistory;
        const int newest = (layer.decimationIndex + DecimationFilter::numTaps - 1) % DecimationFilter::numTaps;

        auto partial = FloatLanes::zero();
        accumulateTaps (taps.data(), history.data() + newest, newest + 1, partial);
        accumulateTaps (taps.data() + newest + 1, history.data() + DecimationFilter::numTaps - 1,
                        DecimationFilter::numTaps - 1 - newest, partial);
        float sums[FloatLanes::size];
        partial.store (sums);
        y = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }

    auto& dc = layer.outputFilterState;
    float out = y - dc[0] + layer.dcCoefficient * dc[1];
    if (! std::isfinite (out))
    {
        // Keeps a non-finite value out of the blocker's state (it would stay there for good).
        dc = {};
        out = 0.0f;
        y = 0.0f;
    }
    dc[0] = y;
    dc[1] = out;

    const float gainDb = layer.currentValues[(size_t) param::gain];
    if (gainDb != layer.cachedGainDb)
    {
        layer.cachedGainDb = gainDb;
        layer.cachedGain = std::pow (10.0f, gainDb / 20.0f);
    }
    return out * layer.cachedGain;
}

void finishLayerOutputRun (EngineLayer& layer, const float* subSampleSums, int numSamples, float* out) noexcept
{
    for (int sample = 0; sample < numSamples; ++sample)
    {
        for (int s = 0; s < EngineLayer::subSamples; ++s)
            pushLayerSubSample (layer, subSampleSums[sample * EngineLayer::subSamples + s]);
        out[sample] = finishLayerOutputSample (layer);
    }
}

} // namespace vorn
