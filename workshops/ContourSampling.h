#pragma once

#include "engine/sounddata/Breakpoints.h"

#include <array>

/** The value of a contour at position u: the segment that contains u, held at its start for a
    curve of exactly 2, else interpolated with t raised to 2^(2 curve); the last point's y at or
    beyond the last point. */
float contourValueAt (const vorn::Breakpoints& contour, float u) noexcept;

/** The contour sampled at the 32 positions i / 32 (i = 0..31); the position 1 is not sampled. */
std::array<float, 32> sampleBreakpoints (const vorn::Breakpoints& contour) noexcept;

/** An enabled 33-point linear contour through the 32 table values at i / 32, ending at x = 1 with
    the last value (holdEnd) or the first one (the cycle closes). Sampling it gives the table back. */
vorn::Breakpoints breakpointsFromTable (const std::array<float, 32>& table, bool holdEnd) noexcept;
