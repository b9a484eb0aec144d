#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace vorn
{

/** One point of a contour: position in the cycle (0-1), value (-1..1) and the curve of the segment
    that starts here (0 straight, -1..1 bent, exactly 2 holds the value until the next point). */
struct BreakpointPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float curve = 0.0f;
};

/** An editable contour of 2-65 points. Fixed size on purpose: engine layers hold copies of it and
    must stay trivially copyable, so it never owns heap storage. */
struct Breakpoints
{
    static constexpr int minPoints = 2;
    static constexpr int maxPoints = 65;
    static constexpr float holdCurve = 2.0f;

    bool enabled = false;
    std::int32_t count = 2;
    std::array<BreakpointPoint, maxPoints> points { { { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } };

    /** True when count is 2-65, x runs from exactly 0 to exactly 1 without decreasing, every value is
        finite, |y| <= 1 and |curve| <= 1 or curve is exactly 2. The enabled flag takes no part. */
    bool isValid() const noexcept;

    bool operator== (const Breakpoints& other) const noexcept;
    bool operator!= (const Breakpoints& other) const noexcept { return ! (*this == other); }
};

static_assert (std::is_trivially_copyable_v<Breakpoints>, "engine layers copy contours with memcpy-like copies");
static_assert (std::is_trivially_copyable_v<BreakpointPoint>);

} // namespace vorn
