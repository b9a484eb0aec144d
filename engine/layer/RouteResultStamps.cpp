#include "engine/layer/RouteResultStamps.h"

#include "engine/dsp/SameBits.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"

#include <algorithm>
#include <cstring>

namespace vorn
{

namespace
{
#define VORN_LANE_KERNELS "engine/layer/RouteResultStampKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// Whether voices u and v have the same bits in results at the routes of lanes (bit r for route r) at
// the sub-samples before end.
using SameAtRoutes = bool (*) (const RouteResultRows& results, std::uint32_t lanes, int u, int v, int end) noexcept;

[[maybe_unused]] bool sameAtRoutesOneByOne (const RouteResultRows& results, std::uint32_t lanes, int u, int v, int end) noexcept
{
    for (int s = 0; s < end; ++s)
        for (int r = 0; r < routeCount; ++r)
            if (((lanes >> r) & 1) != 0
                && ! sameBits (results[(size_t) s][(size_t) u][(size_t) r], results[(size_t) s][(size_t) v][(size_t) r]))
                return false;
    return true;
}

const KernelsByLevel<SameAtRoutes> sameAtRoutesKernels VORN_EACH_LEVEL_FUNCTION (sameAtRoutes, sameAtRoutesOneByOne);

bool sameAtRoutes (const RouteResultRows& results, std::uint32_t lanes, int u, int v, int end) noexcept
{
    return sameAtRoutesKernels.taken() (results, lanes, u, v, end);
}
} // namespace

bool sameRouteResults (const RouteResultRows& results, int count, int u, int v, int end) noexcept
{
    count = std::clamp (count, 0, routeCount);
    return sameAtRoutes (results, (1u << count) - 1u, u, v, end);
}

bool sameRouteResults (const RouteResultRows* const* resultsOf, int count, int u, int v, int end) noexcept
{
    // The routes grouped by the rows they lie in, each group compared in lanes.
    count = std::clamp (count, 0, routeCount);
    std::uint32_t done = 0;
    for (int r = 0; r < count; ++r)
    {
        if (((done >> r) & 1) != 0)
            continue;
        std::uint32_t lanes = 0;
        for (int q = r; q < count; ++q)
            lanes |= resultsOf[q] == resultsOf[r] ? 1u << q : 0u;
        if (! sameAtRoutes (*resultsOf[r], lanes, u, v, end))
            return false;
        done |= lanes;
    }
    return true;
}

static_assert (routeCount % 4 == 0); // a row's four-route pieces never leave it

std::uint64_t RouteResultStamps::stampFor (int v, int likeVoice) noexcept
{
    if (v != lastVoice && (likeVoice < 0 || likeVoice != lastVoice))
        lastStamp = ++counter;
    lastVoice = v;
    return lastStamp;
}

} // namespace vorn
