#pragma once

#include <algorithm>
#include <cmath>

namespace vorn
{

/** The largest absolute sample of a channel's block, for the output meters; a sample that is not
    finite counts as full scale (1), so that it shows as a clip. An empty block gives 0. */
inline float blockPeak (const float* samples, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int j = 0; j < numSamples; ++j)
    {
        const float x = samples[j];
        const float a = std::isfinite (x) ? std::abs (x) : 1.0f;
        peak = std::max (peak, a);
    }
    return peak;
}

/** Whether a block whose peak is this counts as clipped. */
constexpr bool peakClips (float peak) noexcept
{
    return peak >= 1.0f;
}

} // namespace vorn
