#pragma once

#include <cmath>

namespace vorn
{

/** One stereo sample of the engine's output. */
struct StereoSample
{
    float left = 0.0f;
    float right = 0.0f;
};

/** Writes one stereo sample into the host's output channels at position index. A value that is not
    finite is written as 0, whatever produced it, so that nothing but numbers reaches the host. One
    channel carries the mean of left and right; more channels carry left on even and right on odd
    channels. No channels: nothing is written. */
inline void writeOutputFrame (float* const* channels, int numChannels, int index, StereoSample sample) noexcept
{
    const float left = std::isfinite (sample.left) ? sample.left : 0.0f;
    const float right = std::isfinite (sample.right) ? sample.right : 0.0f;

    if (numChannels == 1)
    {
        const float mean = (left + right) * 0.5f;
        // Two finite values near the float limit overflow in their sum, never in their halves.
        channels[0][index] = std::isfinite (mean) ? mean : left * 0.5f + right * 0.5f;
        return;
    }

    for (int c = 0; c < numChannels; ++c)
        channels[c][index] = (c % 2 == 0) ? left : right;
}

} // namespace vorn
