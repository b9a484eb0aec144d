#include "engine/modulation/LfoPositionRun.h"

#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"

#include <cstdint>

namespace vorn
{

namespace
{
void moveOneByOne (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount) noexcept
{
    for (auto& run : runs)
        for (int i = 0; i < subCount; ++i)
        {
            int cycles = 0;
            for (int v = 0; v < lfoRunVoices; ++v)
            {
                run.before[i][v] = run.phases[v];
                if (i < ends[v] && moveVoiceLfoPosition (*run.lfo, i == 0 ? run.firstSteps[v] : run.step, run.phases[v]))
                    cycles |= 1 << v;
            }
            if (&run == &runs[2])
                run.cycles[i] = (std::uint8_t) cycles;
        }
}

#define VORN_LANE_KERNELS "engine/modulation/LfoPositionKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// A level's moves in lanes, without and with one-shot LFOs.
struct LfoLaneKernels
{
    using Move = void (*) (LfoPositionRun (&)[3], const int (&)[lfoRunVoices], int, const int (&)[3]) noexcept;
    Move move, moveOneShot;
};

// Without the lanes, one step after another (every position recorded, the same results).
[[maybe_unused]] void moveInSteps (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount, const int (&)[3]) noexcept
{
    moveOneByOne (runs, ends, subCount);
}

#define VORN_LFO_KERNELS(ns) LfoLaneKernels { ns::moveInLanes, ns::moveInLanesOneShot }
const KernelsByLevel<LfoLaneKernels> lfoLaneKernels VORN_EACH_LEVEL (VORN_LFO_KERNELS, (LfoLaneKernels { moveInSteps, moveInSteps }));
#undef VORN_LFO_KERNELS
} // namespace

void moveLfoPositionsRun (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount) noexcept
{
    subCount = subCount < 0 ? 0 : (subCount > lfoRunSubSamples ? lfoRunSubSamples : subCount);
    // Positions in [0, 1) (one-shot: [0, 1]) and steps in (0, 1): a step ends in (0, 2), where
    // wrapPhase leaves the position as it is below 1 and takes exactly 1 off from 1 on, and a
    // one-shot position stops at 1.
    const auto usable = [] (double s) { return s > 0.0 && s < 1.0; };
    for (const auto& run : runs)
    {
        const bool oneShot = run.lfo->playback == (int) LfoPlayback::oneShot;
        bool inside = usable (run.step);
        for (int v = 0; v < lfoRunVoices; ++v)
            inside = inside && (ends[v] <= 0 || (run.phases[v] >= 0.0 && (oneShot ? run.phases[v] <= 1.0 : run.phases[v] < 1.0)
                                                 && usable (run.firstSteps[v])));
        if (! inside)
        {
            moveOneByOne (runs, ends, subCount);
            return;
        }
    }

    // A voice that ends within the run takes the position it had at its end (recorded there), one
    // that does not move keeps its own.
    int recordFrom[3];
    double unmoved[3][lfoRunVoices];
    for (int k = 0; k < 3; ++k)
    {
        recordFrom[k] = runs[k].recordsFrom;
        for (int v = 0; v < lfoRunVoices; ++v)
        {
            unmoved[k][v] = runs[k].phases[v];
            if (ends[v] > 0 && ends[v] < subCount)
                recordFrom[k] = ends[v] < recordFrom[k] ? ends[v] : recordFrom[k];
        }
    }
    // The usual case, no one-shot LFO, without the one-shot steps.
    bool anyOneShot = false;
    for (const auto& run : runs)
        anyOneShot = anyOneShot || run.lfo->playback == (int) LfoPlayback::oneShot;
    const auto& kernels = lfoLaneKernels.taken();
    (anyOneShot ? kernels.moveOneShot : kernels.move) (runs, ends, subCount, recordFrom);
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < lfoRunVoices; ++v)
            if (ends[v] <= 0)
                runs[k].phases[v] = unmoved[k][v];
            else if (ends[v] < subCount)
                runs[k].phases[v] = runs[k].before[ends[v]][v];
}

} // namespace vorn
