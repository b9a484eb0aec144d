#pragma once

#include "engine/routes/RouteMatrix.h"

#include <cstdint>

namespace vorn
{

struct EngineLayer;

/** Whether a unison layer may take source's route results for this output sample instead of applying
    its own routes: source kept results in this output sample, both act the same routes, no route reads
    a random source (a layer that takes shared modulation holds those one output sample late), and
    every value the routes read is the same bit for bit in both layers: the targets' smoothed values,
    the macros, the wheels and pressure, and every voice's note, velocity and channel. Then applying
    the routes would give exactly what source kept. Pure. */
bool canTakeRouteResults (const EngineLayer& layer, const EngineLayer& source, const ActiveRoute* routes,
                          int count) noexcept;

/** For a layer whose modulation starts as source's last run did (modulationStartsAlike, so that
    every route source reads the same), which of its active routes (bit r for route r) give exactly
    the results source kept of that run: none unless both act the same routes, else each route whose
    target holds the same smoothed value bit for bit in both (the detuned semitones differ). Pure. */
std::uint32_t routesAlikeInStep (const EngineLayer& layer, const EngineLayer& source, const ActiveRoute* routes,
                                 int count) noexcept;

} // namespace vorn
