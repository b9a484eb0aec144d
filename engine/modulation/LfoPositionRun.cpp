#include "engine/modulation/LfoPositionRun.h"

#include "engine/dsp/FloatLanes.h"

namespace vorn
{

bool moveLfoPositionsRun (const LfoSettings& lfo, double step, const double (&firstSteps)[lfoRunVoices],
                          const int (&ends)[lfoRunVoices], int subCount, double (&phases)[lfoRunVoices],
                          LfoPositionRun& run) noexcept
{
    const bool oneShot = lfo.playback == (int) LfoPlayback::oneShot;
    // Positions in [0, 1) (one-shot: [0, 1]) and steps in (0, 1): a step ends in (0, 2), where
    // wrapPhase leaves the position as it is below 1 and takes exactly 1 off from 1 on.
    const auto inside = [oneShot] (double phase) { return phase >= 0.0 && (oneShot ? phase <= 1.0 : phase < 1.0); };
    const auto usable = [] (double s) { return s > 0.0 && s < 1.0; };
    if (! usable (step) || subCount < 0 || subCount > lfoRunSubSamples)
        return false;
    for (int v = 0; v < lfoRunVoices; ++v)
        if (ends[v] > 0 && ! (inside (phases[v]) && usable (firstSteps[v])))
            return false;

#if VORN_FLOAT_LANES_SSE2
    constexpr int pairs = lfoRunVoices / 2;
    __m128d phase[pairs], first[pairs], end[pairs];
    for (int p = 0; p < pairs; ++p)
    {
        phase[p] = _mm_loadu_pd (phases + 2 * p);
        first[p] = _mm_loadu_pd (firstSteps + 2 * p);
        end[p] = _mm_set_pd ((double) ends[2 * p + 1], (double) ends[2 * p]);
    }
    const __m128d one = _mm_set1_pd (1.0);
    const __m128d common = _mm_set1_pd (step);
    for (int i = 0; i < subCount; ++i)
    {
        const __m128d at = _mm_set1_pd ((double) i);
        int cycles = 0;
        for (int p = 0; p < pairs; ++p)
        {
            const __m128d old = phase[p];
            _mm_storeu_pd (run.before[i] + 2 * p, old);
            const __m128d next = _mm_add_pd (old, i == 0 ? first[p] : common);
            const __m128d reached = _mm_cmpge_pd (next, one);
            __m128d moved, finished;
            if (oneShot)
            {
                moved = _mm_min_pd (one, next);
                finished = _mm_and_pd (reached, _mm_cmplt_pd (old, one));
            }
            else
            {
                moved = _mm_sub_pd (next, _mm_and_pd (reached, one));
                finished = reached;
            }
            const __m128d moves = _mm_cmplt_pd (at, end[p]);
            phase[p] = _mm_or_pd (_mm_and_pd (moves, moved), _mm_andnot_pd (moves, old));
            cycles |= _mm_movemask_pd (_mm_and_pd (moves, finished)) << (2 * p);
        }
        run.cycles[i] = (std::uint8_t) cycles;
    }
    for (int p = 0; p < pairs; ++p)
        _mm_storeu_pd (phases + 2 * p, phase[p]);
#else
    for (int i = 0; i < subCount; ++i)
    {
        int cycles = 0;
        for (int v = 0; v < lfoRunVoices; ++v)
        {
            run.before[i][v] = phases[v];
            if (i < ends[v] && moveVoiceLfoPosition (lfo, i == 0 ? firstSteps[v] : step, phases[v]))
                cycles |= 1 << v;
        }
        run.cycles[i] = (std::uint8_t) cycles;
    }
#endif
    return true;
}

} // namespace vorn
