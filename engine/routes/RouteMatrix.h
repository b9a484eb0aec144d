#pragma once

#include "engine/routes/RouteCodes.h"
#include "engine/parameters/RoutingTable.h"

#include <array>
#include <cstdint>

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

/** Whether a route with this source code, smoothed depth and smoothed mute acts. */
bool routeActs (int source, float depth, float mute) noexcept;

/** Collects the routes that act, in route order, from the smoothed parameter values: a route acts when
    its source code is not 0, its depth is not 0 and its mute is at most 0.999999. Returns their count. */
int collectActiveRoutes (const float* smoothedValues, ActiveRouteList& routes) noexcept;

/** collectActiveRoutes, keeping also each active route's number (0 to routeCount - 1) in numbers. */
int collectActiveRoutes (const float* smoothedValues, ActiveRouteList& routes, std::int8_t* numbers) noexcept;

/** What collectActiveRoutes gives for count routes it collected (their numbers in numbers) where the
    same routes act and only depths and mutes have moved since: their depths and gains read again. */
void refreshRouteAmounts (const float* smoothedValues, ActiveRoute* routes, const std::int8_t* numbers, int count) noexcept;

/** The change one route adds to its target for a source value, in the target's own unit. */
float routeAmount (const ActiveRoute& route, float sourceValue) noexcept;

/** Adds the routes, in order, to the working values, clamping the target to its range after every route. */
void applyRoutes (const ActiveRoute* routes, int count, const ModulationSourceValues& sources, float* working) noexcept;

/** A voice's source values over a run of sub-samples: source s at sub-sample i is
    values[s][i * strides[s]] (a stride of 0 holds one value through the run). Entry 0 ("Off") is not read. */
struct RouteSourceRun
{
    const float* values[modSourceCount] {};
    int strides[modSourceCount] {};
};

/** The active routes grouped by target (first appearance first), in route order within each group:
    routes[groupEnd[g - 1] .. groupEnd[g]) are group g's (groupEnd[-1] read as 0). */
struct RouteRunOrder
{
    int routes[routeCount] {};
    int groupEnd[routeCount] {};
    int groupCount = 0;
};

RouteRunOrder orderRoutesByTarget (const ActiveRoute* routes, int count) noexcept;

/** The groups of order whose routes are not in leftOut (bit r for route r; the routes of a group
    share a target, so a group is left out whole where its first route is), in the same order. */
RouteRunOrder keepRouteGroups (const RouteRunOrder& order, std::uint32_t leftOut) noexcept;

/** applyRoutes for one voice over subSamples sub-samples, each starting from the smoothed values base:
    results[i * resultStride + r] receives the value of route r's target after all routes at sub-sample
    i (routes that share a target all receive its final value). Routes to different targets do not
    meet, so that target after target, route after route over the run (order from orderRoutesByTarget)
    gives what applyRoutes gives sub-sample by sub-sample, bit for bit. An order that leaves groups
    out (keepRouteGroups) works out only the routes it holds: the places of the others before its
    last route receive 0, those after it are not written. */
void applyRoutesRun (const ActiveRoute* routes, const RouteRunOrder& order, const RouteSourceRun& sources,
                     int subSamples, const float* base, float* results, int resultStride) noexcept;

/** Whether two voices' sources give every route of order the same values, bit for bit, over the
    sub-samples [0, subSamples): then applyRoutesRun gives both voices the same results. */
bool sameRouteSourcesRun (const ActiveRoute* routes, const RouteRunOrder& order, const RouteSourceRun& a,
                          const RouteSourceRun& b, int subSamples) noexcept;

/** What applyRoutesRun with order writes into each row: the places before its last route's and that one. */
int routeRunWidth (const RouteRunOrder& order) noexcept;

/** The rows applyRoutesRun wrote for one voice (subSamples rows of width values, resultStride apart)
    copied to another's. */
void copyRouteResultsRun (const float* from, float* to, int subSamples, int width, int resultStride) noexcept;

/** For each of count routes, whether its result moves over rows rows of results (row i at
    results + i * rowStride, route r at [r], each row routeCount values long): whether any row's bits
    differ from the first row's. */
void findMovingRouteResults (const float* results, int rowStride, int rows, int count, bool* moving) noexcept;

/** Whether unison layers may take layer 0's envelope, LFO and sequencer results: only with unison on
    and no active route that reads a random source into a parameter that acts per voice (anything
    below the effects parameters, filters included) or modulates an LFO rate. */
bool canShareModulation (bool unisonActive, const ActiveRoute* routes, int count) noexcept;

} // namespace vorn
