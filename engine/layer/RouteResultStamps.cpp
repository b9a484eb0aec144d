#include "engine/layer/RouteResultStamps.h"

#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/SameBits.h"

#include <algorithm>
#include <cstring>

namespace vorn
{

bool sameRouteResults (const RouteResultRows& results, int count, int u, int v, int end) noexcept
{
    for (int s = 0; s < end; ++s)
    {
        const float* a = results[(size_t) s][(size_t) u].data();
        const float* b = results[(size_t) s][(size_t) v].data();
        int r = 0;
#if VORN_FLOAT_LANES_SSE2
        // Four routes per comparison, the bits of those past count left out.
        for (; r < count; r += 4)
        {
            const __m128i same = _mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) (a + r)), _mm_loadu_si128 ((const __m128i*) (b + r)));
            const int lanes = count - r < 4 ? (1 << (count - r)) - 1 : 15;
            if ((_mm_movemask_ps (_mm_castsi128_ps (same)) & lanes) != lanes)
                return false;
        }
#else
        for (; r < count; ++r)
            if (std::memcmp (a + r, b + r, sizeof (float)) != 0)
                return false;
#endif
    }
    return true;
}

bool sameRouteResults (const RouteResultRows* const* resultsOf, int count, int u, int v, int end) noexcept
{
    if (std::all_of (resultsOf, resultsOf + count, [&] (const RouteResultRows* rows) { return rows == resultsOf[0]; }))
        return sameRouteResults (*resultsOf[0], count, u, v, end);
    for (int r = 0; r < count; ++r)
        for (int s = 0; s < end; ++s)
            if (! sameBits ((*resultsOf[r])[(size_t) s][(size_t) u][(size_t) r], (*resultsOf[r])[(size_t) s][(size_t) v][(size_t) r]))
                return false;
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
