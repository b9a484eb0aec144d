#pragma once

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace vorn
{

namespace detail
{
constexpr std::array<bool, parameterCount> makeSteppedParameters() noexcept
{
    std::array<bool, parameterCount> stepped {};
    using namespace param;
    constexpr int singles[] { filter1On, filter1Type, filter2On, filter2Type, filterRouting, distOn, distMode,
                              modFxOn, modFxMode, modFxClock, delayOn, delayClock, delayPing, verbOn, seqDirection,
                              env1Loop, env2Loop, route, lfo1Clock, lfo2Clock, lfo3Clock, voiceMode, envRetrigger,
                              lfoRetrigger, lfo1Mode, lfo2Mode, lfo3Mode, seqSteps, seqClock, seqQuant, seqMode };
    for (int i : singles)
        stepped[(size_t) i] = true;
    constexpr int spans[][2] { { fxDst1, fxDst12 }, { seqGate1, seqTie32 }, { extDst1, bModSource }, { depthDst1, depthDst12 } };
    for (const auto& span : spans)
        for (int i = span[0]; i <= span[1]; ++i)
            stepped[(size_t) i] = true;
    for (int r = 0; r < routeCount; ++r)
    {
        stepped[(size_t) routeParameters (r).source] = true;
        stepped[(size_t) routeParameters (r).mainTarget] = true;
    }
    return stepped;
}

// Per parameter, fraction of its range.
constexpr std::array<float, parameterCount> rangeFractions (float fraction) noexcept
{
    std::array<float, parameterCount> distances {};
    for (int i = 0; i < parameterCount; ++i)
        distances[(size_t) i] = (parameterTable[(size_t) i].max - parameterTable[(size_t) i].min) * fraction;
    return distances;
}

// How close a gliding value comes to its target before it takes it: 2^-30 of the parameter's range.
inline constexpr std::array<float, parameterCount> arrivalDistances = rangeFractions (0x1p-30f);
} // namespace detail

/** Parameters that change at once instead of gliding: switches, modes, clocks, route codes and the
    sequencer's step flags (gates, probabilities, ties). Everything else glides, depths and mutes
    included, so that a mute fades a route in or out. */
inline constexpr std::array<bool, parameterCount> steppedParameters = detail::makeSteppedParameters();

/** Coefficient of the 5 ms one-pole parameter smoothing at the host rate. */
float parameterSmoothingCoefficient (double sampleRate) noexcept;

/** Whether moving the smoothed values to these targets changes the structure of the sound (oscillator
    routing, a route's source or main target, a C-F or interaction target, the extra-source selectors),
    which the layer hides with its 3 ms crossfade. Checked before smoothParameters. */
bool structuralChangePending (const float* smoothedValues, const float* targetValues) noexcept;

/** Whether every smoothed value already holds its target's bit pattern (and is finite): then
    smoothParameters changes nothing and structuralChangePending is false. */
bool parametersSettled (const float* smoothedValues, const float* targetValues) noexcept;

/** One output sample of parameter smoothing: every value moves towards its target by coefficient
    (and takes the target once the step no longer changes the float or the value lies within 2^-30 of
    the parameter's range of it), then the stepped parameters take their targets at once. */
void smoothParameters (float* smoothedValues, const float* targetValues, float coefficient) noexcept;

/** The values smoothParameterChunks steps together: chunk c holds values c x 4 to c x 4 + 3 (the last
    one fewer). */
inline constexpr int smoothingChunkSize = 4;
inline constexpr int smoothingChunkCount = (parameterCount + smoothingChunkSize - 1) / smoothingChunkSize;

/** smoothParameters for values every one of which, outside the count chunks listed (in rising order),
    holds its target's bit pattern and is finite: the step leaves such a value as it is, so only the
    chunks listed are stepped, with the same results. */
void smoothParameterChunks (float* smoothedValues, const float* targetValues, float coefficient,
                            const std::int16_t* chunks, int count) noexcept;

/** Where one sample of smoothing takes a single value of parameter `parameter`: smoothParameters' step
    for it alone. */
inline float smoothedValue (int parameter, float current, float target, float coefficient) noexcept
{
    // In float the one-pole stalls a few ulps short of its target once the step rounds away
    // (about 7e-6 below 1.0 at 48 kHz); it then takes the target, so that a value always arrives
    // (a mute reaches 1 and its route stops acting). A value gliding towards zero would not stall
    // before the smallest floats (about 0.4 s at 48 kHz, all of it unsettled): it takes its target
    // within 2^-30 of the parameter's range. Stepped parameters take it at once.
    const float next = current + (target - current) * coefficient;
    const bool arrived = next == current || std::fabs (target - current) <= detail::arrivalDistances[(size_t) parameter];
    return (arrived || steppedParameters[(size_t) parameter]) ? target : next;
}

/** Whether every value that still glides lies within 2^-20 of its parameter's range of its target,
    is finite and no stepped value waits for its target: what is left of the glide is then too small
    for holding a value through a run (smoothParametersOver) to be heard. */
bool parametersNearlySettled (const float* smoothedValues, const float* targetValues) noexcept;

/** count (at least 1) samples of smoothing at once: smoothedValues ends where count calls of smoothParameters
    leave it, bit for bit, and heldValues takes each value's mean over those count samples (a value
    that does not move keeps its bits), for a run of count samples to hold. */
void smoothParametersOver (float* smoothedValues, const float* targetValues, float coefficient, int count,
                           float* heldValues) noexcept;

} // namespace vorn
