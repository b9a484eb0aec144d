/*
 * Adds modulation and offsets to a run of phases and tests inputs for zeros, through one table of
 * function pointers per instruction level. The scalar loops take a first index so that a lane
 * kernel can finish its remainder with them; run from 0 they form scalarPhaseModulation.
 * phaseModulationKernels hands out the tables.
 */
#include "engine/voice/PhaseModulationKernels.h"

#include "engine/dsp/lanes/Lanes.h"

#include <cstdint>
#include <cstring>

namespace vorn
{
namespace
{
// The scalar forms from value first on (the kernels' last values too).
bool allZeroFrom (const float* x, int first, int n) noexcept
{
    std::uint32_t bits = 0;
    for (int i = first; i < n; ++i)
    {
        std::uint32_t b;
        std::memcpy (&b, x + i, sizeof (b));
        // The shift drops the sign bit, so -0.0f (0x80000000) counts as zero while a NaN or a
        // subnormal does not; an empty range gives true.
        bits |= b << 1;
    }
    return bits == 0;
}

void addPhaseOffsetsFrom (double* phases, const float* offsets, int first, int n) noexcept
{
    for (int i = first; i < n; ++i)
        phases[i] += (double) offsets[i];
}

void addPhaseModulationFrom (double* phases, const float* x, const float* amounts, float amount, const float* offsets, int first,
                             int n) noexcept
{
    // The product is rounded to float before it is widened, and the sums run left to right;
    // another order would change the bits.
    for (int i = first; i < n; ++i)
        phases[i] = phases[i] + (double) (x[i] * (amounts != nullptr ? amounts[i] : amount)) + (double) offsets[i];
}

#define VORN_LANE_KERNELS "engine/voice/PhaseModulationKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

bool allZeroScalar (const float* x, int n) noexcept { return allZeroFrom (x, 0, n); }
void addPhaseOffsetsScalar (double* phases, const float* offsets, int n) noexcept { addPhaseOffsetsFrom (phases, offsets, 0, n); }
void addPhaseModulationScalar (double* phases, const float* x, const float* amounts, float amount, const float* offsets, int n) noexcept
{
    addPhaseModulationFrom (phases, x, amounts, amount, offsets, 0, n);
}
} // namespace

// Defined ahead of kernels, whose initialiser can copy it.
const PhaseModulationKernels scalarPhaseModulation { allZeroScalar, addPhaseOffsetsScalar, addPhaseModulationScalar };

namespace
{
#define VORN_PHASE_MODULATION_KERNELS(level) PhaseModulationKernels { level::allZero, level::addPhaseOffsets, level::addPhaseModulation }
const KernelsByLevel<PhaseModulationKernels> kernels VORN_EACH_LEVEL (VORN_PHASE_MODULATION_KERNELS, scalarPhaseModulation);
#undef VORN_PHASE_MODULATION_KERNELS
} // namespace

const KernelsByLevel<PhaseModulationKernels>& phaseModulationKernels() noexcept
{
    return kernels;
}

} // namespace vorn
