/*
 * Reads LFO contours and converts between them and 32-value tables, taking each sample through
 * contourValueAt.
 */
#include "workshops/ContourSampling.h"

#include "engine/modulation/Lfo.h"

#include <algorithm>
#include <cmath>

float contourValueAt (const vorn::Breakpoints& contour, float u) noexcept
{
    // The engine's own reading, so the graph and the samples show what the LFO plays.
    if (contour.count >= vorn::Breakpoints::minPoints && contour.count <= vorn::Breakpoints::maxPoints)
        return vorn::readContour (contour, (double) u);

    // A count outside the limits is clamped on a copy, so the reader gets a count it can work with
    // and the caller's contour stays as it is.
    auto limited = contour;
    limited.count = std::clamp<std::int32_t> (contour.count, vorn::Breakpoints::minPoints, vorn::Breakpoints::maxPoints);
    return vorn::readContour (limited, (double) u);
}

std::array<float, 32> sampleBreakpoints (const vorn::Breakpoints& contour) noexcept
{
    std::array<float, 32> samples {};
    for (int i = 0; i < 32; ++i)
    {
        const double u = std::clamp ((double) i * 0.03125, 0.0, 1.0);
        samples[(size_t) i] = contourValueAt (contour, (float) u);
    }
    return samples;
}

vorn::Breakpoints breakpointsFromTable (const std::array<float, 32>& table, bool holdEnd) noexcept
{
    vorn::Breakpoints contour;
    contour.enabled = true;
    contour.count = 33;
    for (int i = 0; i < 32; ++i)
        contour.points[(size_t) i] = { (float) ((double) i * 0.03125), table[(size_t) i], 0.0f };
    // Sampling ends at 31 / 32 = 0.96875, so this choice shapes only the last segment, not the
    // values sampled back.
    contour.points[32] = { 1.0f, holdEnd ? table[31] : table[0], 0.0f };
    return contour;
}
