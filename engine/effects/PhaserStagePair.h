#pragma once

#include "engine/dsp/FloatLanes.h"

#include <array>
#include <cmath>

namespace vorn
{

/** The phaser's six first-order allpass stages of both channels, the left channel in lane 0 and the
    right in lane 1 of one SSE2 register per stage, so that the two chains run side by side; each lane
    gives bit for bit what the scalar stages give (y = z - g u, z = g y + u, u = y). Plain floats where
    SSE2 is not there. */
struct PhaserStagePair
{
    using Stages = std::array<std::array<float, 6>, 2>;

#if VORN_FLOAT_LANES_SSE2
    __m128 z[6];

    explicit PhaserStagePair (const Stages& s) noexcept
    {
        for (int k = 0; k < 6; ++k)
            z[k] = _mm_set_ps (0.0f, 0.0f, s[1][(size_t) k], s[0][(size_t) k]);
    }

    void storeTo (Stages& s) const noexcept
    {
        for (int k = 0; k < 6; ++k)
        {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, z[k]);
            s[0][(size_t) k] = lanes[0];
            s[1][(size_t) k] = lanes[1];
        }
    }

    /** One sample through the stages: u holds each channel's input and takes its output. */
    void step (float (&u)[2], const float (&g)[2]) noexcept
    {
        const __m128 gain = _mm_set_ps (0.0f, 0.0f, g[1], g[0]);
        __m128 x = _mm_set_ps (0.0f, 0.0f, u[1], u[0]);
#pragma GCC unroll 6
        for (int k = 0; k < 6; ++k)
        {
            const __m128 y = _mm_sub_ps (z[k], _mm_mul_ps (gain, x));
            z[k] = _mm_add_ps (_mm_mul_ps (gain, y), x);
            x = y;
        }
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, x);
        u[0] = lanes[0];
        u[1] = lanes[1];
    }

    /** Channel c's stages start afresh at zero. */
    void clear (int c) noexcept
    {
        const __m128 keep = _mm_castsi128_ps (_mm_set_epi32 (0, 0, c == 1 ? 0 : -1, c == 0 ? 0 : -1));
        for (auto& stage : z)
            stage = _mm_and_ps (stage, keep);
    }
#else
    Stages z;

    explicit PhaserStagePair (const Stages& s) noexcept : z (s) {}

    void storeTo (Stages& s) const noexcept { s = z; }

    void step (float (&u)[2], const float (&g)[2]) noexcept
    {
        for (int c = 0; c < 2; ++c)
            for (auto& stage : z[(size_t) c])
            {
                const float y = stage - g[c] * u[c];
                stage = g[c] * y + u[c];
                u[c] = y;
            }
    }

    void clear (int c) noexcept { z[(size_t) c] = {}; }
#endif
};

} // namespace vorn
