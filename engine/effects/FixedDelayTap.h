#pragma once

#include "engine/dsp/DelayLine.h"

#include <cmath>
#include <cstddef>

namespace vorn
{

/** A read of a delay line at a delay that holds for many samples (the reverb's lines): the whole
    samples back and the interpolation fraction are worked out once, so that a read is two loads and
    one interpolation. read gives what DelayLine::read (d) gives, the fraction rounded once from the
    exact one (DelayLine::read rounds it from the position, which can differ in the last bits). */
struct FixedDelayTap
{
    std::size_t back = 0;   // whole samples back from the write position to the earlier tap
    std::size_t needed = 0; // the history the read needs (ceil of the clamped delay)
    float fraction = 0.0f;
    bool valid = false;     // the line was prepared

    /** The tap of line at delay d (clamped to 1..N-3 as DelayLine::read does). */
    static FixedDelayTap of (const DelayLine& line, double d) noexcept
    {
        FixedDelayTap tap;
        const std::size_t size = line.buffer.size();
        if (size < 4)
            return tap;
        const double longest = (double) (size - 3);
        if (! (d >= 1.0))
            d = 1.0;
        if (d > longest)
            d = longest;
        const double whole = std::floor (d);
        const double part = d - whole;
        tap.needed = (std::size_t) std::ceil (d);
        tap.back = (std::size_t) whole + (part > 0.0 ? 1 : 0);
        tap.fraction = part > 0.0 ? (float) (1.0 - part) : 0.0f;
        tap.valid = true;
        return tap;
    }

    /** What read gives before each of the line's next n writes, into out[0], out[stride], ...: for n
        no greater than back - 1, so that no read reaches a sample those writes store. */
    void readAhead (const DelayLine& line, int n, float* out, int stride) const noexcept
    {
        const std::size_t size = line.buffer.size();
        // A read needs the history of needed samples: sample i of the run has filled + i of them.
        const std::size_t missing = valid ? (needed > line.filled ? needed - line.filled : 0) : (std::size_t) n;
        const float* b = line.buffer.data();
        std::size_t at = valid ? (line.writePos >= back ? line.writePos - back : line.writePos + size - back) : 0;
        for (int k = 0; k < n; ++k, out += stride)
        {
            const std::size_t next = at + 1 == size ? 0 : at + 1;
            *out = (std::size_t) k < missing ? 0.0f : b[at] + (b[next] - b[at]) * fraction;
            at = next;
        }
    }

    float read (const DelayLine& line) const noexcept
    {
        if (! valid || needed > line.filled)
            return 0.0f;
        const std::size_t size = line.buffer.size();
        const std::size_t i = line.writePos >= back ? line.writePos - back : line.writePos + size - back;
        const std::size_t next = i + 1 == size ? 0 : i + 1;
        const float* b = line.buffer.data();
        return b[i] + (b[next] - b[i]) * fraction;
    }
};

} // namespace vorn
