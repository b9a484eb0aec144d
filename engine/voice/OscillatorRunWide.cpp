#include "engine/voice/OscillatorRunWide.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/PhaseWrap.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define VORN_WIDE_RUN 1
#else
 #define VORN_WIDE_RUN 0
#endif

namespace vorn
{

#if VORN_WIDE_RUN
namespace
{
namespace avx2Lanes
{
// Four doubles per instruction: the steps of PhaseLanes (wrapPhase, phasePower, cycleSine), operation
// for operation, so that each lane rounds as the scalar code does. No fused operations.
#define VORN_AVX2 __attribute__ ((target ("avx2")))
using Wide = __m256d;

VORN_AVX2 inline Wide set1 (double x) noexcept { return _mm256_set1_pd (x); }
VORN_AVX2 inline Wide term (Wide v, double a, double b) noexcept { return _mm256_add_pd (set1 (a), _mm256_mul_pd (v, set1 (b))); }
VORN_AVX2 inline Wide absolute (Wide x) noexcept { return _mm256_andnot_pd (set1 (-0.0), x); }
VORN_AVX2 inline Wide roundToInteger (Wide x) noexcept
{
    const Wide shift = set1 (6755399441055744.0);
    return _mm256_sub_pd (_mm256_add_pd (x, shift), shift);
}
VORN_AVX2 inline Wide select (Wide mask, Wide a, Wide b) noexcept { return _mm256_or_pd (_mm256_and_pd (mask, a), _mm256_andnot_pd (mask, b)); }

VORN_AVX2 inline Wide wrap (Wide x, int& inRange) noexcept
{
    inRange = _mm256_movemask_pd (_mm256_cmp_pd (absolute (x), set1 (0x1p51), _CMP_LT_OQ));
    const Wide rounded = roundToInteger (x);
    const Wide whole = _mm256_sub_pd (rounded, _mm256_and_pd (_mm256_cmp_pd (rounded, x, _CMP_GT_OQ), set1 (1.0)));
    return _mm256_add_pd (_mm256_sub_pd (x, whole), _mm256_setzero_pd());
}

VORN_AVX2 inline Wide log2Polynomial (Wide x) noexcept
{
    const __m256i bits = _mm256_castpd_si256 (x);
    const __m256i offset = _mm256_sub_epi64 (bits, _mm256_set1_epi64x (0x3fe6a09e667f3bcdll));
    const __m256i highHalves = _mm256_srai_epi32 (offset, 20);
    const __m256i odd = _mm256_permutevar8x32_epi32 (highHalves, _mm256_setr_epi32 (1, 3, 5, 7, 1, 3, 5, 7));
    const Wide exponent = _mm256_cvtepi32_pd (_mm256_castsi256_si128 (odd));
    const __m256i mantissaBits = _mm256_sub_epi64 (bits, _mm256_and_si256 (offset, _mm256_set1_epi64x ((long long) 0xfff0000000000000ull)));
    const Wide m = _mm256_castsi256_pd (mantissaBits);

    const Wide one = set1 (1.0);
    const Wide s = _mm256_div_pd (_mm256_sub_pd (m, one), _mm256_add_pd (m, one));
    const Wide z = _mm256_mul_pd (s, s);
    constexpr const double* c = log2PolynomialDetail::coefficients;
    const Wide q = _mm256_add_pd (term (z, c[0], c[1]), _mm256_mul_pd (_mm256_mul_pd (z, z), term (z, c[2], c[3])));
    return _mm256_add_pd (exponent, _mm256_mul_pd (s, q));
}

VORN_AVX2 inline Wide exp2Polynomial (Wide x) noexcept
{
    const Wide shift = set1 (6755399441055744.0);
    const Wide shifted = _mm256_add_pd (x, shift);
    const Wide k = _mm256_sub_pd (shifted, shift);
    const Wide f = _mm256_sub_pd (x, k);
    const Wide f2 = _mm256_mul_pd (f, f);
    const Wide f4 = _mm256_mul_pd (f2, f2);
    constexpr const double* c = exp2PolynomialDetail::coefficients;
    const Wide r = _mm256_add_pd (_mm256_add_pd (term (f, c[0], c[1]), _mm256_mul_pd (f2, term (f, c[2], c[3]))),
                                  _mm256_mul_pd (f4, _mm256_add_pd (term (f, c[4], c[5]), _mm256_mul_pd (f2, set1 (c[6])))));
    const Wide e = _mm256_add_pd (set1 (1.0), _mm256_mul_pd (f, r));
    const __m256i scaleBits = _mm256_slli_epi64 (_mm256_add_epi64 (_mm256_castpd_si256 (shifted), _mm256_set1_epi64x (1023)), 52);
    return _mm256_mul_pd (e, _mm256_castsi256_pd (scaleBits));
}

VORN_AVX2 inline Wide power (Wide p, Wide exponent, int& inRange) noexcept
{
    const Wide inside = _mm256_and_pd (_mm256_cmp_pd (p, set1 (0x1p-1000), _CMP_GE_OQ), _mm256_cmp_pd (p, set1 (1.0), _CMP_LE_OQ));
    const Wide y = _mm256_mul_pd (exponent, log2Polynomial (select (inside, p, set1 (1.0))));
    const Wide normal = _mm256_cmp_pd (y, set1 (-1022.0), _CMP_GE_OQ);
    inRange = _mm256_movemask_pd (_mm256_and_pd (inside, normal));
    return exp2Polynomial (_mm256_max_pd (y, set1 (-1022.0)));
}

VORN_AVX2 inline Wide power (Wide p, double exponent, int& inRange) noexcept { return power (p, set1 (exponent), inRange); }

VORN_AVX2 inline Wide cycleSine (Wide x) noexcept
{
    const Wide r = _mm256_sub_pd (x, roundToInteger (x));
    const Wide a = absolute (r);
    const Wide magnitude = select (_mm256_cmp_pd (a, set1 (0.25), _CMP_GT_OQ), _mm256_sub_pd (set1 (0.5), a), a);
    const Wide signBit = set1 (-0.0);
    const Wide q = _mm256_or_pd (_mm256_andnot_pd (signBit, magnitude), _mm256_and_pd (signBit, r));
    const Wide z = _mm256_mul_pd (q, q);
    const Wide z2 = _mm256_mul_pd (z, z);
    constexpr const double* c = cycleSineDetail::coefficients;
    const Wide low = term (z, c[0], c[1]);
    const Wide middle = term (z, c[2], c[3]);
    const Wide high = term (z, c[4], c[5]);
    return _mm256_mul_pd (q, _mm256_add_pd (low, _mm256_mul_pd (z2, _mm256_add_pd (middle, _mm256_mul_pd (z2, high)))));
}

VORN_AVX2 void shapeFour (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept
{
    const Wide knee = set1 (s.knee), rise = set1 (s.rise), fall = set1 (s.fall);
    const Wide sync = set1 (s.syncMultiple), distortion = set1 (s.distortionAmount);
    for (int i = 0; i + 4 <= n; i += 4)
    {
        int inRange = 0;
        Wide p = wrap (_mm256_loadu_pd (phases + i), inRange);
        int allInRange = inRange;
        if (s.bend)
        {
            p = power (p, s.exponent, inRange);
            allInRange &= inRange;
        }
        if (s.asymmetry)
            p = select (_mm256_cmp_pd (p, knee, _CMP_LT_OQ), _mm256_mul_pd (p, rise),
                        _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (p, knee), fall), set1 (0.5)));
        if (s.sync)
        {
            p = wrap (_mm256_mul_pd (sync, p), inRange);
            allInRange &= inRange;
        }
        if (s.distortion)
            p = _mm256_add_pd (p, _mm256_mul_pd (_mm256_mul_pd (cycleSine (p), distortion), set1 (0.45)));

        _mm256_storeu_pd (shaped + i, p);
        for (int lane = 0; lane < 4; ++lane)
            scalarLanes[i + lane] = (std::uint8_t) ((allInRange >> lane) & 1) ^ 1u;
    }
}

// shapeFour with each lane's own settings (a moving run's): a lane skips the steps its sub-sample does
// not take, and a scalarOnly lane goes to the scalar code.
VORN_AVX2 void shapeMovingFour (const double* phases, int n, const MovingRunLanes& l, double* shaped,
                                std::uint8_t* scalarLanes) noexcept
{
    for (int i = 0; i + 4 <= n; i += 4)
    {
        std::int32_t fourSteps = 0;
        std::memcpy (&fourSteps, l.steps + i, sizeof (fourSteps));
        const __m256i steps = _mm256_cvtepu8_epi64 (_mm_cvtsi32_si128 (fourSteps));
        const int any = l.steps[i] | l.steps[i + 1] | l.steps[i + 2] | l.steps[i + 3];
        const auto taking = [&] (int step) VORN_AVX2
        {
            const __m256i bit = _mm256_set1_epi64x (step);
            return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (steps, bit), bit));
        };

        int inRange = 0;
        Wide p = wrap (_mm256_loadu_pd (phases + i), inRange);
        int allInRange = inRange;
        if ((any & MovingRunLanes::bendStep) != 0)
        {
            const Wide on = taking (MovingRunLanes::bendStep);
            p = select (on, power (p, _mm256_loadu_pd (l.exponent + i), inRange), p);
            allInRange &= inRange | (~_mm256_movemask_pd (on) & 15);
        }
        if ((any & MovingRunLanes::asymmetryStep) != 0)
        {
            const Wide knee = _mm256_loadu_pd (l.knee + i);
            const Wide bent = select (_mm256_cmp_pd (p, knee, _CMP_LT_OQ), _mm256_mul_pd (p, _mm256_loadu_pd (l.rise + i)),
                                      _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (p, knee), _mm256_loadu_pd (l.fall + i)), set1 (0.5)));
            p = select (taking (MovingRunLanes::asymmetryStep), bent, p);
        }
        if ((any & MovingRunLanes::syncStep) != 0)
        {
            const Wide on = taking (MovingRunLanes::syncStep);
            p = select (on, wrap (_mm256_mul_pd (_mm256_loadu_pd (l.sync + i), p), inRange), p);
            allInRange &= inRange | (~_mm256_movemask_pd (on) & 15);
        }
        if ((any & MovingRunLanes::distortionStep) != 0)
        {
            const Wide distorted = _mm256_add_pd (p, _mm256_mul_pd (_mm256_mul_pd (cycleSine (p), _mm256_loadu_pd (l.distortion + i)), set1 (0.45)));
            p = select (taking (MovingRunLanes::distortionStep), distorted, p);
        }
        _mm256_storeu_pd (shaped + i, p);
        allInRange &= ~_mm256_movemask_pd (taking (MovingRunLanes::scalarOnly)) & 15;
        for (int lane = 0; lane < 4; ++lane)
            scalarLanes[i + lane] = (std::uint8_t) ((allInRange >> lane) & 1) ^ 1u;
    }
}

// The taps of four phases: i0 in the low ints, the weights t as four floats.
VORN_AVX2 inline void tapsOfFour (const double* shaped, bool rewrap, __m128i& whole, __m128& weight) noexcept
{
    Wide phase = _mm256_loadu_pd (shaped);
    if (rewrap)
    {
        int inRange = 0;
        phase = wrap (phase, inRange);
        if (inRange != 15)
        {
            alignas (32) double each[4];
            _mm256_store_pd (each, phase);
            for (int lane = 0; lane < 4; ++lane)
                if ((inRange & (1 << lane)) == 0)
                    each[lane] = wrapPhase (shaped[lane]);
            phase = _mm256_load_pd (each);
        }
    }
    const Wide size = set1 ((double) Bank::frameSize);
    const Wide p = _mm256_mul_pd (phase, size);
    // A phase that is not a number (or outside the table) reads index 0, as the scalar code does.
    const Wide inside = _mm256_and_pd (_mm256_cmp_pd (p, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd (p, size, _CMP_LE_OQ));
    const __m128i insideInts = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (_mm256_castpd_si256 (inside),
                                                                                    _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6)));
    whole = _mm_and_si128 (_mm256_cvttpd_epi32 (p), insideInts);
    weight = _mm256_cvtpd_ps (_mm256_sub_pd (p, _mm256_cvtepi32_pd (whole)));
}

// Eight sub-samples' table taps: both indices of each interpolated read and its weights.
struct EightTaps
{
    __m256i i0, i1;
    __m256 t, oneMinusT;
};

VORN_AVX2 inline EightTaps eightTaps (const double* shaped, bool rewrap) noexcept
{
    __m128i wholeLow, wholeHigh;
    __m128 weightLow, weightHigh;
    tapsOfFour (shaped, rewrap, wholeLow, weightLow);
    tapsOfFour (shaped + 4, rewrap, wholeHigh, weightHigh);
    const __m256i mask = _mm256_set1_epi32 (wavetableReaderDetail::indexMask);
    const __m256i i0 = _mm256_and_si256 (_mm256_setr_m128i (wholeLow, wholeHigh), mask);
    const __m256i i1 = _mm256_and_si256 (_mm256_add_epi32 (i0, _mm256_set1_epi32 (1)), mask);
    const __m256 t = _mm256_setr_m128 (weightLow, weightHigh);
    return { i0, i1, t, _mm256_sub_ps (_mm256_set1_ps (1.0f), t) };
}

VORN_AVX2 inline __m256 readEight (const float* table, __m256i i0, __m256i i1, __m256 t, __m256 oneMinusT) noexcept
{
    return _mm256_add_ps (_mm256_mul_ps (oneMinusT, _mm256_i32gather_ps (table, i0, 4)),
                          _mm256_mul_ps (t, _mm256_i32gather_ps (table, i1, 4)));
}

VORN_AVX2 void readEightTaps (const WavetableReadPlan& plan, const double* shaped, bool rewrap, bool withFrame, bool withLevel,
                              float* out) noexcept
{
    const EightTaps taps = eightTaps (shaped, rewrap);
    const __m256i i0 = taps.i0, i1 = taps.i1;
    const __m256 t = taps.t, oneMinusT = taps.oneMinusT;

    const __m256 u = _mm256_set1_ps (plan.u), oneMinusU = _mm256_set1_ps (1.0f - plan.u);
    const auto mixFrames = [&] (const Bank::Frame* f0, const Bank::Frame* f1) VORN_AVX2
    {
        const __m256 first = readEight (f0->data(), i0, i1, t, oneMinusT);
        return withFrame ? _mm256_add_ps (_mm256_mul_ps (oneMinusU, first), _mm256_mul_ps (u, readEight (f1->data(), i0, i1, t, oneMinusT)))
                         : first;
    };
    const __m256 low = mixFrames (plan.low0, plan.low1);
    const __m256 v = withLevel ? _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (1.0f - plan.w), low),
                                                _mm256_mul_ps (_mm256_set1_ps (plan.w), mixFrames (plan.high0, plan.high1)))
                               : low;
    _mm256_storeu_ps (out, v);
}

VORN_AVX2 void readMovingEight (const float* levels, const MovingRunLanes& lanes, int first, const double* shaped,
                                bool rewrap, bool fastPath, float* out) noexcept
{
    const EightTaps taps = eightTaps (shaped, rewrap);
    const __m256i i0 = taps.i0, i1 = taps.i1;
    const __m256 t = taps.t, oneMinusT = taps.oneMinusT;
    const __m256 one = _mm256_set1_ps (1.0f);
    const auto tap = [&] (int table) VORN_AVX2
    {
        const __m256i offset = _mm256_loadu_si256 ((const __m256i*) (lanes.tables[table] + first));
        return _mm256_add_ps (_mm256_mul_ps (oneMinusT, _mm256_i32gather_ps (levels, _mm256_add_epi32 (offset, i0), 4)),
                              _mm256_mul_ps (t, _mm256_i32gather_ps (levels, _mm256_add_epi32 (offset, i1), 4)));
    };

    // The lanes that mix frames and levels: all of them, or on the fast path those of non-zero weight
    // (a NaN weight mixes, as the scalar comparison does).
    const __m256 u = _mm256_loadu_ps (lanes.u + first);
    const __m256 w = _mm256_loadu_ps (lanes.w + first);
    const __m256 allLanes = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));
    const __m256 frameLanes = fastPath ? _mm256_cmp_ps (u, _mm256_setzero_ps(), _CMP_NEQ_UQ) : allLanes;
    const __m256 levelLanes = fastPath ? _mm256_cmp_ps (w, _mm256_setzero_ps(), _CMP_NEQ_UQ) : allLanes;
    const bool anyFrame = _mm256_movemask_ps (frameLanes) != 0;
    const auto mixFrames = [&] (int table) VORN_AVX2
    {
        const __m256 a = tap (table);
        if (! anyFrame)
            return a;
        const __m256 mixed = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, u), a), _mm256_mul_ps (u, tap (table + 1)));
        return _mm256_blendv_ps (a, mixed, frameLanes);
    };
    const __m256 low = mixFrames (0);
    __m256 v = low;
    if (_mm256_movemask_ps (levelLanes) != 0)
    {
        const __m256 mixed = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, w), low), _mm256_mul_ps (w, mixFrames (2)));
        v = _mm256_blendv_ps (low, mixed, levelLanes);
    }
    _mm256_storeu_ps (out, v);
}
#undef VORN_AVX2

// Asked once while the program loads, so the audio thread's first run neither asks nor waits.
const bool available = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
} // namespace avx2Lanes
} // namespace

bool wideRunAvailable() noexcept
{
    return avx2Lanes::available;
}

void shapePhasesWide (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept
{
    avx2Lanes::shapeFour (phases, n, s, shaped, scalarLanes);
}

void readEightWide (const WavetableReadPlan& plan, const double* shaped, bool rewrap, bool withFrame, bool withLevel,
                    float* out) noexcept
{
    avx2Lanes::readEightTaps (plan, shaped, rewrap, withFrame, withLevel, out);
}
void shapeMovingPhasesWide (const double* phases, int n, const MovingRunLanes& lanes, double* shaped,
                            std::uint8_t* scalarLanes) noexcept
{
    avx2Lanes::shapeMovingFour (phases, n, lanes, shaped, scalarLanes);
}

void readMovingEightWide (const float* levels, const MovingRunLanes& lanes, int first, const double* shaped, bool rewrap,
                          bool fastPath, float* out) noexcept
{
    avx2Lanes::readMovingEight (levels, lanes, first, shaped, rewrap, fastPath, out);
}
#else
bool wideRunAvailable() noexcept { return false; }
void shapeMovingPhasesWide (const double*, int, const MovingRunLanes&, double*, std::uint8_t*) noexcept {}
void readMovingEightWide (const float*, const MovingRunLanes&, int, const double*, bool, bool, float*) noexcept {}
void shapePhasesWide (const double*, int, const RunPhaseShape&, double*, std::uint8_t*) noexcept {}
void readEightWide (const WavetableReadPlan&, const double*, bool, bool, bool, float*) noexcept {}
#endif

} // namespace vorn
