#include "engine/modulation/LfoPositionRun.h"

#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/InstructionLevel.h"

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define VORN_WIDE_LFO_RUN 1
#else
 #define VORN_WIDE_LFO_RUN 0
#endif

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

#if VORN_FLOAT_LANES_SSE2
// Every voice steps through the whole run, the three LFOs' chains side by side, two voices per
// instruction; the third LFO's cycles are counted, not those of voices past their end. Positions before each step are
// recorded from recordFrom[k] on.
template <bool anyOneShot>
void moveInLanes (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount, const int (&recordFrom)[3]) noexcept
{
    constexpr int pairs = lfoRunVoices / 2;
    constexpr int lanes = 3 * pairs;
    __m128d phase[lanes], first[lanes], step[lanes], end[lanes];
    bool oneShot[3];
    for (int k = 0; k < 3; ++k)
    {
        oneShot[k] = runs[k].lfo->playback == (int) LfoPlayback::oneShot;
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
            if (i >= recordFrom[k])
                _mm_storeu_pd (runs[k].before[i] + 2 * p, old);
            const __m128d next = _mm_add_pd (old, i == 0 ? first[q] : step[q]);
            const __m128d reached = _mm_cmpge_pd (next, one);
            // From 1 on: one cycle less, or (one-shot) 1.
            if (anyOneShot && oneShot[k])
                phase[q] = _mm_or_pd (_mm_and_pd (reached, one), _mm_andnot_pd (reached, next));
            else
                phase[q] = _mm_sub_pd (next, _mm_and_pd (reached, one));
            if (k == 2)
            {
                const __m128d finished = anyOneShot && oneShot[k] ? _mm_and_pd (reached, _mm_cmplt_pd (old, one)) : reached;
                cycles[k] |= _mm_movemask_pd (_mm_and_pd (_mm_cmplt_pd (at, end[q]), finished)) << (2 * p);
            }
        }
        runs[2].cycles[i] = (std::uint8_t) cycles[2];
    }
    for (int k = 0; k < 3; ++k)
        for (int p = 0; p < pairs; ++p)
            _mm_storeu_pd (runs[k].phases + 2 * p, phase[k * pairs + p]);
}
#endif

#if VORN_WIDE_LFO_RUN
// moveInLanes with four voices per AVX2 instruction: the same results bit for bit.
#define VORN_AVX2 __attribute__ ((target ("avx2")))
template <bool anyOneShot>
VORN_AVX2 void moveInWideLanes (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount,
                                const int (&recordFrom)[3]) noexcept
{
    constexpr int quads = lfoRunVoices / 4;
    constexpr int lanes = 3 * quads;
    __m256d phase[lanes], first[lanes], step[lanes], end[lanes];
    bool oneShot[3];
    for (int k = 0; k < 3; ++k)
    {
        oneShot[k] = runs[k].lfo->playback == (int) LfoPlayback::oneShot;
        for (int p = 0; p < quads; ++p)
        {
            const int q = k * quads + p;
            phase[q] = _mm256_loadu_pd (runs[k].phases + 4 * p);
            first[q] = _mm256_loadu_pd (runs[k].firstSteps + 4 * p);
            step[q] = _mm256_set1_pd (runs[k].step);
            end[q] = _mm256_set_pd ((double) ends[4 * p + 3], (double) ends[4 * p + 2], (double) ends[4 * p + 1], (double) ends[4 * p]);
        }
    }
    const __m256d one = _mm256_set1_pd (1.0);
    for (int i = 0; i < subCount; ++i)
    {
        const __m256d at = _mm256_set1_pd ((double) i);
        int cycles[3] {};
#pragma GCC unroll 6
        for (int q = 0; q < lanes; ++q)
        {
            const int k = q / quads, p = q % quads;
            const __m256d old = phase[q];
            if (i >= recordFrom[k])
                _mm256_storeu_pd (runs[k].before[i] + 4 * p, old);
            const __m256d next = _mm256_add_pd (old, i == 0 ? first[q] : step[q]);
            const __m256d reached = _mm256_cmp_pd (next, one, _CMP_GE_OQ);
            if (anyOneShot && oneShot[k])
                phase[q] = _mm256_blendv_pd (next, one, reached);
            else
                phase[q] = _mm256_blendv_pd (next, _mm256_sub_pd (next, one), reached); // shorter chain than masking the 1
            if (k == 2)
            {
                const __m256d finished = anyOneShot && oneShot[k] ? _mm256_and_pd (reached, _mm256_cmp_pd (old, one, _CMP_LT_OQ)) : reached;
                cycles[k] |= _mm256_movemask_pd (_mm256_and_pd (_mm256_cmp_pd (at, end[q], _CMP_LT_OQ), finished)) << (4 * p);
            }
        }
        runs[2].cycles[i] = (std::uint8_t) cycles[2];
    }
    for (int k = 0; k < 3; ++k)
        for (int p = 0; p < quads; ++p)
            _mm256_storeu_pd (runs[k].phases + 4 * p, phase[k * quads + p]);
}
#undef VORN_AVX2
#endif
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
#if VORN_WIDE_LFO_RUN
    if (takesAtLeast (InstructionLevel::avx2))
    {
        if (anyOneShot)
            moveInWideLanes<true> (runs, ends, subCount, recordFrom);
        else
            moveInWideLanes<false> (runs, ends, subCount, recordFrom);
    }
    else
#endif
    if (anyOneShot)
        moveInLanes<true> (runs, ends, subCount, recordFrom);
    else
        moveInLanes<false> (runs, ends, subCount, recordFrom);
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < lfoRunVoices; ++v)
            if (ends[v] <= 0)
                runs[k].phases[v] = unmoved[k][v];
            else if (ends[v] < subCount)
                runs[k].phases[v] = runs[k].before[ends[v]][v];
#else
    moveOneByOne (runs, ends, subCount);
#endif
}

} // namespace vorn
