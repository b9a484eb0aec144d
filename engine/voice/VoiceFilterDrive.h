#pragma once

#include "engine/dsp/Exp2Polynomial.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define VORN_FILTER_DRIVE_SSE2 1
#else
 #define VORN_FILTER_DRIVE_SSE2 0
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #include <immintrin.h>
 #define VORN_FILTER_DRIVE_AVX2 1
#else
 #define VORN_FILTER_DRIVE_AVX2 0
#endif

namespace vorn
{

/** tanh x worked wholly in single precision, for the filter drive over runs of sub-samples: below
    |x| = 1/4 its odd Taylor polynomial to x^13, up to 22 as 1 - 2 / (2^(2|x| / ln 2) + 1) with 2^y
    as 2^round(y) x (1 + f R(f)) (R the exp2 polynomial's coefficients in float), beyond that +-1.
    Relative error below 1e-6. Zeros keep their sign, denormals pass unchanged, infinities give +-1
    and NaN stays NaN. driveTanhLanes gives the same bits four at a time. */
namespace filterDriveDetail
{
inline constexpr float small = 0.25f;
inline constexpr float large = 22.0f;
inline constexpr float twoOverLn2 = 2.8853900817779268f;
inline constexpr float taylor[] { -1.0f / 3.0f, 2.0f / 15.0f, -17.0f / 315.0f, 62.0f / 2835.0f, -1382.0f / 155925.0f,
                                  21844.0f / 6081075.0f };
inline constexpr float exp2Terms[] { (float) exp2PolynomialDetail::coefficients[0], (float) exp2PolynomialDetail::coefficients[1],
                                     (float) exp2PolynomialDetail::coefficients[2], (float) exp2PolynomialDetail::coefficients[3],
                                     (float) exp2PolynomialDetail::coefficients[4], (float) exp2PolynomialDetail::coefficients[5],
                                     (float) exp2PolynomialDetail::coefficients[6] };

// 2^y for 0 <= y <= 64: y = k + f, k the nearest integer (ties to even), f in [-1/2, 1/2].
inline float exp2Float (float y) noexcept
{
    const auto k = (std::int32_t) std::nearbyint (y);
    const float f = y - (float) k;
    const float f2 = f * f;
    const float f4 = f2 * f2;
    constexpr const float* c = exp2Terms;
    const float r = (c[0] + f * c[1]) + f2 * (c[2] + f * c[3]) + f4 * ((c[4] + f * c[5]) + f2 * c[6]);
    const std::uint32_t scaleBits = (std::uint32_t) (k + 127) << 23;
    float scale = 0.0f;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return (1.0f + f * r) * scale;
}

inline float taylorTanh (float x) noexcept
{
    const float z = x * x;
    constexpr const float* c = taylor;
    return x * (1.0f + z * (c[0] + z * (c[1] + z * (c[2] + z * (c[3] + z * (c[4] + z * c[5]))))));
}
} // namespace filterDriveDetail

inline float driveTanhFloat (float x) noexcept
{
    using namespace filterDriveDetail;
    if (std::isnan (x))
        return x;
    const float a = std::abs (x);
    if (a < small)
        return taylorTanh (x);
    const float e = exp2Float ((a < large ? a : large) * twoOverLn2);
    return std::copysign (1.0f - 2.0f / (e + 1.0f), x);
}

#if VORN_FILTER_DRIVE_SSE2
namespace filterDriveSse2
{
using Lanes = __m128;
#define VORN_DRIVE_TARGET
inline Lanes constant (float v) noexcept { return _mm_set1_ps (v); }
inline Lanes add (Lanes a, Lanes b) noexcept { return _mm_add_ps (a, b); }
inline Lanes sub (Lanes a, Lanes b) noexcept { return _mm_sub_ps (a, b); }
inline Lanes mul (Lanes a, Lanes b) noexcept { return _mm_mul_ps (a, b); }
inline Lanes div (Lanes a, Lanes b) noexcept { return _mm_div_ps (a, b); }
inline Lanes minimum (Lanes a, Lanes b) noexcept { return _mm_min_ps (a, b); }
inline Lanes bitAnd (Lanes a, Lanes b) noexcept { return _mm_and_ps (a, b); }
inline Lanes bitAndNot (Lanes a, Lanes b) noexcept { return _mm_andnot_ps (a, b); }
inline Lanes bitOr (Lanes a, Lanes b) noexcept { return _mm_or_ps (a, b); }
inline __m128i toNearestInt (Lanes a) noexcept { return _mm_cvtps_epi32 (a); }
inline Lanes fromInt (__m128i k) noexcept { return _mm_cvtepi32_ps (k); }
inline Lanes powerOfTwo (__m128i k) noexcept { return _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (k, _mm_set1_epi32 (127)), 23)); }
inline Lanes less (Lanes a, Lanes b) noexcept { return _mm_cmplt_ps (a, b); }
inline Lanes unordered (Lanes a) noexcept { return _mm_cmpunord_ps (a, a); }
inline Lanes choose (Lanes mask, Lanes set, Lanes clear) noexcept { return _mm_or_ps (_mm_and_ps (mask, set), _mm_andnot_ps (mask, clear)); }
#include "engine/voice/DriveTanhLanes.inc"
#undef VORN_DRIVE_TARGET
} // namespace filterDriveSse2

/** driveTanhFloat in each of four lanes, bit for bit (SSE2: one IEEE operation per lane, never fused). */
inline __m128 driveTanhLanes (__m128 x) noexcept { return filterDriveSse2::driveTanhOfLanes (x); }
#endif

#if VORN_FILTER_DRIVE_AVX2
namespace filterDriveAvx2
{
using Lanes = __m256;
#define VORN_DRIVE_TARGET __attribute__ ((target ("avx2"), always_inline))
VORN_DRIVE_TARGET inline Lanes constant (float v) noexcept { return _mm256_set1_ps (v); }
VORN_DRIVE_TARGET inline Lanes add (Lanes a, Lanes b) noexcept { return _mm256_add_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes sub (Lanes a, Lanes b) noexcept { return _mm256_sub_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes mul (Lanes a, Lanes b) noexcept { return _mm256_mul_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes div (Lanes a, Lanes b) noexcept { return _mm256_div_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes minimum (Lanes a, Lanes b) noexcept { return _mm256_min_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes bitAnd (Lanes a, Lanes b) noexcept { return _mm256_and_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes bitAndNot (Lanes a, Lanes b) noexcept { return _mm256_andnot_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes bitOr (Lanes a, Lanes b) noexcept { return _mm256_or_ps (a, b); }
VORN_DRIVE_TARGET inline __m256i toNearestInt (Lanes a) noexcept { return _mm256_cvtps_epi32 (a); }
VORN_DRIVE_TARGET inline Lanes fromInt (__m256i k) noexcept { return _mm256_cvtepi32_ps (k); }
VORN_DRIVE_TARGET inline Lanes powerOfTwo (__m256i k) noexcept
{
    return _mm256_castsi256_ps (_mm256_slli_epi32 (_mm256_add_epi32 (k, _mm256_set1_epi32 (127)), 23));
}
VORN_DRIVE_TARGET inline Lanes less (Lanes a, Lanes b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
VORN_DRIVE_TARGET inline Lanes unordered (Lanes a) noexcept { return _mm256_cmp_ps (a, a, _CMP_UNORD_Q); }
// A blend: each lane from set where its mask is set.
VORN_DRIVE_TARGET inline Lanes choose (Lanes mask, Lanes set, Lanes clear) noexcept { return _mm256_blendv_ps (clear, set, mask); }
#include "engine/voice/DriveTanhLanes.inc"
#undef VORN_DRIVE_TARGET
} // namespace filterDriveAvx2

namespace filterDriveAvx512
{
using Lanes = __m512;
#define VORN_DRIVE_TARGET __attribute__ ((target ("avx512f,avx512dq,avx2,fma"), always_inline))
VORN_DRIVE_TARGET inline Lanes constant (float v) noexcept { return _mm512_set1_ps (v); }
VORN_DRIVE_TARGET inline Lanes add (Lanes a, Lanes b) noexcept { return _mm512_add_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes sub (Lanes a, Lanes b) noexcept { return _mm512_sub_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes mul (Lanes a, Lanes b) noexcept { return _mm512_mul_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes div (Lanes a, Lanes b) noexcept { return _mm512_div_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes minimum (Lanes a, Lanes b) noexcept { return _mm512_min_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes bitAnd (Lanes a, Lanes b) noexcept { return _mm512_and_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes bitAndNot (Lanes a, Lanes b) noexcept { return _mm512_andnot_ps (a, b); }
VORN_DRIVE_TARGET inline Lanes bitOr (Lanes a, Lanes b) noexcept { return _mm512_or_ps (a, b); }
VORN_DRIVE_TARGET inline __m512i toNearestInt (Lanes a) noexcept { return _mm512_cvtps_epi32 (a); }
VORN_DRIVE_TARGET inline Lanes fromInt (__m512i k) noexcept { return _mm512_cvtepi32_ps (k); }
VORN_DRIVE_TARGET inline Lanes powerOfTwo (__m512i k) noexcept
{
    return _mm512_castsi512_ps (_mm512_slli_epi32 (_mm512_add_epi32 (k, _mm512_set1_epi32 (127)), 23));
}
VORN_DRIVE_TARGET inline __mmask16 less (Lanes a, Lanes b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_LT_OQ); }
VORN_DRIVE_TARGET inline __mmask16 unordered (Lanes a) noexcept { return _mm512_cmp_ps_mask (a, a, _CMP_UNORD_Q); }
// A masked blend: each lane from set where its mask bit is set.
VORN_DRIVE_TARGET inline Lanes choose (__mmask16 mask, Lanes set, Lanes clear) noexcept { return _mm512_mask_blend_ps (mask, clear, set); }
#include "engine/voice/DriveTanhLanes.inc"
#undef VORN_DRIVE_TARGET
} // namespace filterDriveAvx512

/** driveTanhLanes in each of eight lanes: the same operations, eight at a time, bit for bit. Only where
    the processor has AVX2. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 driveTanhEight (__m256 x) noexcept
{
    return filterDriveAvx2::driveTanhOfLanes (x);
}

/** driveTanhLanes in each of sixteen lanes: the same operations, sixteen at a time, bit for bit. Only
    at the avx512 instruction level. */
__attribute__ ((target ("avx512f,avx512dq,avx2,fma"), always_inline)) inline __m512 driveTanhSixteen (__m512 x) noexcept
{
    return filterDriveAvx512::driveTanhOfLanes (x);
}
#endif

/** out[i] = driveTanhFloat (gains[i] x in[i]) x scales[i] for n sub-samples, four per instruction
    where SSE2 is there. out may be in. */
inline void driveTanhRun (const float* gains, const float* scales, const float* in, int n, float* out) noexcept
{
    int i = 0;
#if VORN_FILTER_DRIVE_SSE2
    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_mul_ps (_mm_loadu_ps (gains + i), _mm_loadu_ps (in + i));
        _mm_storeu_ps (out + i, _mm_mul_ps (driveTanhLanes (x), _mm_loadu_ps (scales + i)));
    }
#endif
    for (; i < n; ++i)
        out[i] = driveTanhFloat (gains[i] * in[i]) * scales[i];
}

/** The same with one gain and scale for every sub-sample. */
inline void driveTanhRun (float gain, float scale, const float* in, int n, float* out) noexcept
{
    int i = 0;
#if VORN_FILTER_DRIVE_SSE2
    const __m128 gains = _mm_set1_ps (gain), scales = _mm_set1_ps (scale);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (out + i, _mm_mul_ps (driveTanhLanes (_mm_mul_ps (gains, _mm_loadu_ps (in + i))), scales));
#endif
    for (; i < n; ++i)
        out[i] = driveTanhFloat (gain * in[i]) * scale;
}

#if VORN_FILTER_DRIVE_AVX2
/** driveTanhRun with one gain and scale, eight sub-samples per instruction: the same bits. Only where the
    processor has AVX2. */
__attribute__ ((target ("avx2"))) inline void driveTanhRunEight (float gain, float scale, const float* in, int n,
                                                                 float* out) noexcept
{
    int i = 0;
    const __m256 gains = _mm256_set1_ps (gain), scales = _mm256_set1_ps (scale);
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (out + i, _mm256_mul_ps (driveTanhEight (_mm256_mul_ps (gains, _mm256_loadu_ps (in + i))), scales));
    driveTanhRun (gain, scale, in + i, n - i, out + i);
}
#endif

} // namespace vorn
