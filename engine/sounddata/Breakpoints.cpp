/*
 * Validates and compares contours without changing them. Validation stops at the first broken
 * rule, while equality covers the whole fixed array, so contours that agree in every point in use
 * still differ if a spare point does.
 */
#include "engine/sounddata/Breakpoints.h"

#include <cmath>

namespace vorn
{

bool Breakpoints::isValid() const noexcept
{
    if (count < minPoints || count > maxPoints)
        return false;

    // The count check above keeps count - 1 inside the array.
    if (! (points[0].x == 0.0f) || ! (points[(size_t) count - 1].x == 1.0f))
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto& p = points[(size_t) i];
        if (! std::isfinite (p.x) || ! std::isfinite (p.y) || ! std::isfinite (p.curve))
            return false;
        if (p.x < 0.0f || p.x > 1.0f || std::abs (p.y) > 1.0f)
            return false;
        if (! (std::abs (p.curve) <= 1.0f || p.curve == holdCurve))
            return false;
        // Equal neighbours pass: x of 0, 0.5, 0.5, 1 is valid.
        if (i > 0 && p.x < points[(size_t) i - 1].x)
            return false;
    }

    return true;
}

bool Breakpoints::operator== (const Breakpoints& other) const noexcept
{
    if (enabled != other.enabled || count != other.count)
        return false;

    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x != other.points[i].x || points[i].y != other.points[i].y
            || points[i].curve != other.points[i].curve)
            return false;

    return true;
}

} // namespace vorn
