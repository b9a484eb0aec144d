/*
 * Computes phases at a held step, steps two or four phase chains together, and packs cycle ends
 * into 64-bit masks. The scalar functions fill one table of function pointers, which is handed on
 * with the per-level tables built from the lane code. Callers get them all through
 * phaseChainKernels() and pick the level taken at each call. Phases live only in the caller's
 * arrays.
 */
#include "engine/dsp/PhaseChainKernels.h"

#include "engine/dsp/PhaseChains.h"
#include "engine/dsp/lanes/Lanes.h"

#include <cstdint>
#include <cstring>

namespace vorn
{
namespace
{
// The scalar forms from value first on (the kernels' last values too).
void heldPhasesFrom (double phase, double step, int first, int n, double* before) noexcept
{
    for (int j = first; j < n; ++j)
        before[j] = heldPhaseAt (phase, step, j);
}

std::uint64_t phaseFallsFrom (const double* before, int first, int n) noexcept
{
    std::uint64_t mask = 0;
    // Stops one short because before[n] does not exist; bit n - 1 stays clear for heldPhaseRun to
    // add from the phase after the run. Phases 0.6, 0.9, 0.2 give mask 2.
    for (int i = first; i < n - 1; ++i)
        mask |= (std::uint64_t) (before[i + 1] < before[i] ? 1 : 0) << i;
    return mask;
}

#define VORN_LANE_KERNELS "engine/dsp/PhaseChainKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

void heldPhasesScalar (double phase, double step, int n, double* before) noexcept { heldPhasesFrom (phase, step, 0, n, before); }

std::uint64_t cycleEndMaskScalar (const std::uint8_t* ends, int n) noexcept
{
    std::uint64_t mask = 0;
    for (int i = 0; i < n; ++i)
        mask |= (std::uint64_t) (ends[i] & 1) << i;
    return mask;
}

std::uint64_t phaseFallsScalar (const double* before, int n) noexcept { return phaseFallsFrom (before, 0, n); }

template <int Pairs>
void stepChainsScalar (double* state, const double* steps, int stepStride, int n, double* const* before, std::uint8_t* ends) noexcept
{
    constexpr int chains = 2 * Pairs;
    for (int i = 0; i < n; ++i)
    {
        int endBits = 0;
        for (int c = 0; c < chains; ++c)
        {
            before[c][i] = state[c];
            const double next = state[c] + steps[i * stepStride + c];
            // Tested before wrapPhase drops the whole part: 0.75 + 0.5 = 1.25 sets bit c, then the
            // state becomes 0.25.
            endBits |= (next >= 1.0 ? 1 : 0) << c;
            state[c] = wrapPhase (next);
        }
        ends[i] = (std::uint8_t) endBits;
    }
}
} // namespace

// Filled by position: the last two entries share a type, so swapping them would still compile but
// step the wrong number of chains.
const PhaseChainKernels scalarPhaseChains { heldPhasesScalar, cycleEndMaskScalar, phaseFallsScalar, stepChainsScalar<1>, stepChainsScalar<2> };

namespace
{
#define VORN_PHASE_CHAIN_KERNELS(level) \
    PhaseChainKernels { level::heldPhases, level::cycleEndMask, level::phaseFalls, level::stepChains<1>, level::stepChains<2> }
const KernelsByLevel<PhaseChainKernels> kernels VORN_EACH_LEVEL (VORN_PHASE_CHAIN_KERNELS, scalarPhaseChains);
#undef VORN_PHASE_CHAIN_KERNELS
} // namespace

const KernelsByLevel<PhaseChainKernels>& phaseChainKernels() noexcept
{
    return kernels;
}

} // namespace vorn
