#pragma once

#include <array>

namespace vorn
{

/** The layer's 4x decimation low-pass: a 263-tap Blackman-windowed sinc with its cutoff at 0.105 of
    the sub-sample rate (0.42 of the output rate), normalised to unity gain at 0 Hz. Linear phase:
    the group delay is 131 sub-samples. */
struct DecimationFilter
{
    static constexpr int numTaps = 263;
    static constexpr int groupDelay = (numTaps - 1) / 2;

    using Taps = std::array<float, numTaps>;

    static void computeTaps (Taps& taps) noexcept;
};

} // namespace vorn
