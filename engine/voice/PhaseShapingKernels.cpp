/*
 * Builds the table of phase shaping kernels, one entry per instruction level, by compiling the
 * same kernel source once for each level. A level without lanes gets takeNone throughout, whose 0
 * leaves the whole run to the caller's scalar code.
 */
#include "engine/voice/PhaseShapingKernels.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/MathConstants.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/OscillatorShaping.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vorn
{

namespace
{
#define VORN_LANE_KERNELS "engine/voice/PhaseShapingKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// Where the lanes are not built every kernel takes nothing: the scalar code does all.
template <typename... Arguments>
int takeNone (Arguments...) noexcept
{
    return 0;
}

// Filled by position: the order has to follow the members of PhaseShapingKernels.
#define VORN_SHAPING_KERNELS(level) \
    PhaseShapingKernels { level::shapePhases, level::shapeMovingPhases, level::foldValues, level::asymmetrySlopes, level::bendExponents, \
                          level::cycleSines }
// constexpr, so the table is ready before any run-time initialiser could ask for it.
constexpr KernelsByLevel<PhaseShapingKernels> kernels VORN_EACH_LEVEL (
    VORN_SHAPING_KERNELS, (PhaseShapingKernels { takeNone, takeNone, takeNone, takeNone, takeNone, takeNone }));
#undef VORN_SHAPING_KERNELS
} // namespace

const KernelsByLevel<PhaseShapingKernels>& phaseShapingKernels() noexcept
{
    return kernels;
}

} // namespace vorn
