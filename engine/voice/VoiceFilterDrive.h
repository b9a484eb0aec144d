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
/** driveTanhFloat in each of four lanes, bit for bit (SSE2: one IEEE operation per lane, never fused;
    the rounding to the nearest integer is the processor's default, as std::nearbyint's). */
inline __m128 driveTanhLanes (__m128 x) noexcept
{
    using namespace filterDriveDetail;
    const auto constant = [] (float v) { return _mm_set1_ps (v); };
    const __m128 signBit = constant (-0.0f);
    const __m128 a = _mm_andnot_ps (signBit, x);

    const __m128 z = _mm_mul_ps (x, x);
    constexpr const float* c = taylor;
    __m128 p = _mm_add_ps (constant (c[4]), _mm_mul_ps (z, constant (c[5])));
    p = _mm_add_ps (constant (c[3]), _mm_mul_ps (z, p));
    p = _mm_add_ps (constant (c[2]), _mm_mul_ps (z, p));
    p = _mm_add_ps (constant (c[1]), _mm_mul_ps (z, p));
    p = _mm_add_ps (constant (c[0]), _mm_mul_ps (z, p));
    const __m128 polynomial = _mm_mul_ps (x, _mm_add_ps (constant (1.0f), _mm_mul_ps (z, p)));

    // min (a, 22) as the scalar select (min gives its second operand where either is NaN): a NaN lane
    // takes 22 here and is replaced below.
    const __m128 y = _mm_mul_ps (_mm_min_ps (a, constant (large)), constant (twoOverLn2));
    const __m128i k = _mm_cvtps_epi32 (y);
    const __m128 f = _mm_sub_ps (y, _mm_cvtepi32_ps (k));
    const __m128 f2 = _mm_mul_ps (f, f);
    const __m128 f4 = _mm_mul_ps (f2, f2);
    const auto term = [&constant] (__m128 v, float u, float w) { return _mm_add_ps (constant (u), _mm_mul_ps (v, constant (w))); };
    constexpr const float* t = exp2Terms;
    const __m128 r = _mm_add_ps (_mm_add_ps (term (f, t[0], t[1]), _mm_mul_ps (f2, term (f, t[2], t[3]))),
                                 _mm_mul_ps (f4, _mm_add_ps (term (f, t[4], t[5]), _mm_mul_ps (f2, constant (t[6])))));
    const __m128 scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (k, _mm_set1_epi32 (127)), 23));
    const __m128 e = _mm_mul_ps (_mm_add_ps (constant (1.0f), _mm_mul_ps (f, r)), scale);
    const __m128 q = _mm_sub_ps (constant (1.0f), _mm_div_ps (constant (2.0f), _mm_add_ps (e, constant (1.0f))));
    const __m128 signed_ = _mm_or_ps (q, _mm_and_ps (signBit, x));

    const __m128 isSmall = _mm_cmplt_ps (a, constant (small));
    const __m128 result = _mm_or_ps (_mm_and_ps (isSmall, polynomial), _mm_andnot_ps (isSmall, signed_));
    const __m128 isNan = _mm_cmpunord_ps (x, x);
    return _mm_or_ps (_mm_and_ps (isNan, x), _mm_andnot_ps (isNan, result));
}
#endif

#if VORN_FILTER_DRIVE_AVX2
/** driveTanhLanes in each of eight lanes: the same operations, eight at a time, bit for bit. Only where
    the processor has AVX2. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 driveTanhEight (__m256 x) noexcept
{
    using namespace filterDriveDetail;
    const __m256 signBit = _mm256_set1_ps (-0.0f);
    const __m256 a = _mm256_andnot_ps (signBit, x);

    const __m256 z = _mm256_mul_ps (x, x);
    constexpr const float* c = taylor;
    __m256 p = _mm256_add_ps (_mm256_set1_ps (c[4]), _mm256_mul_ps (z, _mm256_set1_ps (c[5])));
    p = _mm256_add_ps (_mm256_set1_ps (c[3]), _mm256_mul_ps (z, p));
    p = _mm256_add_ps (_mm256_set1_ps (c[2]), _mm256_mul_ps (z, p));
    p = _mm256_add_ps (_mm256_set1_ps (c[1]), _mm256_mul_ps (z, p));
    p = _mm256_add_ps (_mm256_set1_ps (c[0]), _mm256_mul_ps (z, p));
    const __m256 polynomial = _mm256_mul_ps (x, _mm256_add_ps (_mm256_set1_ps (1.0f), _mm256_mul_ps (z, p)));

    const __m256 y = _mm256_mul_ps (_mm256_min_ps (a, _mm256_set1_ps (large)), _mm256_set1_ps (twoOverLn2));
    const __m256i k = _mm256_cvtps_epi32 (y);
    const __m256 f = _mm256_sub_ps (y, _mm256_cvtepi32_ps (k));
    const __m256 f2 = _mm256_mul_ps (f, f);
    const __m256 f4 = _mm256_mul_ps (f2, f2);
    constexpr const float* t = exp2Terms;
    const __m256 t01 = _mm256_add_ps (_mm256_set1_ps (t[0]), _mm256_mul_ps (f, _mm256_set1_ps (t[1])));
    const __m256 t23 = _mm256_add_ps (_mm256_set1_ps (t[2]), _mm256_mul_ps (f, _mm256_set1_ps (t[3])));
    const __m256 t45 = _mm256_add_ps (_mm256_set1_ps (t[4]), _mm256_mul_ps (f, _mm256_set1_ps (t[5])));
    const __m256 r = _mm256_add_ps (_mm256_add_ps (t01, _mm256_mul_ps (f2, t23)),
                                    _mm256_mul_ps (f4, _mm256_add_ps (t45, _mm256_mul_ps (f2, _mm256_set1_ps (t[6])))));
    const __m256 scale = _mm256_castsi256_ps (_mm256_slli_epi32 (_mm256_add_epi32 (k, _mm256_set1_epi32 (127)), 23));
    const __m256 e = _mm256_mul_ps (_mm256_add_ps (_mm256_set1_ps (1.0f), _mm256_mul_ps (f, r)), scale);
    const __m256 q = _mm256_sub_ps (_mm256_set1_ps (1.0f), _mm256_div_ps (_mm256_set1_ps (2.0f), _mm256_add_ps (e, _mm256_set1_ps (1.0f))));
    const __m256 signed_ = _mm256_or_ps (q, _mm256_and_ps (signBit, x));

    // The selects as blends (each lane from the second operand where its mask is set).
    const __m256 isSmall = _mm256_cmp_ps (a, _mm256_set1_ps (small), _CMP_LT_OQ);
    const __m256 result = _mm256_blendv_ps (signed_, polynomial, isSmall);
    return _mm256_blendv_ps (result, x, _mm256_cmp_ps (x, x, _CMP_UNORD_Q));
}

/** driveTanhLanes in each of sixteen lanes: the same operations, sixteen at a time, bit for bit. Only
    where the processor has AVX-512 (foundation and double-word/quad-word). */
__attribute__ ((target ("avx512f,avx512dq,avx2,fma"), always_inline)) inline __m512 driveTanhSixteen (__m512 x) noexcept
{
    using namespace filterDriveDetail;
    const __m512 signBit = _mm512_set1_ps (-0.0f);
    const __m512 a = _mm512_andnot_ps (signBit, x);

    const __m512 z = _mm512_mul_ps (x, x);
    constexpr const float* c = taylor;
    __m512 p = _mm512_add_ps (_mm512_set1_ps (c[4]), _mm512_mul_ps (z, _mm512_set1_ps (c[5])));
    p = _mm512_add_ps (_mm512_set1_ps (c[3]), _mm512_mul_ps (z, p));
    p = _mm512_add_ps (_mm512_set1_ps (c[2]), _mm512_mul_ps (z, p));
    p = _mm512_add_ps (_mm512_set1_ps (c[1]), _mm512_mul_ps (z, p));
    p = _mm512_add_ps (_mm512_set1_ps (c[0]), _mm512_mul_ps (z, p));
    const __m512 polynomial = _mm512_mul_ps (x, _mm512_add_ps (_mm512_set1_ps (1.0f), _mm512_mul_ps (z, p)));

    // min (a, 22) as the scalar select: a NaN lane takes 22 here and is replaced below.
    const __m512 y = _mm512_mul_ps (_mm512_min_ps (a, _mm512_set1_ps (large)), _mm512_set1_ps (twoOverLn2));
    const __m512i k = _mm512_cvtps_epi32 (y);
    const __m512 f = _mm512_sub_ps (y, _mm512_cvtepi32_ps (k));
    const __m512 f2 = _mm512_mul_ps (f, f);
    const __m512 f4 = _mm512_mul_ps (f2, f2);
    constexpr const float* t = exp2Terms;
    const __m512 t01 = _mm512_add_ps (_mm512_set1_ps (t[0]), _mm512_mul_ps (f, _mm512_set1_ps (t[1])));
    const __m512 t23 = _mm512_add_ps (_mm512_set1_ps (t[2]), _mm512_mul_ps (f, _mm512_set1_ps (t[3])));
    const __m512 t45 = _mm512_add_ps (_mm512_set1_ps (t[4]), _mm512_mul_ps (f, _mm512_set1_ps (t[5])));
    const __m512 r = _mm512_add_ps (_mm512_add_ps (t01, _mm512_mul_ps (f2, t23)),
                                    _mm512_mul_ps (f4, _mm512_add_ps (t45, _mm512_mul_ps (f2, _mm512_set1_ps (t[6])))));
    const __m512 scale = _mm512_castsi512_ps (_mm512_slli_epi32 (_mm512_add_epi32 (k, _mm512_set1_epi32 (127)), 23));
    const __m512 e = _mm512_mul_ps (_mm512_add_ps (_mm512_set1_ps (1.0f), _mm512_mul_ps (f, r)), scale);
    const __m512 q = _mm512_sub_ps (_mm512_set1_ps (1.0f), _mm512_div_ps (_mm512_set1_ps (2.0f), _mm512_add_ps (e, _mm512_set1_ps (1.0f))));
    const __m512 signed_ = _mm512_or_ps (q, _mm512_and_ps (signBit, x));

    // The selects as masked blends (each lane from the second operand where its mask bit is set).
    const __m512 result = _mm512_mask_blend_ps (_mm512_cmp_ps_mask (a, _mm512_set1_ps (small), _CMP_LT_OQ), signed_, polynomial);
    return _mm512_mask_blend_ps (_mm512_cmp_ps_mask (x, x, _CMP_UNORD_Q), result, x);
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
