/*
 * Converts runs of phases to sines by calling the kernel that the level table has taken.
 */
#include "engine/dsp/ApproximationRuns.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/MathConstants.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"

#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
#define VORN_LANE_KERNELS "engine/dsp/ApproximationRunKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

using CycleSineRun = void (*) (const double* phases, int n, float* out) noexcept;

// Scalar version handed to the table macro; the attribute prevents a warning in builds where the
// macro leaves it out.
[[maybe_unused]] void cycleSineSteps (const double* phases, int n, float* out) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = (float) cycleSine (phases[i]);
}

const KernelsByLevel<CycleSineRun> cycleSineRuns VORN_EACH_LEVEL_FUNCTION (cycleSineRun, cycleSineSteps);
} // namespace

// The kernel is looked up once per run, not per sample.
void cycleSineRun (const double* phases, int n, float* out) noexcept
{
    cycleSineRuns.taken() (phases, n, out);
}

} // namespace vorn
