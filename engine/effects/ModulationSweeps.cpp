/*
 * Fills the LFO and phaser coefficient arrays for a run of positions by calling one kernel taken
 * from a table by instruction level. The lane kernels and the scalar loop share one signature and
 * must agree bit for bit, so a change to the arithmetic belongs in both.
 */
#include "engine/effects/ModulationSweeps.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/MathConstants.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/effects/PhaserCoefficient.h"

#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
#define VORN_LANE_KERNELS "engine/effects/ModulationSweepKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

using SweepRun = void (*) (const double* positions, int count, float depth, double sampleRate, float* lfo, float* g) noexcept;

[[maybe_unused]] void sweepsOneByOne (const double* positions, int count, float depth, double sampleRate, float* lfo, float* g) noexcept
{
    const double limit = 0.4 * sampleRate;
    for (int i = 0; i < count; ++i)
    {
        lfo[i] = (float) cycleSine (positions[i]);
        // With depth times LFO in -1 to 1 the exponent runs from 0 to 6: 300 Hz at the bottom,
        // 2400 Hz at rest, 19200 Hz at the top.
        const double swept = 300.0 * exp2Polynomial (3.0 * ((double) depth * lfo[i] + 1.0));
        // At 44.1 kHz the limit is 17640 Hz, which keeps the ratio within the coefficient's range.
        const double centre = swept < limit ? swept : limit;
        g[i] = (float) phaserAllpassCoefficient (centre / sampleRate);
    }
}

const KernelsByLevel<SweepRun> sweepRuns VORN_EACH_LEVEL_FUNCTION (modulationSweeps, sweepsOneByOne);
} // namespace

void modulationSweeps (const double* positions, int count, float depth, double sampleRate, float* lfo, float* g) noexcept
{
    sweepRuns.taken() (positions, count, depth, sampleRate, lfo, g);
}

} // namespace vorn
