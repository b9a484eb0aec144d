#pragma once

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define VORN_FLOAT_LANES_SSE2 1
#else
 #define VORN_FLOAT_LANES_SSE2 0
#endif

namespace vorn
{

/** Four floats that step together: every operation acts on each lane on its own, with exactly the
    rounding of the same scalar float operation (one IEEE operation per lane, never fused), so that
    four independent computations give bit for bit what four scalar loops would. SSE2 on x86-64 (its
    baseline), plain arrays elsewhere. */
struct FloatLanes
{
    static constexpr int size = 4;

#if VORN_FLOAT_LANES_SSE2
    __m128 v;

    static FloatLanes load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    /** Lane i takes p[-i]: four values read backwards from p. */
    static FloatLanes loadReversed (const float* p) noexcept
    {
        return { _mm_shuffle_ps (_mm_loadu_ps (p - 3), _mm_loadu_ps (p - 3), _MM_SHUFFLE (0, 1, 2, 3)) };
    }
    static FloatLanes broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static FloatLanes zero() noexcept { return { _mm_setzero_ps() }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }

    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend FloatLanes operator/ (FloatLanes a, FloatLanes b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
#else
    float v[size];

    static FloatLanes load (const float* p) noexcept
    {
        FloatLanes r;
        std::memcpy (r.v, p, sizeof (r.v));
        return r;
    }
    static FloatLanes loadReversed (const float* p) noexcept { return { { p[0], p[-1], p[-2], p[-3] } }; }
    static FloatLanes broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static FloatLanes zero() noexcept { return broadcast (0.0f); }
    void store (float* p) const noexcept { std::memcpy (p, v, sizeof (v)); }

    template <typename Op>
    static FloatLanes each (FloatLanes a, FloatLanes b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
    }
    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend FloatLanes operator/ (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }
#endif

    FloatLanes& operator+= (FloatLanes b) noexcept { return *this = *this + b; }

    /** Lane i as a float. */
    float lane (int i) const noexcept
    {
        float out[size];
        store (out);
        return out[i];
    }
};

} // namespace vorn
