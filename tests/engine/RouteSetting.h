#pragma once

#include "engine/parameters/RoutingTable.h"

namespace vorn::testing
{
// Sets route 0-11 from source to the target parameter through the target code that reaches it, writing
// each of the route's values through set (index, value).
template <typename Set>
void setRouteValues (int route, int source, int target, float depth, float mute, Set&& set)
{
    const auto p = vorn::routeParameters (route);
    const int m = vorn::routeTargetPosition (target);
    set (p.source, (float) source);
    set (p.depth, depth);
    set (p.mute, mute);
    set (p.mainTarget, m < 24 ? (float) m : 0.0f);
    set (p.extraTarget, (m >= 24 && m < 56) ? (float) (m - 23) : 0.0f);
    set (p.interactionTarget, (m >= 56 && m < 60) ? (float) (m - 55) : 0.0f);
    set (p.fxTarget, m >= 60 ? (float) (m - 59) : 0.0f);
}
} // namespace vorn::testing
