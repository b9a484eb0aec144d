/*
 * Copies the phaser's state in, steps it one sample at a time through a kernel chosen at
 * construction, and copies it back with storeTo. Until storeTo runs, the caller's stages keep
 * their old values.
 */
#include "engine/effects/PhaserStagePair.h"

#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"

namespace vorn
{

namespace
{
#define VORN_LANE_KERNELS "engine/effects/PhaserStageKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// Without the lanes, one channel after the other.
[[maybe_unused]] void stepStagesScalar (PhaserStagePair::Pairs& z, float (&u)[2], const float (&g)[2]) noexcept
{
    for (int c = 0; c < 2; ++c)
        for (auto& stage : z)
        {
            // From stage 0, input 1 and g 0.5: y is -0.5, the stage becomes 0.75, and -0.5 feeds
            // the next stage.
            const float y = stage[c] - g[c] * u[c];
            stage[c] = g[c] * y + u[c];
            u[c] = y;
        }
}

const KernelsByLevel<PhaserStagePair::Step> stageSteps VORN_EACH_LEVEL_FUNCTION (stepStages, stepStagesScalar);
} // namespace

PhaserStagePair::PhaserStagePair (const Stages& s) noexcept : stepAtLevel (stageSteps.taken())
{
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 2; ++c)
            z[k][c] = s[(size_t) c][(size_t) k];
}

void PhaserStagePair::storeTo (Stages& s) const noexcept
{
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 2; ++c)
            s[(size_t) c][(size_t) k] = z[k][c];
}

} // namespace vorn
