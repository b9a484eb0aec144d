#include "engine/modulation/LfoPositionRun.h"

#include "engine/dsp/FloatLanes.h"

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
            if (run.countsCycles)
                run.cycles[i] = (std::uint8_t) cycles;
        }
}
} // namespace

void moveLfoPositionsRun (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount) noexcept
{
    subCount = subCount < 0 ? 0 : (subCount > lfoRunSubSamples ? lfoRunSubSamples : subCount);
#if VORN_FLOAT_LANES_SSE2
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

    // Every voice steps through the whole run (the three LFOs' chains side by side); a voice that
    // ends takes the position it had at its end, and its later cycles are not counted.
    constexpr int pairs = lfoRunVoices / 2;
    constexpr int lanes = 3 * pairs;
    __m128d phase[lanes], first[lanes], step[lanes], end[lanes];
    bool oneShot[3], counts[3];
    for (int k = 0; k < 3; ++k)
    {
        oneShot[k] = runs[k].lfo->playback == (int) LfoPlayback::oneShot;
        counts[k] = runs[k].countsCycles;
        for (int p = 0; p < pairs; ++p)
        {
            const int q = k * pairs + p;
            phase[q] = _mm_loadu_pd (runs[k].phases + 2 * p);
            first[q] = _mm_loadu_pd (runs[k].firstSteps + 2 * p);
            step[q] = _mm_set1_pd (runs[k].step);
            end[q] = _mm_set_pd ((double) ends[2 * p + 1], (double) ends[2 * p]);
        }
    }
    const __m128d one = _mm_set1_pd (1.0);
    for (int i = 0; i < subCount; ++i)
    {
        const __m128d at = _mm_set1_pd ((double) i);
        int cycles[3] {};
#pragma GCC unroll 12
        for (int q = 0; q < lanes; ++q)
        {
            const int k = q / pairs, p = q % pairs;
            const __m128d old = phase[q];
            _mm_storeu_pd (runs[k].before[i] + 2 * p, old);
            const __m128d next = _mm_add_pd (old, i == 0 ? first[q] : step[q]);
            const __m128d reached = _mm_cmpge_pd (next, one);
            // From 1 on: one cycle less, or (one-shot) 1.
            if (oneShot[k])
                phase[q] = _mm_or_pd (_mm_and_pd (reached, one), _mm_andnot_pd (reached, next));
            else
                phase[q] = _mm_sub_pd (next, _mm_and_pd (reached, one));
            if (counts[k])
            {
                const __m128d finished = oneShot[k] ? _mm_and_pd (reached, _mm_cmplt_pd (old, one)) : reached;
                cycles[k] |= _mm_movemask_pd (_mm_and_pd (_mm_cmplt_pd (at, end[q]), finished)) << (2 * p);
            }
        }
        for (int k = 0; k < 3; ++k)
            if (counts[k])
                runs[k].cycles[i] = (std::uint8_t) cycles[k];
    }
    for (int k = 0; k < 3; ++k)
    {
        for (int p = 0; p < pairs; ++p)
            _mm_storeu_pd (runs[k].phases + 2 * p, phase[k * pairs + p]);
        for (int v = 0; v < lfoRunVoices; ++v)
            if (ends[v] < subCount)
                runs[k].phases[v] = runs[k].before[ends[v] > 0 ? ends[v] : 0][v];
    }
#else
    moveOneByOne (runs, ends, subCount);
#endif
}

} // namespace vorn
