/*
 * Computes the low-pass taps as a windowed sinc, then normalises them by their sum.
 */
#include "engine/dsp/DecimationFilter.h"

#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

void DecimationFilter::computeTaps (Taps& taps) noexcept
{
    constexpr double cutoffAngle = 0.6597344572538565; // 0.21 pi: cutoff 0.105 of the sub-sample rate
    constexpr double span = (double) (numTaps - 1);

    double sum = 0.0;
    for (int j = 0; j < numTaps; ++j)
    {
        const double x = (double) (j - groupDelay);
        // The centre tap would be 0 / 0; its limit is cutoffAngle / pi = 0.21.
        const double h = j == groupDelay ? 0.21 : std::sin (cutoffAngle * x) / (pi * x);
        // The window falls to about zero at both ends: 0.42 - 0.5 + 0.08.
        const double w = 0.42 - 0.5 * std::cos (2.0 * pi * j / span) + 0.08 * std::cos (4.0 * pi * j / span);
        taps[(size_t) j] = (float) (w * h);
        sum += w * h;
    }

    const float norm = (float) sum;
    for (auto& tap : taps)
        tap /= norm;
}

} // namespace vorn
