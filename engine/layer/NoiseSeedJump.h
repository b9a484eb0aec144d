#pragma once

#include "engine/dsp/RandomSource.h"

#include <array>
#include <cstdint>

namespace vorn
{

namespace noiseSeedJump
{
// xorshift32 is linear over the bits: n steps are a 32 x 32 bit matrix, here as its columns (the
// state n steps after each single bit). powers[k] holds the matrix of 2^k steps.
constexpr int powerCount = 12;
using Columns = std::array<std::uint32_t, 32>;

constexpr std::uint32_t applyColumns (const Columns& m, std::uint32_t x) noexcept
{
    // The columns of x's set bits only.
    std::uint32_t r = 0;
    for (; x != 0; x &= x - 1u)
        r ^= m[(size_t) __builtin_ctz (x)];
    return r;
}

constexpr std::array<Columns, powerCount> makePowers() noexcept
{
    std::array<Columns, powerCount> powers {};
    for (int b = 0; b < 32; ++b)
        powers[0][(size_t) b] = xorshift32 (1u << b);
    for (int k = 1; k < powerCount; ++k)
        for (int b = 0; b < 32; ++b)
            powers[(size_t) k][(size_t) b] = applyColumns (powers[(size_t) k - 1], applyColumns (powers[(size_t) k - 1], 1u << b));
    return powers;
}

inline constexpr std::array<Columns, powerCount> powers = makePowers();
} // namespace noiseSeedJump

/** The xorshift32 state after count steps from seed: what count draws of a noise stream leave in
    its seed, without the draws (for runs whose noise nobody hears). */
constexpr std::uint32_t skipNoiseDraws (std::uint32_t seed, int count) noexcept
{
    using namespace noiseSeedJump;
    constexpr int largest = 1 << (powerCount - 1);
    for (; count >= largest; count -= largest)
        seed = applyColumns (powers[powerCount - 1], seed);
    for (int k = 0; count != 0; ++k, count >>= 1)
        if ((count & 1) != 0)
            seed = applyColumns (powers[(size_t) k], seed);
    return seed;
}

} // namespace vorn
