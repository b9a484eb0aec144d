#pragma once

#include "engine/dsp/CycleSine.h"

namespace vorn
{

/** The coefficient (1 - t) / (1 + t), t = tan(pi x), of the phaser's first-order allpass stages for a
    centre frequency of x times the sample rate (0 <= x <= 0.4), without a library call: it equals
    cot(pi x + pi / 4), worked out as the ratio of a cosine and a sine whose argument stays between
    pi / 4 and 0.65 pi, so the sine never falls below 0.7 and the cosine carries no cancellation.
    Absolute error below 1e-11. */
inline double phaserAllpassCoefficient (double x) noexcept
{
    const double turn = 0.5 * x + 0.125; // pi x + pi / 4 in cycles
    return cycleSine (turn + 0.25) / cycleSine (turn);
}

} // namespace vorn
