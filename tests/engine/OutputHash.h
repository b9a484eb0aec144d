#pragma once

// FNV-1a over the bit patterns of output samples: the render tests pin a render's every bit by it.
#include <cstdint>
#include <cstring>

namespace renderhash
{
struct OutputHash
{
    std::uint64_t value = 14695981039346656037ull;

    void add (float sample)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &sample, sizeof (bits));
        for (int b = 0; b < 4; ++b)
        {
            value ^= (bits >> (8 * b)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};
} // namespace renderhash
