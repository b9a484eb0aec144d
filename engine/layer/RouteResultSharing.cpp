#include "engine/layer/RouteResultSharing.h"

#include "engine/layer/EngineLayer.h"
#include "engine/layer/SameBits.h"

#include <cstring>

namespace vorn
{

namespace
{
bool sameRoute (const ActiveRoute& a, const ActiveRoute& b) noexcept
{
    return a.source == b.source && a.target == b.target && sameBits (a.depth, b.depth) && sameBits (a.range, b.range)
        && sameBits (a.gain, b.gain) && a.quantize == b.quantize && a.minorScale == b.minorScale
        && sameBits (a.minimum, b.minimum) && sameBits (a.maximum, b.maximum);
}

bool readsRandomSource (const ActiveRoute& route) noexcept
{
    return route.source == (int) ModSource::randomHold || route.source == (int) ModSource::randomSmooth;
}
} // namespace

bool canTakeRouteResults (const EngineLayer& layer, const EngineLayer& source, const ActiveRoute* routes,
                          int count) noexcept
{
    if (! source.routeResultCacheValid || count != source.cachedRouteCount)
        return false;

    const auto& current = layer.currentValues;
    const auto& sourceCurrent = source.currentValues;
    for (int r = 0; r < count; ++r)
    {
        const auto& route = routes[r];
        if (! sameRoute (route, source.cachedRoutes[(size_t) r]) || readsRandomSource (route)
            || ! sameBits (current[(size_t) route.target], sourceCurrent[(size_t) route.target]))
            return false;
    }

    if (! sameBits (current[(size_t) param::macro1], sourceCurrent[(size_t) param::macro1])
        || ! sameBits (current[(size_t) param::macro2], sourceCurrent[(size_t) param::macro2])
        || std::memcmp (layer.modWheel.data(), source.modWheel.data(), sizeof (layer.modWheel)) != 0
        || std::memcmp (layer.channelPressure.data(), source.channelPressure.data(), sizeof (layer.channelPressure)) != 0)
        return false;

    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const auto& a = layer.voices[(size_t) v];
        const auto& b = source.voices[(size_t) v];
        if (a.note != b.note || a.channel != b.channel || ! sameBits (a.velocity, b.velocity))
            return false;
    }
    return true;
}

std::uint32_t routesAlikeInStep (const EngineLayer& layer, const EngineLayer& source, const ActiveRoute* routes,
                                 int count) noexcept
{
    if (count != source.cachedRouteCount)
        return 0;
    for (int r = 0; r < count; ++r)
        if (! sameRoute (routes[r], source.cachedRoutes[(size_t) r]))
            return 0;

    std::uint32_t alike = 0;
    for (int r = 0; r < count; ++r)
    {
        const auto target = (size_t) routes[r].target;
        if (sameBits (layer.currentValues[target], source.currentValues[target]))
            alike |= 1u << r;
    }
    return alike;
}

} // namespace vorn
