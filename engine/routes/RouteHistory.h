#pragma once

#include <array>

namespace vorn
{

/** The live values of the 12 routes in route order, each route's seven values in the order source,
    main target, depth, C-F target, interaction target, mute, effects target (real units). */
using RouteSnapshot = std::array<float, 84>;

inline constexpr int routeSnapshotValuesPerRoute = 7;

/** One step of the route history: the route values before and after one route edit. */
struct RouteEdit
{
    RouteSnapshot before {};
    RouteSnapshot after {};
};

/** The route history keeps at most this many steps, undo and redo together. */
inline constexpr int routeHistoryLimit = 64;

/** Exact comparison of two route values; a NaN on either side counts as a difference. */
constexpr bool routeValuesEqual (float a, float b) noexcept { return a == b; }

inline bool routeSnapshotsEqual (const RouteSnapshot& a, const RouteSnapshot& b) noexcept
{
    for (size_t i = 0; i < a.size(); ++i)
        if (! routeValuesEqual (a[i], b[i]))
            return false;
    return true;
}

} // namespace vorn
