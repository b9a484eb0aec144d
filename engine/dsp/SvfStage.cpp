#include "engine/dsp/SvfStage.h"

#include <cmath>

namespace vorn
{

SvfOutputs SvfStage::tick (float input, double g, double k) noexcept
{
    const double x = (double) input;
    const double hp = (x - (g + k) * s1 - s2) / (1.0 + g * (g + k));
    const double d1 = g * hp;
    const double bp = d1 + s1;
    s1 = bp + d1;
    const double d2 = g * bp;
    const double lp = d2 + s2;
    s2 = lp + d2;

    // The comparisons are false for NaN, so NaN states fail the "still healthy" test too.
    if (! (std::abs (s1) <= 1.0e8 && std::abs (s2) <= 1.0e8))
    {
        s1 = 0.0;
        s2 = 0.0;
        return {};
    }

    return { (float) lp, (float) hp, (float) (k * bp), (float) (lp + hp) };
}

} // namespace vorn
