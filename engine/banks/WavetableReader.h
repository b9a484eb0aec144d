#pragma once

#include "engine/banks/Bank.h"
#include "engine/dsp/PhaseWrap.h"

namespace vorn
{

/** The band-limited value of a bank at a phase (cycles; wrapped into [0, 1)), a frame position scan
    (0-1 across the bank's frames) and a fractional mip level (0-9), interpolated linearly between
    neighbouring samples, frames and levels. Reads only the mip levels, never the raw frames.

    fastPath skips the interpolation steps whose weight is exactly zero; the value is the same either
    way. Pure: called by the voices on the audio thread and by the wave displays on the message
    thread.

    The phase is wrapped with wrapPhase, which can round a tiny negative phase to exactly 1.0; the
    table index is therefore masked into the table. */
float readWavetable (const Bank& bank, double phase, float scan, float mipLevel, bool fastPath) noexcept;

} // namespace vorn
