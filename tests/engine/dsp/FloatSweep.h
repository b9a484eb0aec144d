#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Sweeping an approximation over the whole float domain against the standard library.
namespace floatSweep
{
/** Relative error, or absolute where the exact value is 0. */
inline double relativeError (double approximation, double exact)
{
    return exact == 0.0 ? std::abs (approximation) : std::abs (approximation - exact) / std::abs (exact);
}

inline float floatOfBits (std::uint32_t bits)
{
    float x = 0.0f;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

/** Calls f with every stride-th finite non-negative float bit pattern from +0 on (every binade,
    denormals included), and with bothSigns its negative too. */
template <typename F>
void forEveryNthFloat (std::uint32_t stride, bool bothSigns, F&& f)
{
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += stride)
    {
        f (floatOfBits (bits));
        if (bothSigns)
            f (floatOfBits (bits | 0x80000000u));
    }
}
} // namespace floatSweep
