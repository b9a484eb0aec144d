#pragma once

#include "engine/dsp/DelayLine.h"

#include <cstddef>

namespace vorn
{

/** Stores what the k-th of a run of writes to line (k = 0 the next) would store, without moving the
    line: advanceLine then moves it past the run. Together bit for bit the same as the run of writes. */
inline void writeAhead (DelayLine& line, int k, float v) noexcept
{
    const std::size_t size = line.buffer.size();
    if (size == 0)
        return;
    std::size_t at = line.writePos + (std::size_t) k;
    at = at >= size ? at - size : at;
    line.buffer[at] = delayLineSafe (v);
}

/** Moves line past n writes stored by writeAhead (n smaller than its size). */
inline void advanceLine (DelayLine& line, int n) noexcept
{
    const std::size_t size = line.buffer.size();
    if (size == 0)
        return;
    const std::size_t at = line.writePos + (std::size_t) n;
    line.writePos = at >= size ? at - size : at;
    line.filled = line.filled + (std::size_t) n < size ? line.filled + (std::size_t) n : size;
}

} // namespace vorn
