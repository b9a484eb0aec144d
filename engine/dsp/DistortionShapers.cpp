/*
 * Shapes a signal by the slope of the curve's antiderivative between two inputs. The shorter
 * overload evaluates the antiderivatives only when the step is large enough to use them, then
 * passes them to the longer one.
 */
#include "engine/dsp/DistortionShapers.h"

#include <cmath>

namespace vorn
{

double distortionAntiderivative (double x, int mode) noexcept
{
    switch (mode)
    {
        case 0:
        {
            const double a = std::abs (x);
            // For a = 1000 the exponential vanishes, leaving 1000 - ln 2.
            return a + std::log1p (std::exp (-2.0 * a)) - 0.69314718055994530942;
        }
        case 1:
        {
            const double a = std::abs (x);
            // Both pieces give 0.5 at a = 1, so the antiderivative has no jump there.
            return a <= 1.0 ? 0.5 * x * x : a - 0.5;
        }
        default:
            return -std::cos (x);
    }
}

double distortionShaperValue (double v, double p, double antiderivativeV, double antiderivativeP, int mode) noexcept
{
    const double step = v - p;
    if (std::abs (step) < 1.0e-4)
    {
        const double mid = 0.5 * (p + v);
        switch (mode)
        {
            case 0: return std::tanh (mid);
            case 1: return mid > 1.0 ? 1.0 : (mid < -1.0 ? -1.0 : mid);
            default: return std::sin (mid);
        }
    }
    return (antiderivativeV - antiderivativeP) / step;
}

double distortionShaperValue (double v, double p, int mode) noexcept
{
    // The zeros are never read; this threshold must match the one in the longer overload.
    if (std::abs (v - p) < 1.0e-4)
        return distortionShaperValue (v, p, 0.0, 0.0, mode);
    return distortionShaperValue (v, p, distortionAntiderivative (v, mode), distortionAntiderivative (p, mode), mode);
}

} // namespace vorn
