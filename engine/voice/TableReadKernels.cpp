#include "engine/voice/TableReadKernels.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/TapSpan.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace vorn
{
namespace
{
// Room for a run's taps: MovingRunLanes::size fills whole registers at every width.
constexpr int tapRoom = MovingRunLanes::size;

// GCC's AVX-512 headers start some results from an undefined register on purpose (the lanes the
// instruction writes anyway), which -Wuninitialized takes for a fault once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#define VORN_LANE_KERNELS "engine/voice/TableReadKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS
#pragma GCC diagnostic pop

// The scalar forms: readPlannedWavetable's arithmetic one phase at a time (the kernels where the lanes
// are not built).
[[maybe_unused]] void readThroughPlanScalar (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped,
                                             int count, bool, float* out) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto tap = wavetableReaderDetail::tapAt (shaped[i]);
        out[i] = (1.0f - tap.t) * mixPlannedTables (plan, tap.i0, withFrame, withLevel)
               + tap.t * mixPlannedTables (plan, tap.i1, withFrame, withLevel);
    }
}

[[maybe_unused]] void readMovingScalar (const float* levels, const MovingRunLanes& lanes, int first, int count, const double* shaped,
                                        bool, bool fastPath, float* out) noexcept
{
    for (int i = first; i < first + count; ++i)
    {
        const auto tap = wavetableReaderDetail::tapAt (shaped[i]);
        const float u = lanes.u[i], w = lanes.w[i];
        const bool withFrame = ! (fastPath && u == 0.0f), withLevel = ! (fastPath && w == 0.0f);
        const auto at = [&] (int k, int index) noexcept { return levels[lanes.levelOffsets[k / 2] + lanes.tables[k][i] + index]; };
        const auto mixAt = [&] (int index) noexcept
        {
            const auto frames = [&] (int k) noexcept
            { return withFrame ? (1.0f - u) * at (k, index) + u * at (k + 1, index) : at (k, index); };
            const float low = frames (0);
            return withLevel ? (1.0f - w) * low + w * frames (2) : low;
        };
        out[i] = (1.0f - tap.t) * mixAt (tap.i0) + tap.t * mixAt (tap.i1);
    }
}

[[maybe_unused]] bool readMovingFrameWeightsScalar (const WavetableReadPlan&, const float*, int, const double*, bool, bool, float*) noexcept
{
    return false;
}

#define VORN_READ_KERNELS(ns) TableReadKernels { ns::readThroughPlan, ns::readMoving, ns::readMovingFrameWeights }
constexpr KernelsByLevel<TableReadKernels> kernels VORN_EACH_LEVEL (
    VORN_READ_KERNELS, (TableReadKernels { readThroughPlanScalar, readMovingScalar, readMovingFrameWeightsScalar }));
#undef VORN_READ_KERNELS
} // namespace

const KernelsByLevel<TableReadKernels>& tableReadKernels() noexcept
{
    return kernels;
}

} // namespace vorn
