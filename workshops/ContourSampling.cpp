#include "workshops/ContourSampling.h"

#include <algorithm>
#include <cmath>

float contourValueAt (const vorn::Breakpoints& contour, float u) noexcept
{
    const int count = std::clamp<int> (contour.count, vorn::Breakpoints::minPoints, vorn::Breakpoints::maxPoints);
    const auto& p = contour.points;

    for (int j = 1; j < count; ++j)
    {
        if (! (u < p[(size_t) j].x))
            continue;

        const auto& start = p[(size_t) j - 1];
        const auto& end = p[(size_t) j];
        const float c = start.curve;

        if (c == vorn::Breakpoints::holdCurve)
            return start.y;

        float d = end.x - start.x;
        if (d <= 1.0e-9f)
            d = 1.0e-9f;

        float t = std::clamp ((u - start.x) / d, 0.0f, 1.0f);
        if (c != 0.0f)
            t = std::pow (t, std::exp2 (2.0f * c));

        return start.y + (end.y - start.y) * t;
    }

    return p[(size_t) count - 1].y;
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
    contour.points[32] = { 1.0f, holdEnd ? table[31] : table[0], 0.0f };
    return contour;
}
