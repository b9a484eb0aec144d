#pragma once

#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cstdint>

namespace vorn
{

/** Maps route slots to their source parameters and route target codes to parameter indices.
    Entries: 0-1 unused; 2-13 the source parameter of routes 1-12; 14-16 the rate parameters of
    LFO 1-3; 17 unused; 18-41 main target codes 0-23; 42-73 C-F target codes 1-32; 74-77 interaction
    target codes 1-4; 78-97 effects target codes 1-20. */
inline constexpr std::array<std::int32_t, 98> routingTable {
    0, 0,
    31, 34, 37, 40, 51, 54, 57, 60, 63, 66, 69, 72,
    30, 44, 45,
    0,
    // main targets 0-23
    0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 17, 18, 19, 6, 14, 7, 15, 20, 21, 30, 44, 45,
    // C-F targets 1-32: oscillators C, D, E, F; position, bend, asymmetry, sync, fold, phase, pitch, level
    97, 98, 99, 100, 101, 102, 103, 104,
    106, 107, 108, 109, 110, 111, 112, 113,
    115, 116, 117, 118, 119, 120, 121, 122,
    124, 125, 126, 127, 128, 129, 130, 131,
    // interaction targets 1-4
    147, 148, 149, 150,
    // effects targets 1-20
    290, 291, 292, 293, 297, 298, 299, 300, 305, 306, 307, 310, 312, 315, 318, 319, 323, 325, 326, 330
};

inline constexpr int routeCount = 12;
inline constexpr int routeTargetListStart = 18;   // first routing-table entry of the 80 target parameters
inline constexpr int routeTargetListSize = 80;
inline constexpr int extraTargetListStart = 24;       // the C-F targets 1-32 in the list, after the 24 main ones
inline constexpr int interactionTargetListStart = 56; // the interaction targets 1-4, after C-F
inline constexpr int fxTargetListStart = 60;          // the effects targets 1-20, after main, C-F and interaction

/** The 80 parameters a route can reach, in routing-table order (main, C-F, interaction, effects). */
inline constexpr std::array<int, routeTargetListSize> routeTargetParameters = [] {
    std::array<int, routeTargetListSize> list {};
    for (int i = 0; i < routeTargetListSize; ++i)
        list[(size_t) i] = routingTable[(size_t) (routeTargetListStart + i)];
    return list;
}();

/** The source parameters `src1` .. `src12`. */
inline constexpr std::array<int, routeCount> routeSourceParameters = [] {
    std::array<int, routeCount> list {};
    for (int i = 0; i < routeCount; ++i)
        list[(size_t) i] = routingTable[(size_t) (2 + i)];
    return list;
}();

/** The rate parameters of LFO 1-3 and their clock parameters. */
inline constexpr std::array<int, 3> lfoRateParameters { param::lfoRate, param::lfo2Rate, param::lfo3Rate };
inline constexpr std::array<int, 3> lfoClockParameters { param::lfo1Clock, param::lfo2Clock, param::lfo3Clock };

/** The seven parameter indices of route 0-11, in the order of a route snapshot. */
struct RouteParameters
{
    int source, mainTarget, depth, extraTarget, interactionTarget, mute, fxTarget;
};

constexpr RouteParameters routeParameters (int route) noexcept
{
    const int s = routeSourceParameters[(size_t) route];
    return { s, s + 1, s + 2, 133 + route, 151 + route, 163 + route, 331 + route };
}

/** The route 0-11 that parameter index belongs to, or -1 when it is none of the 84 route parameters. */
constexpr int routeOfParameter (int index) noexcept
{
    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        if (index == p.source || index == p.mainTarget || index == p.depth || index == p.extraTarget
            || index == p.interactionTarget || index == p.mute || index == p.fxTarget)
            return r;
    }
    return -1;
}

/** A route's code from its parameter value: truncated toward zero and clamped to 0..maxCode. */
constexpr int routeCode (float value, int maxCode) noexcept
{
    return parameterCode (value, 0, maxCode);
}

/** The one parameter a route acts on: the effects target when set, else the interaction target, else
    the C-F target, else the main target. Each value is read as a code first. */
constexpr int routeTargetParameter (float dst, float extDst, float depthDst, float fxDst) noexcept
{
    if (const int fx = routeCode (fxDst, 20); fx != 0)
        return routingTable[(size_t) (77 + fx)];
    if (const int interaction = routeCode (depthDst, 4); interaction != 0)
        return 146 + interaction;
    if (const int extra = routeCode (extDst, 32); extra != 0)
        return routingTable[(size_t) (41 + extra)];
    return routingTable[(size_t) (18 + routeCode (dst, 23))];
}

/** Position 0-79 of parameter index among the route targets, or -1 when a route cannot reach it. */
constexpr int routeTargetPosition (int parameter) noexcept
{
    for (int i = 0; i < routeTargetListSize; ++i)
        if (routeTargetParameters[(size_t) i] == parameter)
            return i;
    return -1;
}

} // namespace vorn
