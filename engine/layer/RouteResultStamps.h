#pragma once

#include "engine/layer/EngineLayer.h"

#include <cstdint>

namespace vorn
{

using RouteResultRows = decltype (EngineLayer::routeResultCache);

/** Whether voices u and v have the same route results, bit for bit, over the first count routes at
    the sub-samples before end. */
bool sameRouteResults (const RouteResultRows& results, int count, int u, int v, int end) noexcept;

/** The same, where each route r's results lie in *resultsOf[r] (a layer that takes some of them from
    another layer). */
bool sameRouteResults (const RouteResultRows* const* resultsOf, int count, int u, int v, int end) noexcept;

/** The stamps of one run's voices by their route results: a voice whose results are those of the
    voice stamped just before it takes that voice's stamp; any other takes a new one from counter (the
    layer's, which only grows, so that no stamp comes back). Within the run the voices read the same
    smoothed values, so one stamp means the same values throughout: what was worked out from one
    voice's values (a kept moving chunk) serves the next without comparing them. */
class RouteResultStamps
{
public:
    explicit RouteResultStamps (std::uint64_t& stampCounter) noexcept : counter (stampCounter) {}

    /** Voice v's stamp, where likeVoice is the voice whose route results v's are (-1: none known). */
    std::uint64_t stampFor (int v, int likeVoice) noexcept;

private:
    std::uint64_t& counter;
    int lastVoice = -1;
    std::uint64_t lastStamp = 0;
};

} // namespace vorn
