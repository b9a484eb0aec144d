#pragma once

#include "engine/dsp/SubSampling.h"

#include <cmath>
#include <cstdint>

namespace vorn
{

/** One step of the xorshift32 generator that drives a voice's random sources. */
constexpr std::uint32_t xorshift32 (std::uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

/** A generator state as a source value in [-1, 1). */
constexpr float randomSourceValue (std::uint32_t state) noexcept
{
    return (float) ((double) state * (1.0 / 2147483648.0) - 1.0);
}

/** "Random / hold" takes a new value: the state advances one step. */
constexpr void drawRandomHold (std::uint32_t& state, float& hold) noexcept
{
    state = xorshift32 (state);
    hold = randomSourceValue (state);
}

/** "Random / smooth" glides towards the held value (once per sub-sample). */
constexpr void glideRandomSmooth (float& smooth, float hold, float slowCoefficient) noexcept
{
    smooth += (hold - smooth) * slowCoefficient;
}

/** The generator state a note-on gives a voice: a mix of the layer's voice counter, the channel and
    the note, advanced one step. Both random sources start at randomSourceValue of it. */
constexpr std::uint32_t noteOnRandomState (std::uint64_t voiceCounter, int channel, int note) noexcept
{
    const auto mixed = (std::uint32_t) voiceCounter * 65537u + (std::uint32_t) channel * 131u + (std::uint32_t) note * 977u;
    return xorshift32 (0x6d2b79f5u ^ mixed);
}

/** Coefficient of the 80 ms glide of "Random / smooth" at the sub-sample rate of the host rate sampleRate. */
inline float randomSmoothCoefficient (double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / (subSampleRateOf (sampleRate) * 0.08)));
}

} // namespace vorn
