#include "engine/dsp/ApproximationRuns.h"

#include "engine/dsp/CycleSine.h"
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

} // namespace vorn
