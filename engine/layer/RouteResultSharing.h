#pragma once

#include "engine/routes/RouteMatrix.h"

#include <cstdint>

namespace vorn
{

struct EngineLayer;

/** Which of a unison layer's active routes (bit r for route r) give exactly the route results that
    source kept of its last run, computed at the same sub-samples, so that the layer may take them
    instead of applying its own: none unless both act the same routes and every value the routes
    read besides their sources' rows is the same bit for bit in both layers (the macros, the wheels
    and pressure, every voice's note, velocity and channel); then each route whose target holds the
    same smoothed value bit for bit in both (the detuned semitones differ) and, unless randomAlike,
    whose target no route from a random source reaches (a layer that takes shared modulation holds
    those one output sample late; one whose modulation starts alike, modulationStartsAlike, reads
    source's). Routes into one target are taken all or none. Pure. */
std::uint32_t routeResultsToTake (const EngineLayer& layer, const EngineLayer& source, const ActiveRoute* routes,
                                  int count, bool randomAlike) noexcept;

} // namespace vorn
