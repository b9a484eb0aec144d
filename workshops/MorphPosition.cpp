/*
 * Converts between a slider percent and a scan value, each function undoing the other inside the
 * range.
 */
#include "workshops/MorphPosition.h"

#include <algorithm>

namespace vorn
{

float morphPositionToScan (int first, int last, int frameCount, double percent) noexcept
{
    // Frames 2 to 6 of 9 at 50 % give 4 / 8 = 0.5; the divisor stays at least 1 for a one-frame
    // bank.
    return (float) ((first + (last - first) * percent / 100.0) / std::max (frameCount - 1, 1));
}

double scanToMorphPosition (int first, int last, int frameCount, float scan) noexcept
{
    if (first >= last)
        return 0.0;
    const double position = ((frameCount - 1) * (double) scan - first) / (last - first) * 100.0;
    return std::clamp (position, 0.0, 100.0);
}

} // namespace vorn
