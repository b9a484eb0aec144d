#pragma once

#include <array>

namespace vorn
{

/** The phaser's six first-order allpass stages of both channels, held as pairs (left, right) per stage
    and stepped side by side in 128-bit lanes at every instruction level (PhaserStageKernels.inc), one
    sample a call; each lane gives bit for bit what the scalar stages give (y = z - g u, z = g y + u,
    u = y). */
struct PhaserStagePair
{
    using Stages = std::array<std::array<float, 6>, 2>;
    using Pairs = float[6][2];
    /** One sample through the stages: u holds each channel's input and takes its output. */
    using Step = void (*) (Pairs& z, float (&u)[2], const float (&g)[2]) noexcept;

    /** The stages s (s[c][k]: channel c, stage k), stepped at the level taken. */
    explicit PhaserStagePair (const Stages& s) noexcept;

    void storeTo (Stages& s) const noexcept;

    void step (float (&u)[2], const float (&g)[2]) noexcept { stepAtLevel (z, u, g); }

    /** Channel c's stages start afresh at zero. */
    void clear (int c) noexcept
    {
        for (auto& stage : z)
            stage[c] = 0.0f;
    }

private:
    alignas (8) Pairs z;
    Step stepAtLevel;
};

} // namespace vorn
