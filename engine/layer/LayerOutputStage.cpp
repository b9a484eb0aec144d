#include "engine/layer/LayerOutputStage.h"

#include "engine/layer/EngineLayer.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/VoiceAmplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
constexpr int numTaps = DecimationFilter::numTaps;

#define VORN_LANE_KERNELS "engine/layer/DecimationKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// A level's decimation of one output and of four.
struct DecimationKernels
{
    using Decimate = void (*) (const float* taps, const float* const* newestFirst, float* y) noexcept;
    Decimate one, four;
};

// The decimation of count outputs one at a time, in baseline's order: the kernels where the lanes are not built.
template <int count>
void decimateScalar (const float* taps, const float* const* newestFirst, float* y) noexcept
{
    for (int c = 0; c < count; ++c)
    {
        float sums[4] {};
        for (int j = 0; j < numTaps; ++j)
            sums[j < numTaps / 4 * 4 ? j % 4 : 0] += taps[j] * newestFirst[c][j];
        y[c] = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }
}

#define VORN_DECIMATION_KERNELS(ns) DecimationKernels { ns::decimate<1>, ns::decimate<4> }
// Two rounding orders: four sums rounded apart up to avx2, eight fused from avx2Fma on.
const KernelsByLevel<DecimationKernels> decimationKernels VORN_KERNEL_TABLE (
    VORN_DECIMATION_KERNELS (atBaseline), VORN_DECIMATION_KERNELS (atBaseline), VORN_DECIMATION_KERNELS (atAvx2Fma),
    VORN_DECIMATION_KERNELS (atAvx2Fma), (DecimationKernels { decimateScalar<1>, decimateScalar<4> }));
#undef VORN_DECIMATION_KERNELS

// The decimation of count (1 or 4) outputs on the path the instruction level takes.
template <std::size_t count>
void decimateGroup (const float* taps, const float* const (&newestFirst)[count], float (&y)[count]) noexcept
{
    static_assert (count == 1 || count == 4);
    const auto& kernels = decimationKernels.taken();
    (count == 4 ? kernels.four : kernels.one) (taps, newestFirst, y);
}

// The DC blocker and the output level (gainDb, the smoothed `gain`) after the decimation's output y.
float blockDcAndApplyGain (EngineLayer& layer, float y, float gainDb) noexcept
{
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

    if (gainDb != layer.cachedGainDb)
    {
        layer.cachedGainDb = gainDb;
        layer.cachedGain = std::pow (10.0f, gainDb / 20.0f);
    }
    return out * layer.cachedGain;
}

// n floats read backwards from newest (newest[0], newest[-1], ...) into to, four at a time.
void copyBackwards (const float* newest, int n, float* to) noexcept
{
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        // Through a local block, so that the compiler need not fear it overlapping newest.
        float block[4];
        for (int k = 0; k < 4; ++k)
            block[k] = newest[-j - k];
        std::memcpy (to + j, block, sizeof (block));
    }
    for (; j < n; ++j)
        to[j] = newest[-j];
}

// The newest count (up to numTaps) sub-samples of the history, newest first, into to: the ring
// backwards from its write position, then backwards from its end.
void copyHistoryNewestFirst (const EngineLayer& layer, int count, float* to) noexcept
{
    const float* history = layer.decimationHistory.data();
    const int beforeWrite = layer.decimationIndex < count ? layer.decimationIndex : count;
    if (beforeWrite > 0)
        copyBackwards (history + layer.decimationIndex - 1, beforeWrite, to);
    copyBackwards (history + numTaps - 1, count - beforeWrite, to + beforeWrite);
}
// A layer's sum that is not a number goes into the history as silence.
inline float finiteOrSilence (float sum) noexcept
{
    return std::isfinite (sum) ? sum : 0.0f;
}
// The count of silent sub-samples in the history after sum goes in (up to the taps). By bit pattern,
// so that a tiny value never counts as zero whatever the denormal mode.
inline int silentCountAfter (float sum, int count) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &sum, sizeof (bits));
    return (bits & 0x7fffffffu) != 0 ? 0 : count < numTaps ? count + 1 : count;
}
// After all voices of a sub-sample (pushLayerSubSample), inline for the runs.
inline void pushSubSample (EngineLayer& layer, float sum) noexcept
{
    if (layer.declickRemaining > 0)
    {
        const float g = (float) layer.declickRemaining / (float) declickLength (layer.subSampleRate());
        layer.declickRemaining -= 1;
        sum = (1.0f - g) * sum + g * layer.declickFrom;
    }

    sum = finiteOrSilence (sum);
    layer.lastOutput = sum;
    layer.silentSubSamples = silentCountAfter (sum, layer.silentSubSamples);
    layer.decimationHistory[(size_t) layer.decimationIndex] = sum;
    layer.decimationIndex = layer.decimationIndex + 1 < DecimationFilter::numTaps ? layer.decimationIndex + 1 : 0;
}
// pushSubSample for a run's sub-samples where no declick is under way, with what it leaves kept in
// locals until the end: the pushed sub-samples also go newest first into newestFirst, and whether the
// history is silent after each output sample's last sub-sample into silent.
void pushRunWithoutDeclick (EngineLayer& layer, const float* sums, int subCount, float* newestFirst, bool* silent) noexcept
{
    static_assert (EngineLayer::maxRunSubSamples <= numTaps); // the run wraps round the ring once at most
    if (subCount <= 0)
        return;
    alignas (16) float pushed[EngineLayer::maxRunSubSamples];
    int silentCount = layer.silentSubSamples;
    for (int sub = 0; sub < subCount; ++sub)
    {
        const float sum = finiteOrSilence (sums[sub]);
        pushed[sub] = sum;
        newestFirst[subCount - 1 - sub] = sum;
        silentCount = silentCountAfter (sum, silentCount);
        if (sub % EngineLayer::subSamples == EngineLayer::subSamples - 1)
            silent[sub / EngineLayer::subSamples] = silentCount >= numTaps;
    }
    layer.silentSubSamples = silentCount;
    layer.lastOutput = pushed[subCount - 1];
    float* history = layer.decimationHistory.data();
    const int index = layer.decimationIndex;
    const int beforeEnd = std::min (subCount, numTaps - index);
    std::memcpy (history + index, pushed, sizeof (float) * (size_t) beforeEnd);
    std::memcpy (history, pushed + beforeEnd, sizeof (float) * (size_t) (subCount - beforeEnd));
    layer.decimationIndex = index + subCount < numTaps ? index + subCount : index + subCount - numTaps;
}
} // namespace

void startLayerDeclick (EngineLayer& layer) noexcept
{
    layer.declickFrom = layer.lastOutput;
    layer.declickRemaining = declickLength (layer.subSampleRate());
}

void pushLayerSubSample (EngineLayer& layer, float sum) noexcept
{
    pushSubSample (layer, sum);
}

float finishLayerOutputSample (EngineLayer& layer) noexcept
{
    // A history of zeros gives exactly +0 (the sums start at +0 and every product is a zero), so a
    // silent layer skips the 263 products.
    float y[1] { 0.0f };
    if (layer.silentSubSamples < numTaps)
    {
        alignas (16) float history[numTaps];
        copyHistoryNewestFirst (layer, numTaps, history);
        const float* const newestFirst[1] { history };
        decimateGroup (layer.decimationTaps.data(), newestFirst, y);
    }
    return blockDcAndApplyGain (layer, y[0], layer.currentValues[(size_t) param::gain]);
}

void finishLayerOutputRun (EngineLayer& layer, const float* subSampleSums, int numSamples, float* out) noexcept
{
    finishLayerOutputRun (layer, subSampleSums, numSamples, nullptr, out);
}

void finishLayerOutputRun (EngineLayer& layer, const float* subSampleSums, int numSamples, const float* gainDbs,
                           float* out) noexcept
{
    constexpr int maxSubSamples = EngineLayer::maxRunSubSamples;
    numSamples = std::clamp (numSamples, 0, EngineLayer::maxRunSamples);
    const int subCount = numSamples * EngineLayer::subSamples;

    // The run's sub-samples as they enter the history, newest first, then the history before them:
    // output sample k reads from the newest sub-sample of its own four on.
    alignas (16) float newestFirst[maxSubSamples + numTaps - 1];
    copyHistoryNewestFirst (layer, numTaps - 1, newestFirst + subCount);
    bool silent[EngineLayer::maxRunSamples];
    if (layer.declickRemaining > 0)
        for (int sub = 0; sub < subCount; ++sub)
        {
            pushSubSample (layer, subSampleSums[sub]);
            newestFirst[subCount - 1 - sub] = layer.lastOutput;
            if (sub % EngineLayer::subSamples == EngineLayer::subSamples - 1)
                silent[sub / EngineLayer::subSamples] = layer.silentSubSamples >= numTaps;
        }
    else
        pushRunWithoutDeclick (layer, subSampleSums, subCount, newestFirst, silent);

    const float* taps = layer.decimationTaps.data();
    const auto historyOf = [&] (int sample) { return newestFirst + subCount - EngineLayer::subSamples * (sample + 1); };
    float y[EngineLayer::maxRunSamples];
    int sample = 0;
    for (; sample + 4 <= numSamples; sample += 4)
    {
        const float* const group[4] { historyOf (sample), historyOf (sample + 1), historyOf (sample + 2), historyOf (sample + 3) };
        float groupOut[4];
        decimateGroup (taps, group, groupOut);
        for (int c = 0; c < 4; ++c)
            y[sample + c] = groupOut[c];
    }
    for (; sample < numSamples; ++sample)
    {
        const float* const one[1] { historyOf (sample) };
        float oneOut[1];
        decimateGroup (taps, one, oneOut);
        y[sample] = oneOut[0];
    }
    for (sample = 0; sample < numSamples; ++sample)
        out[sample] = blockDcAndApplyGain (layer, silent[sample] ? 0.0f : y[sample],
                                           gainDbs != nullptr ? gainDbs[sample] : layer.currentValues[(size_t) param::gain]);
}

float decimateNewestFirst (const float* taps, const float* newestFirst) noexcept
{
    const float* const history[1] { newestFirst };
    float y[1] {};
    decimateGroup (taps, history, y);
    return y[0];
}

} // namespace vorn
