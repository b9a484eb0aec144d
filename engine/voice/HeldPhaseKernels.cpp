/*
 * Gives each instruction level a set of kernels that write a held step's phases to before, two of
 * them also returning cycle ends as bits. The scalar phases pass through added, and
 * heldPhaseKernels hands out the constant table.
 */
#include "engine/voice/HeldPhaseKernels.h"

#include "engine/dsp/PhaseChains.h"
#include "engine/dsp/lanes/Lanes.h"

#include <cstdint>
#include <type_traits>

namespace vorn
{
namespace
{
#define VORN_LANE_KERNELS "engine/voice/HeldPhaseKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// The scalar forms, one phase at a time: the kernels where the lanes are not built.
double added (const HeldPhaseAdditions& a, double p, int j) noexcept
{
    // The product rounds in float before it widens; another order could change the last bits.
    if (a.x != nullptr)
        p = p + (double) (a.x[j] * (a.amounts != nullptr ? a.amounts[j] : a.amount));
    if (a.offsets != nullptr)
        p = p + (double) a.offsets[j];
    return p;
}

[[maybe_unused]] void heldPhasesAddedScalar (double phase, double step, int n, const HeldPhaseAdditions& a, double* before) noexcept
{
    for (int j = 0; j < n; ++j)
        before[j] = added (a, heldPhaseAt (phase, step, j), j);
}

[[maybe_unused]] std::uint64_t heldPhasesAndEndsAddedScalar (double phase, double step, int n, const HeldPhaseAdditions& a,
                                                              double* before) noexcept
{
    std::uint64_t ends = 0;
    for (int j = 0; j < n; ++j)
    {
        const double x = phase + (double) j * step;
        // x is never negative, so truncation is its floor. From phase 0.75 at step 0.25, j = 0
        // reaches 1.0 and sets bit 0; j = 1 starts at whole 1 and writes 0.
        const double whole = (double) (std::int32_t) x;
        before[j] = added (a, x - whole, j);
        // Widened before the shift, so that j = 63 still has a bit.
        ends |= (std::uint64_t) (phase + (double) (j + 1) * step >= whole + 1.0 ? 1 : 0) << j;
    }
    return ends;
}

[[maybe_unused]] std::uint64_t heldPhasesAndEndsScalar (double phase, double step, int n, double* before) noexcept
{
    return heldPhasesAndEndsAddedScalar (phase, step, n, {}, before);
}

#define VORN_HELD_KERNELS(ns) HeldPhaseKernels { ns::heldPhasesAdded, ns::heldPhasesAndEnds, ns::heldPhasesAndEndsAdded }
// The parentheses keep the braces' commas inside one macro argument.
constexpr KernelsByLevel<HeldPhaseKernels> kernels VORN_EACH_LEVEL (
    VORN_HELD_KERNELS, (HeldPhaseKernels { heldPhasesAddedScalar, heldPhasesAndEndsScalar, heldPhasesAndEndsAddedScalar }));
#undef VORN_HELD_KERNELS
} // namespace

const KernelsByLevel<HeldPhaseKernels>& heldPhaseKernels() noexcept
{
    return kernels;
}

} // namespace vorn
