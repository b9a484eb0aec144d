#include "engine/layer/RouteResultStamps.h"

#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/SameBits.h"

#include <algorithm>
#include <cstring>

namespace vorn
{

namespace
{
// Whether voices u and v have the same bits in results at the routes of lanes (bit r for route r) at
// the sub-samples before end.
bool sameAtRoutes (const RouteResultRows& results, std::uint32_t lanes, int u, int v, int end) noexcept
{
#if VORN_FLOAT_LANES_SSE2
    // Four routes per comparison, only the groups that hold a route asked.
    static_assert (routeCount == 12);
    const int lanes0 = (int) (lanes & 15), lanes1 = (int) ((lanes >> 4) & 15), lanes2 = (int) ((lanes >> 8) & 15);
    const auto differs = [] (const float* a, const float* b, int groupLanes) noexcept
    {
        const __m128i same = _mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) a), _mm_loadu_si128 ((const __m128i*) b));
        return (_mm_movemask_ps (_mm_castsi128_ps (same)) & groupLanes) != groupLanes;
    };
    for (int s = 0; s < end; ++s)
    {
        const float* a = results[(size_t) s][(size_t) u].data();
        const float* b = results[(size_t) s][(size_t) v].data();
        if ((lanes0 != 0 && differs (a, b, lanes0)) || (lanes1 != 0 && differs (a + 4, b + 4, lanes1))
            || (lanes2 != 0 && differs (a + 8, b + 8, lanes2)))
            return false;
    }
#else
    for (int s = 0; s < end; ++s)
        for (int r = 0; r < routeCount; ++r)
            if (((lanes >> r) & 1) != 0
                && ! sameBits (results[(size_t) s][(size_t) u][(size_t) r], results[(size_t) s][(size_t) v][(size_t) r]))
                return false;
#endif
    return true;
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
