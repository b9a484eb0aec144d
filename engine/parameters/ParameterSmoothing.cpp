#include "engine/parameters/ParameterSmoothing.h"

#include "engine/parameters/RoutingTable.h"
#include "engine/dsp/lanes/Lanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
float truncated (float v) noexcept { return std::trunc (v); }

constexpr int chunkSize = 16;
constexpr int fullChunks = parameterCount / chunkSize;

// Collects, over values [first, first + count), the bits in which a smoothed value differs from its
// target and whether a smoothed value is not finite.
inline void accumulateUnsettled (const float* current, const float* target, int first, int count,
                                 std::uint32_t& differs, std::uint32_t& nonFinite) noexcept
{
    for (int i = first; i < first + count; ++i)
    {
        std::uint32_t c, t;
        std::memcpy (&c, current + i, sizeof (c));
        std::memcpy (&t, target + i, sizeof (t));
        differs |= c ^ t;
        nonFinite |= (c & 0x7f800000u) == 0x7f800000u ? 1u : 0u;
    }
}

// Whether values [first, first + count) are settled: each smoothed value has its target's exact bit
// pattern and is finite. For such a value the one-pole step computes c + (+0) x coefficient, which
// compares equal to c, so the value takes its target, which it already holds bit for bit: the step
// leaves it unchanged and can be skipped. (A value that is not finite would turn into a NaN.)
inline bool rangeSettled (const float* current, const float* target, int first, int count) noexcept
{
    std::uint32_t differs = 0;
    std::uint32_t nonFinite = 0;
    accumulateUnsettled (current, target, first, count, differs, nonFinite);
    return (differs | nonFinite) == 0;
}

using detail::rangeFractions;
using detail::arrivalDistances;

// How close every gliding value must be to its target for runs to hold it: 2^-20 of the parameter's
// range. Over a run of 16 samples at 48 kHz a glide moves a fifteenth of its distance, so that the
// run's mean lies within 2^-24 of the range of every sample's value (rounding level for most values),
// and the mean keeps the glide's integral (what a pitch or a clock accumulates) to the second order.
// (At 2^-16 the timing of a sequencer's steps already moves where the glide ends.)
constexpr std::array<float, parameterCount> nearDistances = rangeFractions (0x1p-20f);

// The stepped parameters as lane masks: all bits set where the parameter takes its target at once.
constexpr std::array<std::uint32_t, parameterCount> steppedMasks = [] {
    std::array<std::uint32_t, parameterCount> masks {};
    for (int i = 0; i < parameterCount; ++i)
        masks[(size_t) i] = steppedParameters[(size_t) i] ? 0xffffffffu : 0u;
    return masks;
}();

#if VORN_LANES_BUILT
// Values [i, i + 4): smoothedValue's operations lane by lane, so the same bits.
inline void stepFour (float* current, const float* target, lanes::w128::Floats k, int i) noexcept
{
    using namespace lanes::w128;
    const Floats c = load (current + i), t = load (target + i);
    const Floats d = sub (t, c);
    const Floats next = add (c, mul (d, k));
    const FloatMask arrived = either (equal (next, c), lessOrEqual (abs (d), load (arrivalDistances.data() + i)));
    const FloatMask stepped = load (reinterpret_cast<const float*> (steppedMasks.data() + i));
    store (current + i, select (either (arrived, stepped), t, next));
}
#endif

inline void smoothRange (float* current, const float* target, float coefficient, int first, int count) noexcept
{
    const int end = first + count;
    int i = first;
#if VORN_LANES_BUILT
    // Four values at a time. (While a preset glides in, every layer steps nearly every value each sample.)
    {
        const auto k = lanes::w128::broadcast (coefficient);
        for (; i + lanes::w128::floatCount <= end; i += lanes::w128::floatCount)
            stepFour (current, target, k, i);
    }
#endif
    for (; i < end; ++i)
        current[i] = smoothedValue (i, current[i], target[i], coefficient);
}
// Values [first, first + size) smoothed count samples on, their means over those samples into held.
void smoothRangeOver (float* current, const float* target, float coefficient, int count, float* held, int first,
                      int size) noexcept
{
    // Each sum starts from the first sample's value, so that -0 stays -0.
    double sums[chunkSize];
    smoothRange (current, target, coefficient, first, size);
    for (int j = 0; j < size; ++j)
        sums[j] = (double) current[first + j];
    for (int s = 1; s < count; ++s)
    {
        smoothRange (current, target, coefficient, first, size);
        for (int j = 0; j < size; ++j)
            sums[j] += (double) current[first + j];
    }
    // A float times count (up to 2^5) is exact in double: a value that does not move keeps its bits.
    for (int j = 0; j < size; ++j)
        held[first + j] = (float) (sums[j] / (double) count);
}
} // namespace

float parameterSmoothingCoefficient (double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / (sampleRate * 0.005)));
}

bool structuralChangePending (const float* current, const float* target) noexcept
{
    if (truncated (current[param::route]) != truncated (target[param::route]))
        return true;

    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        if (current[p.source] != target[p.source] || current[p.mainTarget] != target[p.mainTarget])
            return true;
    }

    for (int i = param::extDst1; i <= param::bModSource; ++i)
        if (current[i] != target[i])
            return true;

    for (int i = param::depthDst1; i <= param::depthDst12; ++i)
        if (current[i] != target[i])
            return true;

    return false;
}

bool parametersSettled (const float* current, const float* target) noexcept
{
    // One pass without early exit (usually everything is settled): the whole chunks in a loop of a
    // fixed multiple of four, which vectorises, then the rest.
    std::uint32_t differs = 0;
    std::uint32_t nonFinite = 0;
    accumulateUnsettled (current, target, 0, fullChunks * chunkSize, differs, nonFinite);
    accumulateUnsettled (current, target, fullChunks * chunkSize, parameterCount - fullChunks * chunkSize,
                         differs, nonFinite);
    return (differs | nonFinite) == 0;
}

void smoothParameters (float* current, const float* target, float coefficient) noexcept
{
    // Every value is stepped, settled ones too: a value that holds its target's bits takes them
    // again, and stepping four in lanes costs no more than testing them.
    smoothRange (current, target, coefficient, 0, parameterCount);
}

void smoothParameterChunks (float* current, const float* target, float coefficient, const std::int16_t* chunks,
                            int count) noexcept
{
    constexpr int wholeChunks = parameterCount / smoothingChunkSize;
    int c = 0;
#if VORN_LANES_BUILT
    static_assert (smoothingChunkSize == lanes::w128::floatCount); // a whole chunk is one step in lanes
    const auto k = lanes::w128::broadcast (coefficient);
    for (; c < count && chunks[c] < wholeChunks; ++c)
        stepFour (current, target, k, chunks[c] * smoothingChunkSize);
#endif
    for (; c < count; ++c)
    {
        const int first = chunks[c] * smoothingChunkSize;
        smoothRange (current, target, coefficient, first, std::min (smoothingChunkSize, parameterCount - first));
    }
}

bool parametersNearlySettled (const float* current, const float* target) noexcept
{
    // Asked once per sample while a glide is far from its end: the first value still far answers.
    for (int i = 0; i < parameterCount; ++i)
    {
        const float c = current[i], t = target[i];
        const bool held = std::memcmp (&c, &t, sizeof (c)) == 0;
        if (! std::isfinite (c)
            || ! (held || (! steppedParameters[(size_t) i] && std::fabs (t - c) <= nearDistances[(size_t) i])))
            return false;
    }
    return true;
}

void smoothParametersOver (float* current, const float* target, float coefficient, int count, float* held) noexcept
{
    // Settled chunks stay as they are and hold their values (unless the coefficient is not finite):
    // their means need no sums.
    const bool every = ! std::isfinite (coefficient);
    const auto over = [&] (int first, int size)
    {
        if (every || ! rangeSettled (current, target, first, size))
            smoothRangeOver (current, target, coefficient, count, held, first, size);
        else
            std::memcpy (held + first, current + first, sizeof (float) * (size_t) size);
    };
    for (int k = 0; k < fullChunks; ++k)
        over (k * chunkSize, chunkSize);
    over (fullChunks * chunkSize, parameterCount - fullChunks * chunkSize);
}

} // namespace vorn
