/*
 * Builds the table through which the filter section reaches its drive, stage-constant and
 * side-by-side stepping kernels. One kernel source is compiled once per instruction level, each
 * into its own namespace, and the table ties each level to its functions. The scalar loops define
 * the results the drive and stage-constant lanes must match bit for bit.
 */
#include "engine/voice/VoiceFilterKernels.h"

#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/FilterLaneMoves.h"
#include "engine/voice/FilterRowsEnd.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterDrive.h"
#include "engine/voice/VoiceFilterSection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vorn
{

namespace
{
using namespace filterRows;

// The scalar runs: the kernels where the lanes are not built, and the last rows of every level's.
[[maybe_unused]] void driveRunScalar (const float* gains, const float* scales, const float* in, int n, float* out) noexcept
{
    // Rows without drive come from driveRows with gain and scale 0, and it overwrites their
    // results with the input. A driven row with gain 4, scale 0.5 and input 0.5 gives tanh(2) x
    // 0.5, about 0.482.
    for (int i = 0; i < n; ++i)
        out[i] = driveTanhFloat (gains[i] * in[i]) * scales[i];
}

[[maybe_unused]] void driveRunHeldScalar (float gain, float scale, const float* in, int n, float* out) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = driveTanhFloat (gain * in[i]) * scale;
}

void stageCoefficientRowsScalar (const double* arguments, const double* dampings, int n, double* frequencies,
                                 SvfCoefficients* mainStages, SvfCoefficients* butterworthStages) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // One tangent serves both stages, which differ only in damping; 1000 Hz at a rate of 48000
        // gives an argument of 0.06545 and g of about 0.06554.
        const double g = warpFrequency (arguments[i]);
        frequencies[i] = g;
        mainStages[i] = SvfCoefficients::of (g, dampings[i]);
        butterworthStages[i] = SvfCoefficients::of (g, butterworthDamping);
    }
}

// The scalar runs must stay above this include, since the kernels finish their leftover rows with
// them.
#define VORN_LANE_KERNELS "engine/voice/VoiceFilterKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS
} // namespace

// The initialisers follow the member order of VoiceFilterKernels; the three step pointers share
// one type, so swapping them would still compile.
#define VORN_FILTER_KERNELS(ns, lanes, four, eight)                                                                      \
    VoiceFilterKernels { lanes, atBaseline::stepRowsInLanes, four, eight, atBaseline::stepFirstAndParallel, ns::driveRun, \
                         ns::driveRunHeld, ns::stageCoefficientRowLanes }
// Each level's kernels; without the lanes, the scalar runs at every level and no voices side by side.
const KernelsByLevel<VoiceFilterKernels> voiceFilterKernels VORN_KERNEL_TABLE (
    VORN_FILTER_KERNELS (atBaseline, 2, nullptr, nullptr), VORN_FILTER_KERNELS (atAvx2, 4, atAvx2::stepRowsInLanes, nullptr),
    VORN_FILTER_KERNELS (atAvx2Fma, 4, atAvx2Fma::stepRowsInLanes, nullptr),
    VORN_FILTER_KERNELS (atAvx512, 8, atAvx2Fma::stepRowsInLanes, atAvx512::stepRowsInLanes),
    (VoiceFilterKernels { 2, nullptr, nullptr, nullptr, nullptr, driveRunScalar, driveRunHeldScalar, stageCoefficientRowsScalar }));
#undef VORN_FILTER_KERNELS

} // namespace vorn
