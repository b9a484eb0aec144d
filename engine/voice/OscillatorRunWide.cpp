#include "engine/voice/OscillatorRunWide.h"

#include "engine/dsp/MathConstants.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseChains.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/voice/PhaseShapingWide512.h"

#include <cstring>
#include <type_traits>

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
// for operation, so that each lane rounds as the scalar code does (fused operations only in the fused
// shaping lanes below).
#define VORN_AVX2 __attribute__ ((target ("avx2")))
using Wide = __m256d;

VORN_AVX2 inline Wide set1 (double x) noexcept { return _mm256_set1_pd (x); }
VORN_AVX2 inline Wide absolute (Wide x) noexcept { return _mm256_andnot_pd (set1 (-0.0), x); }
VORN_AVX2 inline Wide roundToInteger (Wide x) noexcept
{
    const Wide shift = set1 (roundingShift);
    return _mm256_sub_pd (_mm256_add_pd (x, shift), shift);
}
VORN_AVX2 inline Wide select (Wide mask, Wide a, Wide b) noexcept { return _mm256_or_pd (_mm256_and_pd (mask, a), _mm256_andnot_pd (mask, b)); }

// x wrapped into [0, 1], with inRange all ones in the lanes where the vector wrap holds.
VORN_AVX2 inline Wide wrapWithMask (Wide x, Wide& inRange) noexcept
{
    inRange = _mm256_cmp_pd (absolute (x), set1 (0x1p51), _CMP_LT_OQ);
    // x - floor(x) is never -0 (a whole x gives +0), as wrapPhase's.
    return _mm256_sub_pd (x, _mm256_round_pd (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

VORN_AVX2 inline Wide wrap (Wide x, int& inRange) noexcept
{
    Wide mask;
    const Wide p = wrapWithMask (x, mask);
    inRange = _mm256_movemask_pd (mask);
    return p;
}

// The bytes of scalarLanes for four lanes from the mask of lanes in range: 1 where a lane is not.
VORN_AVX2 inline void storeScalarLanes (int allInRange, std::uint8_t* scalarLanes) noexcept
{
    const std::uint32_t spread = ((std::uint32_t) (~allInRange & 15) * 0x00204081u) & 0x01010101u;
    std::memcpy (scalarLanes, &spread, sizeof (spread));
}

// The lanes of v whose fold leaves them as they are: no fold and within [2^-29, 1] in magnitude (NaN
// is not).
VORN_AVX2 inline __m256 foldUnchanged (__m256 v, __m256 amounts) noexcept
{
    const __m256 magnitude = _mm256_andnot_ps (_mm256_set1_ps (-0.0f), v);
    return _mm256_and_ps (_mm256_cmp_ps (amounts, _mm256_setzero_ps(), _CMP_EQ_OQ),
                          _mm256_and_ps (_mm256_cmp_ps (magnitude, _mm256_set1_ps (oscillatorShapingDetail::foldIdentityFloor), _CMP_GE_OQ),
                                         _mm256_cmp_ps (magnitude, _mm256_set1_ps (1.0f), _CMP_LE_OQ)));
}

// The shaping lanes twice over: with each product and sum rounded as the scalar code rounds them
// (AVX2, the same bits), and with fused multiply-adds (AVX2 and FMA: fewer instructions, each result
// a few ulps from the scalar code's).
namespace separate
{
#define VORN_SHAPING_TARGET VORN_AVX2
constexpr bool fusedForm = false;
VORN_AVX2 inline Wide mulAdd (Wide a, Wide b, Wide c) noexcept { return _mm256_add_pd (_mm256_mul_pd (a, b), c); }
VORN_AVX2 inline Wide negMulAdd (Wide a, Wide b, Wide c) noexcept { return _mm256_sub_pd (c, _mm256_mul_pd (a, b)); }
#include "engine/voice/PhaseShapingLanes.inc"
#undef VORN_SHAPING_TARGET
} // namespace separate

namespace fused
{
#define VORN_SHAPING_TARGET __attribute__ ((target ("avx2,fma")))
constexpr bool fusedForm = true;
VORN_SHAPING_TARGET inline Wide mulAdd (Wide a, Wide b, Wide c) noexcept { return _mm256_fmadd_pd (a, b, c); }
VORN_SHAPING_TARGET inline Wide negMulAdd (Wide a, Wide b, Wide c) noexcept { return _mm256_fnmadd_pd (a, b, c); }
#include "engine/voice/PhaseShapingLanes.inc"
#undef VORN_SHAPING_TARGET
} // namespace fused

VORN_AVX2 void bendExponentsFour (const float* bends, int count, double* exponents) noexcept
{
    for (int i = 0; i + 4 <= count; i += 4)
    {
        const Wide twice = _mm256_mul_pd (set1 (2.0), _mm256_cvtps_pd (_mm_loadu_ps (bends + i)));
        _mm256_storeu_pd (exponents + i, _mm256_cvtps_pd (_mm256_cvtpd_ps (separate::exp2Polynomial (twice))));
    }
}

VORN_AVX2 void cycleSinesFour (const double* phases, int count, float* out) noexcept
{
    for (int i = 0; i + 4 <= count; i += 4)
        _mm_storeu_ps (out + i, _mm256_cvtpd_ps (separate::cycleSine (_mm256_loadu_pd (phases + i))));
}

// What a held run adds to its phases (HeldPhaseAdditions), the parts it has fixed for the loops, lane
// by lane in the scalar expression's order: the product first, then the offset.
template <bool X, bool Amounts, bool Offsets>
struct AddedParts
{
    const float* x;
    const float* amounts;
    float amount;
    const float* offsets;

    VORN_AVX2 Wide operator() (Wide p, int j) const noexcept
    {
        if constexpr (X)
        {
            const __m128 a = Amounts ? _mm_loadu_ps (amounts + j) : _mm_set1_ps (amount);
            p = _mm256_add_pd (p, _mm256_cvtps_pd (_mm_mul_ps (_mm_loadu_ps (x + j), a)));
        }
        if constexpr (Offsets)
            p = _mm256_add_pd (p, _mm256_cvtps_pd (_mm_loadu_ps (offsets + j)));
        return p;
    }

    double operator() (double p, int j) const noexcept
    {
        if constexpr (X)
            p = p + (double) (x[j] * (Amounts ? amounts[j] : amount));
        if constexpr (Offsets)
            p = p + (double) offsets[j];
        return p;
    }
};

using NothingAdded = AddedParts<false, false, false>;

// f called with the parts of added that it has.
template <typename F>
void withAddedParts (const HeldPhaseAdditions& added, F&& f) noexcept
{
    const auto call = [&] (auto x, auto amounts, auto offsets)
    {
        f (AddedParts<decltype (x)::value, decltype (amounts)::value, decltype (offsets)::value> { added.x, added.amounts,
                                                                                                  added.amount, added.offsets });
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (added.x == nullptr)
        added.offsets != nullptr ? call (No {}, No {}, Yes {}) : call (No {}, No {}, No {});
    else if (added.amounts != nullptr)
        added.offsets != nullptr ? call (Yes {}, Yes {}, Yes {}) : call (Yes {}, Yes {}, No {});
    else
        added.offsets != nullptr ? call (Yes {}, No {}, Yes {}) : call (Yes {}, No {}, No {});
}

// heldPhases four per instruction: the same operations in each lane, so the same values; then the
// additions.
template <typename Added>
VORN_AVX2 void heldPhasesFour (double phase, double step, int n, Added withAdditions, double* before) noexcept
{
    const Wide start = set1 (phase), increment = set1 (step);
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const Wide x = _mm256_add_pd (start, _mm256_mul_pd (_mm256_loadu_pd (phaseChainsDetail::stepCounts + j), increment));
        _mm256_storeu_pd (before + j, withAdditions (_mm256_sub_pd (x, _mm256_cvtepi32_pd (_mm256_cvttpd_epi32 (x))), j));
    }
    for (; j < n; ++j)
        before[j] = withAdditions (heldPhaseAt (phase, step, j), j);
}

// heldPhasesFour with the cycle ends: bit j set where the whole part of phase + (j + 1) step exceeds
// that of phase + j step (with a start in [0, 1) and a step in [0, 0.5), exactly where the next phase
// is smaller), that is where phase + (j + 1) step, worked out as its lane does, reaches the whole part
// after phase + j step's; all in the lanes' double arithmetic. The ends are those of the phases
// without the additions.
template <typename Added>
VORN_AVX2 std::uint64_t heldPhasesAndEndsFour (double phase, double step, int n, Added withAdditions, double* before) noexcept
{
    const Wide start = set1 (phase), increment = set1 (step), one = set1 (1.0);
    const auto at = [&] (int j) VORN_AVX2
    {
        return _mm256_add_pd (start, _mm256_mul_pd (_mm256_loadu_pd (phaseChainsDetail::stepCounts + j), increment));
    };
    int j = 0;
    if (phase + phaseChainsDetail::stepCounts[n] * step < 1.0)
    {
        // The phase after the run's last step, worked out as its lane would, is below 1: so is every
        // phase before it (each lane's value grows with j), so no whole part is above 0 and no step
        // ends a cycle.
        for (; j + 4 <= n; j += 4)
            _mm256_storeu_pd (before + j, withAdditions (at (j), j));
        for (; j < n; ++j)
            before[j] = withAdditions (phase + (double) j * step, j);
        return 0;
    }
    std::uint64_t ends = 0;
    for (; j + 4 <= n; j += 4)
    {
        const Wide x = at (j);
        const Wide whole = _mm256_round_pd (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        _mm256_storeu_pd (before + j, withAdditions (_mm256_sub_pd (x, whole), j));
        const Wide next = at (j + 1);
        ends |= (std::uint64_t) _mm256_movemask_pd (_mm256_cmp_pd (next, _mm256_add_pd (whole, one), _CMP_GE_OQ)) << j;
    }
    for (; j < n; ++j)
    {
        const double x = phase + (double) j * step;
        const double whole = (double) (std::int32_t) x;
        before[j] = withAdditions (x - whole, j);
        ends |= (std::uint64_t) (phase + (double) (j + 1) * step >= whole + 1.0 ? 1 : 0) << j;
    }
    return ends;
}

#undef VORN_AVX2

} // namespace avx2Lanes
} // namespace

void shapePhasesWide (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes,
                      bool fused) noexcept
{
    if (fused && takesAtLeast (InstructionLevel::avx512))
        shapePhasesEight (phases, n, s, shaped, scalarLanes);
    else if (fused)
        avx2Lanes::fused::shapeFour (phases, n, s, shaped, scalarLanes);
    else
        avx2Lanes::separate::shapeFour (phases, n, s, shaped, scalarLanes);
}

void heldPhasesWide (double phase, double step, int n, double* before) noexcept
{
    avx2Lanes::heldPhasesFour (phase, step, n, avx2Lanes::NothingAdded {}, before);
}

void heldPhasesAddedWide (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept
{
    avx2Lanes::withAddedParts (added, [&] (auto parts) { avx2Lanes::heldPhasesFour (phase, step, n, parts, before); });
}

std::uint64_t heldPhasesAndEndsWide (double phase, double step, int n, double* before) noexcept
{
    return avx2Lanes::heldPhasesAndEndsFour (phase, step, n, avx2Lanes::NothingAdded {}, before);
}

std::uint64_t heldPhasesAndEndsAddedWide (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept
{
    std::uint64_t ends = 0;
    avx2Lanes::withAddedParts (added, [&] (auto parts) { ends = avx2Lanes::heldPhasesAndEndsFour (phase, step, n, parts, before); });
    return ends;
}

void shapeMovingPhasesWide (const double* phases, int n, const MovingRunLanes& lanes, double* shaped,
                            std::uint8_t* scalarLanes, bool fused) noexcept
{
    if (fused && takesAtLeast (InstructionLevel::avx512))
        shapeMovingPhasesEight (phases, n, lanes, shaped, scalarLanes);
    else if (fused)
        avx2Lanes::fused::shapeMovingFour (phases, n, lanes, shaped, scalarLanes);
    else
        avx2Lanes::separate::shapeMovingFour (phases, n, lanes, shaped, scalarLanes);
}

void foldValuesWide (float* values, int count, const float* folds, int foldStride, bool fused) noexcept
{
    if (fused && takesAtLeast (InstructionLevel::avx512))
        foldValuesEight (values, count, folds, foldStride);
    else if (fused)
        avx2Lanes::fused::foldFour (values, count, folds, foldStride);
    else
        avx2Lanes::separate::foldFour (values, count, folds, foldStride);
}

void cycleSinesWide (const double* phases, int count, float* out) noexcept
{
    avx2Lanes::cycleSinesFour (phases, count, out);
}

void bendExponentsWide (const float* bends, int count, double* exponents) noexcept
{
    if (takesAtLeast (InstructionLevel::avx512))
        bendExponentsEight (bends, count, exponents);
    else
        avx2Lanes::bendExponentsFour (bends, count, exponents);
}

#else
void shapeMovingPhasesWide (const double*, int, const MovingRunLanes&, double*, std::uint8_t*, bool) noexcept {}
void bendExponentsWide (const float*, int, double*) noexcept {}
void cycleSinesWide (const double*, int, float*) noexcept {}
void foldValuesWide (float*, int, const float*, int, bool) noexcept {}
void shapePhasesWide (const double*, int, const RunPhaseShape&, double*, std::uint8_t*, bool) noexcept {}
void heldPhasesWide (double, double, int, double*) noexcept {}
void heldPhasesAddedWide (double, double, int, const HeldPhaseAdditions&, double*) noexcept {}
std::uint64_t heldPhasesAndEndsWide (double, double, int, double*) noexcept { return 0; }
std::uint64_t heldPhasesAndEndsAddedWide (double, double, int, const HeldPhaseAdditions&, double*) noexcept { return 0; }
#endif

} // namespace vorn
