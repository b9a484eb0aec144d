#pragma once

// Sixteen 32-bit lanes of a run, loaded and stored where the processor has AVX-512: plain where all
// sixteen are taken (a masked store is not forwarded to a load that reads it back soon after), masked
// at a run's short end. For the 512-bit paths, which include this where x86-64 and GCC or Clang build.
#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

 #include <cstdint>

namespace vorn::lanes512
{
 #define VORN_LANES512 __attribute__ ((target ("avx512f")))

/** The lanes of the sixteen from some i on that lie within a count (left: the count less i). */
VORN_LANES512 inline __mmask16 lanesOf (int left) noexcept
{
    return left >= 16 ? (__mmask16) 0xffff : (__mmask16) ((1u << left) - 1u);
}

/** The values of lanes from p, the others 0. */
VORN_LANES512 inline __m512 load (const float* p, __mmask16 lanes) noexcept
{
    return lanes == 0xffff ? _mm512_loadu_ps (p) : _mm512_maskz_loadu_ps (lanes, p);
}

VORN_LANES512 inline __m512i load (const std::int32_t* p, __mmask16 lanes) noexcept
{
    return lanes == 0xffff ? _mm512_loadu_si512 (p) : _mm512_maskz_loadu_epi32 (lanes, p);
}

/** The values of lanes stored to p, the others left as they are. */
VORN_LANES512 inline void store (float* p, __mmask16 lanes, __m512 v) noexcept
{
    if (lanes == 0xffff)
        _mm512_storeu_ps (p, v);
    else
        _mm512_mask_storeu_ps (p, lanes, v);
}

VORN_LANES512 inline void store (std::int32_t* p, __mmask16 lanes, __m512i v) noexcept
{
    if (lanes == 0xffff)
        _mm512_storeu_si512 (p, v);
    else
        _mm512_mask_storeu_epi32 (p, lanes, v);
}

 #undef VORN_LANES512
} // namespace vorn::lanes512
#endif
