#pragma once

#include "engine/routes/RouteCodes.h"
#include "engine/parameters/RoutingTable.h"

#include <array>

namespace vorn
{

/** A route that acts in this output sample, resolved once from the smoothed values. */
struct ActiveRoute
{
    int source = 0;          // `ModSource` 1-14
    int target = 0;          // parameter index
    float depth = 0.0f;      // smoothed depth
    float range = 0.0f;      // maximum - minimum of the target
    float gain = 1.0f;       // 1 - smoothed mute
    bool quantize = false;   // sequencer to a semitone parameter with pitch quantisation on
    bool minorScale = false; // quantise to the minor scale instead of whole semitones
    float minimum = 0.0f;    // target range, for the clamp after the route
    float maximum = 0.0f;
};

using ActiveRouteList = std::array<ActiveRoute, routeCount>;

/** Source values of one voice in one sub-sample, indexed by `ModSource` code (entry 0, "Off", is 0). */
using ModulationSourceValues = std::array<float, modSourceCount>;

/** Collects the routes that act, in route order, from the smoothed parameter values: a route acts when
    its source code is not 0, its depth is not 0 and its mute is at most 0.999999. Returns their count. */
int collectActiveRoutes (const float* smoothedValues, ActiveRouteList& routes) noexcept;

/** The change one route adds to its target for a source value, in the target's own unit. */
float routeAmount (const ActiveRoute& route, float sourceValue) noexcept;

/** Adds the routes, in order, to the working values, clamping the target to its range after every route. */
void applyRoutes (const ActiveRoute* routes, int count, const ModulationSourceValues& sources, float* working) noexcept;

/** Whether unison layers may take layer 0's envelope, LFO and sequencer results: only with unison on
    and no active route that reads a random source into a parameter that acts per voice (anything
    below the effects parameters, filters included) or modulates an LFO rate. */
bool canShareModulation (bool unisonActive, const ActiveRoute* routes, int count) noexcept;

} // namespace vorn
