#include "engine/routes/RouteMatrix.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/modulation/SequencerPitchQuantize.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
constexpr float muteLimit = 0.999999f;
// Parameters from here on belong to the effects chain, which hears only layer 0's modulated values.
// Everything below acts in each voice, the filter targets included.
constexpr int firstEffectsParameter = param::distOn;

bool isSemitoneParameter (int index) noexcept
{
    return index == param::aTune || index == param::bTune || index == param::cTune || index == param::dTune
        || index == param::eTune || index == param::fTune;
}
} // namespace

bool routeActs (int source, float depth, float mute) noexcept
{
    return source != 0 && depth != 0.0f && ! (mute > muteLimit);
}

int collectActiveRoutes (const float* v, ActiveRouteList& routes) noexcept
{
    std::int8_t numbers[routeCount];
    return collectActiveRoutes (v, routes, numbers);
}

namespace
{
float routeGain (float mute) noexcept
{
    return 1.0f - mute;
}
} // namespace

int collectActiveRoutes (const float* v, ActiveRouteList& routes, std::int8_t* numbers) noexcept
{
    const float seqQuant = v[param::seqQuant];
    int count = 0;

    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        const int source = routeCode (v[p.source], modSourceCount - 1);
        const float depth = v[p.depth];
        const float mute = v[p.mute];
        if (! routeActs (source, depth, mute))
            continue;

        numbers[count] = (std::int8_t) r;
        auto& route = routes[(size_t) count++];
        route.source = source;
        route.target = routeTargetParameter (v[p.mainTarget], v[p.extraTarget], v[p.interactionTarget], v[p.fxTarget]);
        const auto& info = parameterTable[(size_t) route.target];
        route.depth = depth;
        route.range = info.max - info.min;
        route.gain = routeGain (mute);
        route.quantize = source == (int) ModSource::sequencer && isSemitoneParameter (route.target) && seqQuant > 0.5f;
        route.minorScale = ! (seqQuant < 1.5f);
        route.minimum = info.min;
        route.maximum = info.max;
    }
    return count;
}

void refreshRouteAmounts (const float* v, ActiveRoute* routes, const std::int8_t* numbers, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        const auto p = routeParameters (numbers[k]);
        routes[k].depth = v[p.depth];
        routes[k].gain = routeGain (v[p.mute]);
    }
}

float routeAmount (const ActiveRoute& route, float sourceValue) noexcept
{
    const float amount = sourceValue * route.depth * route.range * route.gain;
    if (! route.quantize)
        return amount;
    return route.minorScale ? quantizeToMinorScale (amount) : quantizeToSemitone (amount);
}

void applyRoutes (const ActiveRoute* routes, int count, const ModulationSourceValues& sources, float* working) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto& route = routes[i];
        const float value = working[route.target] + routeAmount (route, sources[(size_t) route.source]);
        working[route.target] = std::min (std::max (value, route.minimum), route.maximum);
    }
}

namespace
{
// Sub-sample i of a source, held at its last value past n (lanes past the run read something real).
float sourceAt (const float* source, int stride, int i, int n) noexcept
{
    return source[(std::ptrdiff_t) std::min (i, n - 1) * stride];
}

// A run's sub-samples are worked out in chunks of this many.
constexpr int routeChunk = 64;

#define VORN_LANE_KERNELS "engine/routes/RouteMatrixKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

/** The route runs' kernels of one level (RouteMatrixKernels.inc).
    - chunkValues: the values of a chunk's sub-samples [start, start + n) (n at most routeChunk): each
      target group's value in base with its routes added and clamped, group g's in values[g] (the
      sub-samples rounded up to whole fours).
    - turnRows: the rows of results of the first sub-samples, turned from the routes' columns; returns
      how many (the caller writes the rest).
    - copyRows, findMoving: copyRouteResultsRun and findMovingRouteResults (count 1..routeCount). */
struct RouteMatrixKernels
{
    void (*chunkValues) (const ActiveRoute* routes, const RouteRunOrder& o, const RouteSourceRun& sources, int start, int n,
                         const float* base, float (*values)[routeChunk]) noexcept;
    int (*turnRows) (const float* const* columns, int count, int n, float* rows, int resultStride) noexcept;
    void (*copyRows) (const float* from, float* to, int subSamples, int width, int resultStride) noexcept;
    void (*findMoving) (const float* results, int rowStride, int rows, int count, bool* moving) noexcept;
};

// Without the lanes, one value after another.
[[maybe_unused]] void chunkValuesScalar (const ActiveRoute* routes, const RouteRunOrder& o, const RouteSourceRun& sources, int start,
                                         int n, const float* base, float (*values)[routeChunk]) noexcept
{
    for (int g = 0, first = 0; g < o.groupCount; first = o.groupEnd[g++])
    {
        for (int i = 0; i < n; ++i)
            values[g][i] = base[routes[o.routes[first]].target];
        for (int k = first; k < o.groupEnd[g]; ++k)
        {
            const auto& route = routes[o.routes[k]];
            const int stride = sources.strides[route.source];
            const float* source = sources.values[route.source] + (std::ptrdiff_t) start * stride;
            for (int i = 0; i < n; ++i)
                values[g][i] = std::min (std::max (values[g][i] + routeAmount (route, sourceAt (source, stride, i, n)), route.minimum),
                                         route.maximum);
        }
    }
}

[[maybe_unused]] int turnRowsScalar (const float* const*, int, int, float*, int) noexcept { return 0; }

[[maybe_unused]] void copyRowsScalar (const float* from, float* to, int subSamples, int width, int resultStride) noexcept
{
    for (int i = 0; i < subSamples; ++i)
        std::memcpy (to + (std::ptrdiff_t) i * resultStride, from + (std::ptrdiff_t) i * resultStride, sizeof (float) * (size_t) width);
}

[[maybe_unused]] void findMovingScalar (const float* results, int rowStride, int rows, int count, bool* moving) noexcept
{
    std::uint32_t changed[routeCount] {};
    for (int i = 1; i < rows; ++i)
        for (int r = 0; r < count; ++r)
        {
            std::uint32_t x, f;
            std::memcpy (&x, results + (std::ptrdiff_t) i * rowStride + r, sizeof x);
            std::memcpy (&f, results + r, sizeof f);
            changed[r] |= x ^ f;
        }
    for (int r = 0; r < count; ++r)
        moving[r] = changed[r] != 0;
}

#define VORN_ROUTE_KERNELS(ns) RouteMatrixKernels { ns::chunkValues, ns::turnRows, ns::copyRows, ns::findMoving }
const KernelsByLevel<RouteMatrixKernels> routeMatrixKernels VORN_EACH_LEVEL (
    VORN_ROUTE_KERNELS, (RouteMatrixKernels { chunkValuesScalar, turnRowsScalar, copyRowsScalar, findMovingScalar }));
#undef VORN_ROUTE_KERNELS
} // namespace

RouteRunOrder orderRoutesByTarget (const ActiveRoute* routes, int count) noexcept
{
    RouteRunOrder o;
    bool taken[routeCount] {};
    int k = 0;
    for (int r = 0; r < count; ++r)
    {
        if (taken[r])
            continue;
        for (int q = r; q < count; ++q)
            if (! taken[q] && routes[q].target == routes[r].target)
            {
                taken[q] = true;
                o.routes[k++] = q;
            }
        o.groupEnd[o.groupCount++] = k;
    }
    return o;
}

RouteRunOrder keepRouteGroups (const RouteRunOrder& order, std::uint32_t leftOut) noexcept
{
    RouteRunOrder kept;
    int k = 0;
    for (int g = 0, first = 0; g < order.groupCount; first = order.groupEnd[g++])
    {
        if (((leftOut >> order.routes[first]) & 1) != 0)
            continue;
        for (int i = first; i < order.groupEnd[g]; ++i)
            kept.routes[k++] = order.routes[i];
        kept.groupEnd[kept.groupCount++] = k;
    }
    return kept;
}

void applyRoutesRun (const ActiveRoute* routes, const RouteRunOrder& o, const RouteSourceRun& sources, int subSamples,
                     const float* base, float* results, int resultStride) noexcept
{
    const int* order = o.routes;
    const int* groupEnd = o.groupEnd;
    const int groupCount = o.groupCount;
    alignas (64) float values[routeCount][routeChunk]; // per target group
    // Each route's results: its group's values; a route the order leaves out gets zeros.
    alignas (64) static constexpr float leftOut[routeChunk] {};
    const float* columns[routeCount];
    const int count = routeRunWidth (o); // the routes up to the last in the order
    for (int r = 0; r < count; ++r)
        columns[r] = leftOut;
    for (int g = 0, first = 0; g < groupCount; first = groupEnd[g++])
        for (int k = first; k < groupEnd[g]; ++k)
            columns[order[k]] = values[g];

    const auto& kernels = routeMatrixKernels.taken();
    for (int start = 0; start < subSamples; start += routeChunk)
    {
        const int n = std::min (routeChunk, subSamples - start);
        kernels.chunkValues (routes, o, sources, start, n, base, values);

        // Sub-sample by sub-sample, each row of results written whole.
        float* rows = results + (std::ptrdiff_t) start * resultStride;
        for (int i = kernels.turnRows (columns, count, n, rows, resultStride); i < n; ++i)
        {
            float* row = rows + (std::ptrdiff_t) i * resultStride;
            for (int r = 0; r < count; ++r)
                row[r] = columns[r][i];
        }
    }
}

bool sameRouteSourcesRun (const ActiveRoute* routes, const RouteRunOrder& order, const RouteSourceRun& a,
                          const RouteSourceRun& b, int subSamples) noexcept
{
    const int routesInOrder = order.groupCount > 0 ? order.groupEnd[order.groupCount - 1] : 0;
    for (int k = 0; k < routesInOrder; ++k)
    {
        const int source = routes[order.routes[k]].source;
        const float* x = a.values[source];
        const float* y = b.values[source];
        const std::ptrdiff_t strideX = a.strides[source], strideY = b.strides[source];
        // A held source (stride 0) is one value; bits, so that -0 and +0 differ and a NaN meets its copy.
        const int n = strideX == 0 && strideY == 0 ? std::min (subSamples, 1) : subSamples;
        if (strideX == 1 && strideY == 1)
        {
            if (std::memcmp (x, y, sizeof (float) * (size_t) n) != 0)
                return false;
            continue;
        }
        for (int i = 0; i < n; ++i)
            if (std::memcmp (x + i * strideX, y + i * strideY, sizeof (float)) != 0)
                return false;
    }
    return true;
}

int routeRunWidth (const RouteRunOrder& order) noexcept
{
    int width = 0;
    for (int g = 0, first = 0; g < order.groupCount; first = order.groupEnd[g++])
        for (int k = first; k < order.groupEnd[g]; ++k)
            width = std::max (width, order.routes[k] + 1);
    return width;
}

void copyRouteResultsRun (const float* from, float* to, int subSamples, int width, int resultStride) noexcept
{
    routeMatrixKernels.taken().copyRows (from, to, subSamples, width, resultStride);
}

void findMovingRouteResults (const float* results, int rowStride, int rows, int count, bool* moving) noexcept
{
    // Every row's bits against the first row's (compared as bits, so that -0 and +0 differ and a NaN
    // equals its own copy).
    count = std::clamp (count, 0, routeCount);
    if (count == 0)
        return;
    routeMatrixKernels.taken().findMoving (results, rowStride, rows, count, moving);
}

bool canShareModulation (bool unisonActive, const ActiveRoute* routes, int count) noexcept
{
    if (! unisonActive)
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto& route = routes[i];
        // A sharing layer reads its random sources one output sample late (they are not in the cache),
        // which only the effects may do without changing the sound.
        const bool randomIntoVoice = route.target < firstEffectsParameter
                                  && (route.source == (int) ModSource::randomHold || route.source == (int) ModSource::randomSmooth);
        const bool lfoRate = route.target == param::lfoRate || route.target == param::lfo2Rate || route.target == param::lfo3Rate;
        if (randomIntoVoice || lfoRate)
            return false;
    }
    return true;
}

} // namespace vorn
