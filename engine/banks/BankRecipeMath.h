#pragma once

#include "engine/banks/Bank.h"
#include "engine/dsp/MathConstants.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn::recipe
{

// Small helpers of the built-in bank formulas.
constexpr double when (bool condition) noexcept { return condition ? 1.0 : 0.0; }
constexpr double square (double v) noexcept { return v * v; }

using FrameValues = std::array<double, Bank::frameSize>;

/** One cycle as the sum of harmonics 1..harmonics, harmonic k with amplitude (k) and phase (k);
    harmonics of amplitude 0 are skipped. */
template <typename Amplitude, typename Phase>
FrameValues sumHarmonics (int harmonics, Amplitude&& amplitude, Phase&& phase)
{
    FrameValues values {};
    for (int k = 1; k <= harmonics; ++k)
    {
        const double a = amplitude (k);
        if (a == 0.0)
            continue;
        const double phi = phase (k);
        for (int j = 0; j < Bank::frameSize; ++j)
            values[(size_t) j] += a * std::sin (2.0 * pi * k * j / Bank::frameSize + phi);
    }
    return values;
}

/** The largest magnitude of a cycle. */
inline double peakOf (const FrameValues& values) noexcept
{
    double peak = 0.0;
    for (double v : values)
        peak = std::max (peak, std::abs (v));
    return peak;
}

} // namespace vorn::recipe
