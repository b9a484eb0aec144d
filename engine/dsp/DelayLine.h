#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace vorn
{

/** The value that a delay line stores for v: 0 when v is not finite, otherwise v clamped to -32..32,
    so that a runaway feedback loop or a bad sample can never leave a line holding NaN or infinity. */
inline float delayLineSafe (float v) noexcept
{
    if (! std::isfinite (v))
        return 0.0f;
    return v > 32.0f ? 32.0f : (v < -32.0f ? -32.0f : v);
}

/** A circular delay buffer with linear-interpolated reads. The storage is sized by prepare (message
    thread); read, write and clear never allocate. Emptying a line only sets writePos and filled to 0:
    a read never looks further back than what was written since. */
struct DelayLine
{
    std::vector<float> buffer;
    std::size_t writePos = 0;
    std::size_t filled = 0;

    /** The buffer becomes n + 4 zeros and the line is empty. Allocates; never on the audio thread. */
    void prepare (std::size_t n);

    /** Forgets the history without touching the samples. */
    void clear() noexcept
    {
        writePos = 0;
        filled = 0;
    }

    /** The sample written d samples ago (d = 1 is the latest), linearly interpolated. d is clamped to
        1..N-3; 0 when the history written since the last prepare or clear does not reach back that far,
        and for a line that was never prepared. */
    float read (double d) const noexcept
    {
        const std::size_t size = buffer.size();
        if (size < 4)
            return 0.0f;

        const double longest = (double) (size - 3);
        if (! (d >= 1.0)) // also catches NaN
            d = 1.0;
        if (d > longest)
            d = longest;
        if (std::ceil (d) > (double) filled)
            return 0.0f;

        double pos = (double) writePos - d;
        if (pos < 0.0)
            pos += (double) size;
        const double whole = std::floor (pos);
        std::size_t i = (std::size_t) whole;
        if (i >= size)
            i = 0;
        const std::size_t next = i + 1 == size ? 0 : i + 1;
        const float frac = (float) (pos - whole);
        return buffer[i] + (buffer[next] - buffer[i]) * frac;
    }

    /** Appends delayLineSafe (v). Does nothing on a line that was never prepared. */
    void write (float v) noexcept
    {
        const std::size_t size = buffer.size();
        if (size == 0)
            return;
        buffer[writePos] = delayLineSafe (v);
        writePos = writePos + 1 == size ? 0 : writePos + 1;
        if (filled < size)
            ++filled;
    }
};

} // namespace vorn
