#include "engine/dsp/ApproximationRuns.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/PhaseLanes.h"

namespace vorn
{

void cycleSineRun (const double* phases, int n, float* out) noexcept
{
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    for (; i + 2 <= n; i += 2)
    {
        const auto sine = _mm_cvtpd_ps (phaseLanes::cycleSine (_mm_loadu_pd (phases + i)));
        _mm_storel_pi ((__m64*) (out + i), sine);
    }
#endif
    for (; i < n; ++i)
        out[i] = (float) cycleSine (phases[i]);
}

#if VORN_FLOAT_LANES_SSE2
namespace
{
// driveTanh of two values (as doubles): every branch of the scalar code worked out, then chosen.
__m128 driveTanhPair (__m128d d) noexcept
{
    namespace lanes = phaseLanes;
    const auto a = lanes::absolute (d);

    // Below 1/4: the odd Taylor polynomial, in the scalar code's order.
    const auto z = _mm_mul_pd (d, d);
    auto series = lanes::broadcast (driveTanhDetail::taylor[5]);
    for (int k = 4; k >= 0; --k)
        series = _mm_add_pd (lanes::broadcast (driveTanhDetail::taylor[k]), _mm_mul_pd (z, series));
    const auto small = _mm_mul_pd (d, _mm_add_pd (lanes::broadcast (1.0), _mm_mul_pd (z, series)));

    // Up to 22: 1 - 2 / (e^2a + 1); from 22 on, 1; both with the sign of d.
    const auto limit = lanes::broadcast (22.0);
    const auto inside = _mm_cmplt_pd (a, limit);
    const auto exponential = lanes::exp2Polynomial (_mm_mul_pd (_mm_min_pd (a, limit), lanes::broadcast (driveTanhDetail::twoOverLn2)));
    const auto one = lanes::broadcast (1.0);
    const auto formula = _mm_sub_pd (one, _mm_div_pd (lanes::broadcast (2.0), _mm_add_pd (exponential, one)));
    const auto magnitude = _mm_or_pd (_mm_and_pd (inside, formula), _mm_andnot_pd (inside, one));
    const auto signBit = lanes::broadcast (-0.0);
    const auto large = _mm_or_pd (magnitude, _mm_and_pd (signBit, d));

    // NaN comes through as it went in.
    const auto isSmall = _mm_cmplt_pd (a, lanes::broadcast (0.25));
    const auto notNumber = _mm_cmpunord_pd (d, d);
    auto t = _mm_or_pd (_mm_and_pd (isSmall, small), _mm_andnot_pd (isSmall, large));
    t = _mm_or_pd (_mm_and_pd (notNumber, d), _mm_andnot_pd (notNumber, t));
    return _mm_cvtpd_ps (t);
}
} // namespace
#endif

void driveTanhRun (const float* x, int n, float* out) noexcept
{
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    for (; i + 4 <= n; i += 4)
    {
        const auto values = _mm_loadu_ps (x + i);
        const auto low = driveTanhPair (_mm_cvtps_pd (values));
        const auto high = driveTanhPair (_mm_cvtps_pd (_mm_movehl_ps (values, values)));
        _mm_storeu_ps (out + i, _mm_movelh_ps (low, high));
    }
#endif
    for (; i < n; ++i)
        out[i] = driveTanh (x[i]);
}

} // namespace vorn
