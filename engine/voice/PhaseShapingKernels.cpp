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

#if VORN_LANES_BUILT
 #define VORN_SHAPING_KERNELS(level) \
     PhaseShapingKernels { level::shapePhases, level::shapeMovingPhases, level::foldValues, level::asymmetrySlopes, level::bendExponents, \
                         level::cycleSines }
constexpr KernelsByLevel<PhaseShapingKernels> kernels { { VORN_SHAPING_KERNELS (atBaseline), VORN_SHAPING_KERNELS (atAvx2),
                                                          VORN_SHAPING_KERNELS (atAvx2Fma), VORN_SHAPING_KERNELS (atAvx512) } };
 #undef VORN_SHAPING_KERNELS
#else
// Without the lanes every kernel takes nothing: the scalar code does all.
int shapeNone (const double*, int, const RunPhaseShape&, double*, std::uint8_t*) noexcept { return 0; }
int shapeMovingNone (const double*, int, const MovingRunLanes&, double*, std::uint8_t*) noexcept { return 0; }
int foldNone (float*, int, const float*, int) noexcept { return 0; }
int asymmetrySlopesNone (const float*, int, double*, double*, double*) noexcept { return 0; }
int bendExponentsNone (const float*, int, double*) noexcept { return 0; }
int cycleSinesNone (const double*, int, float*) noexcept { return 0; }
constexpr PhaseShapingKernels none { shapeNone, shapeMovingNone, foldNone, asymmetrySlopesNone, bendExponentsNone, cycleSinesNone };
constexpr KernelsByLevel<PhaseShapingKernels> kernels { { none, none, none, none } };
#endif
} // namespace

const KernelsByLevel<PhaseShapingKernels>& phaseShapingKernels() noexcept
{
    return kernels;
}

} // namespace vorn
