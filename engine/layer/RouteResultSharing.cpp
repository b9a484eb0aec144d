/*
 * Compares two layers and answers with a bit mask of the routes whose cached results one can take
 * from the other. Checks that concern the whole layer come first, and one difference there ends
 * with an empty mask. Only then is each route judged by its target. Both layers are only read.
 */
#include "engine/layer/RouteResultSharing.h"

#include "engine/layer/EngineLayer.h"
#include "engine/dsp/SameBits.h"


namespace vorn
{

namespace
{
bool sameRoute (const ActiveRoute& a, const ActiveRoute& b) noexcept
{
    // The floats are compared by their bits, so 0.0f and -0.0f count as different.
    return a.source == b.source && a.target == b.target && sameBits (a.depth, b.depth) && sameBits (a.range, b.range)
        && sameBits (a.gain, b.gain) && a.quantize == b.quantize && a.minorScale == b.minorScale
        && sameBits (a.minimum, b.minimum) && sameBits (a.maximum, b.maximum);
}

bool readsRandomSource (const ActiveRoute& route) noexcept
{
    return route.source == (int) ModSource::randomHold || route.source == (int) ModSource::randomSmooth;
}
} // namespace

std::uint32_t routeResultsToTake (const EngineLayer& layer, const EngineLayer& source, const ActiveRoute* routes,
                                  int count, bool randomAlike) noexcept
{
    if (count != source.cachedRouteCount)
        return 0;
    // Routes are compared index by index, so the same routes in another order give 0.
    for (int r = 0; r < count; ++r)
        if (! sameRoute (routes[r], source.cachedRoutes[(size_t) r]))
            return 0;

    const auto& current = layer.currentValues;
    const auto& sourceCurrent = source.currentValues;
    if (! sameBits (current[(size_t) param::macro1], sourceCurrent[(size_t) param::macro1])
        || ! sameBits (current[(size_t) param::macro2], sourceCurrent[(size_t) param::macro2])
        || ! sameBits (layer.modWheel, source.modWheel) || ! sameBits (layer.channelPressure, source.channelPressure))
        return 0;

    // Every voice slot counts, whether or not it sounds.
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const auto& a = layer.voices[(size_t) v];
        const auto& b = source.voices[(size_t) v];
        if (a.note != b.note || a.channel != b.channel || ! sameBits (a.velocity, b.velocity))
            return 0;
    }

    // A route's result is its target's value after all routes into it: a target is taken whole.
    // Unless randomAlike, a target that a route from a random source reaches is not taken.
    std::uint32_t randomRoutes = 0;
    // One bit per route in 32 bits: count must not exceed 32.
    for (int q = 0; q < count && ! randomAlike; ++q)
        randomRoutes |= readsRandomSource (routes[q]) ? 1u << q : 0u;
    std::uint32_t taken = 0;
    for (int r = 0; r < count; ++r)
    {
        const int target = routes[r].target;
        bool alike = sameBits (current[(size_t) target], sourceCurrent[(size_t) target]);
        // Each step clears the lowest set bit: 0b1010 visits routes 1 and 3.
        for (std::uint32_t left = randomRoutes; left != 0 && alike; left &= left - 1u)
            alike = routes[__builtin_ctz (left)].target != target;
        // If routes 0 and 2 share a target and route 2 is random, both bits stay clear.
        taken |= alike ? 1u << r : 0u;
    }
    return taken;
}

} // namespace vorn
