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

#define VORN_LANE_KERNELS "engine/voice/VoiceFilterKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

#if ! VORN_LANES_BUILT
// Without the lanes: the scalar runs at every level, and no voices side by side.
void driveRunScalar (const float* gains, const float* scales, const float* in, int n, float* out) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = driveTanhFloat (gains[i] * in[i]) * scales[i];
}

void driveRunHeldScalar (float gain, float scale, const float* in, int n, float* out) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = driveTanhFloat (gain * in[i]) * scale;
}

void stageCoefficientRowsScalar (const double* arguments, const double* dampings, int n, double* frequencies,
                                 SvfCoefficients* mainStages, SvfCoefficients* butterworthStages) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const double g = warpFrequency (arguments[i]);
        frequencies[i] = g;
        mainStages[i] = SvfCoefficients::of (g, dampings[i]);
        butterworthStages[i] = SvfCoefficients::of (g, butterworthDamping);
    }
}
#endif
} // namespace

#if VORN_LANES_BUILT
 #define VORN_FILTER_KERNELS(ns, lanes, four, eight)                                                                      \
     VoiceFilterKernels { lanes, atBaseline::stepRowsInLanes, four, eight, atBaseline::stepFirstAndParallel, ns::driveRun, \
                          ns::driveRunHeld, ns::stageCoefficientRowLanes }
const KernelsByLevel<VoiceFilterKernels> voiceFilterKernels { {
    VORN_FILTER_KERNELS (atBaseline, 2, nullptr, nullptr),
    VORN_FILTER_KERNELS (atAvx2, 4, atAvx2::stepRowsInLanes, nullptr),
    VORN_FILTER_KERNELS (atAvx2Fma, 4, atAvx2Fma::stepRowsInLanes, nullptr),
    VORN_FILTER_KERNELS (atAvx512, 8, atAvx2Fma::stepRowsInLanes, atAvx512::stepRowsInLanes),
} };
 #undef VORN_FILTER_KERNELS
#else
 #define VORN_FILTER_KERNELS                                                                                   \
     VoiceFilterKernels { 2, nullptr, nullptr, nullptr, nullptr, driveRunScalar, driveRunHeldScalar, stageCoefficientRowsScalar }
const KernelsByLevel<VoiceFilterKernels> voiceFilterKernels { { VORN_FILTER_KERNELS, VORN_FILTER_KERNELS, VORN_FILTER_KERNELS,
                                                                VORN_FILTER_KERNELS } };
 #undef VORN_FILTER_KERNELS
#endif

} // namespace vorn
