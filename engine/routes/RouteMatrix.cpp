#include "engine/routes/RouteMatrix.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/modulation/SequencerPitchQuantize.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define VORN_ROUTE_LANES_SSE2 1
#else
 #define VORN_ROUTE_LANES_SSE2 0
#endif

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

int collectActiveRoutes (const float* v, ActiveRouteList& routes) noexcept
{
    const float seqQuant = v[param::seqQuant];
    int count = 0;

    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        const int source = routeCode (v[p.source], modSourceCount - 1);
        const float depth = v[p.depth];
        const float mute = v[p.mute];
        if (source == 0 || depth == 0.0f || mute > muteLimit)
            continue;

        auto& route = routes[(size_t) count++];
        route.source = source;
        route.target = routeTargetParameter (v[p.mainTarget], v[p.extraTarget], v[p.interactionTarget], v[p.fxTarget]);
        const auto& info = parameterTable[(size_t) route.target];
        route.depth = depth;
        route.range = info.max - info.min;
        route.gain = 1.0f - mute;
        route.quantize = source == (int) ModSource::sequencer && isSemitoneParameter (route.target) && seqQuant > 0.5f;
        route.minorScale = ! (seqQuant < 1.5f);
        route.minimum = info.min;
        route.maximum = info.max;
    }
    return count;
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
// Sets the first lanes values (a multiple of four) to value, in the width they are read in.
void fillChunk (float* values, int lanes, float value) noexcept
{
#if VORN_ROUTE_LANES_SSE2
    const __m128 v = _mm_set1_ps (value);
    for (int i = 0; i < lanes; i += 4)
        _mm_store_ps (values + i, v);
#else
    for (int i = 0; i < lanes; ++i)
        values[i] = value;
#endif
}

// Sub-sample i of a source, held at its last value past n (lanes past the run read something real).
float sourceAt (const float* source, int stride, int i, int n) noexcept
{
    return source[(std::ptrdiff_t) std::min (i, n - 1) * stride];
}

// One route over the sub-samples [0, n) of a chunk, added to values (rounded up to whole groups of four).
void applyRouteToChunk (const ActiveRoute& route, const float* source, int stride, int n, float* values) noexcept
{
    const int lanes = (n + 3) & ~3;
#if VORN_ROUTE_LANES_SSE2
    // The clamp of applyRoutes: std::max (v, min) is v < min ? min : v and std::min (v, max) is
    // max < v ? max : v (NaN passes both), which is how maxps (min, v) and minps (max, v) order them.
    const __m128 lo = _mm_set1_ps (route.minimum);
    const __m128 hi = _mm_set1_ps (route.maximum);
    const auto addClamped = [&] (int i, __m128 amount)
    {
        const __m128 v = _mm_add_ps (_mm_load_ps (values + i), amount);
        _mm_store_ps (values + i, _mm_min_ps (hi, _mm_max_ps (lo, v)));
    };
    const auto gather = [&] (int i, auto&& amountOf)
    {
        if (i + 4 <= n)
        {
            const float* x = source + (std::ptrdiff_t) i * stride;
            return _mm_setr_ps (amountOf (x[0]), amountOf (x[stride]), amountOf (x[2 * stride]), amountOf (x[3 * stride]));
        }
        return _mm_setr_ps (amountOf (sourceAt (source, stride, i, n)), amountOf (sourceAt (source, stride, i + 1, n)),
                            amountOf (sourceAt (source, stride, i + 2, n)), amountOf (sourceAt (source, stride, i + 3, n)));
    };
    if (stride == 0)
    {
        const __m128 amount = _mm_set1_ps (routeAmount (route, *source));
        for (int i = 0; i < lanes; i += 4)
            addClamped (i, amount);
    }
    else if (route.quantize)
    {
        for (int i = 0; i < lanes; i += 4)
            addClamped (i, gather (i, [&route] (float x) { return routeAmount (route, x); }));
    }
    else
    {
        // routeAmount's products in its order: ((source x depth) x range) x gain.
        const __m128 depth = _mm_set1_ps (route.depth);
        const __m128 range = _mm_set1_ps (route.range);
        const __m128 gain = _mm_set1_ps (route.gain);
        // A source row of consecutive values (stride 1) is loaded four at a time where four are there.
        for (int i = 0; i < lanes; i += 4)
        {
            const __m128 x = stride == 1 && i + 4 <= n ? _mm_loadu_ps (source + i) : gather (i, [] (float v) { return v; });
            addClamped (i, _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (x, depth), range), gain));
        }
    }
#else
    for (int i = 0; i < lanes; ++i)
        values[i] = std::min (std::max (values[i] + routeAmount (route, sourceAt (source, stride, i, n)), route.minimum),
                              route.maximum);
#endif
}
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
    constexpr int chunk = 64;
    alignas (16) float values[routeCount][chunk]; // per target group
    // Each route's results: its group's values; a route the order leaves out gets zeros.
    alignas (16) static constexpr float leftOut[chunk] {};
    const float* columns[routeCount];
    const int count = routeRunWidth (o); // the routes up to the last in the order
    for (int r = 0; r < count; ++r)
        columns[r] = leftOut;
    for (int g = 0, first = 0; g < groupCount; first = groupEnd[g++])
        for (int k = first; k < groupEnd[g]; ++k)
            columns[order[k]] = values[g];

    for (int start = 0; start < subSamples; start += chunk)
    {
        const int n = std::min (chunk, subSamples - start);
        for (int g = 0, first = 0; g < groupCount; first = groupEnd[g++])
        {
            fillChunk (values[g], (n + 3) & ~3, base[routes[order[first]].target]);
            for (int k = first; k < groupEnd[g]; ++k)
            {
                const auto& route = routes[order[k]];
                const int stride = sources.strides[route.source];
                applyRouteToChunk (route, sources.values[route.source] + (std::ptrdiff_t) start * stride, stride, n, values[g]);
            }
        }

        // Sub-sample by sub-sample, each row of results written whole (four routes by four
        // sub-samples at a time, turned round in registers).
        float* rows = results + (std::ptrdiff_t) start * resultStride;
        int i = 0;
#if VORN_ROUTE_LANES_SSE2
        const int wholeRoutes = count & ~3;
        for (; i + 4 <= n; i += 4)
        {
            float* row = rows + (std::ptrdiff_t) i * resultStride;
            for (int r = 0; r < wholeRoutes; r += 4)
            {
                __m128 a = _mm_load_ps (columns[r] + i);
                __m128 b = _mm_load_ps (columns[r + 1] + i);
                __m128 c = _mm_load_ps (columns[r + 2] + i);
                __m128 d = _mm_load_ps (columns[r + 3] + i);
                _MM_TRANSPOSE4_PS (a, b, c, d);
                _mm_storeu_ps (row + r, a);
                _mm_storeu_ps (row + resultStride + r, b);
                _mm_storeu_ps (row + 2 * resultStride + r, c);
                _mm_storeu_ps (row + 3 * resultStride + r, d);
            }
            for (int r = wholeRoutes; r < count; ++r)
                for (int j = 0; j < 4; ++j)
                    row[(std::ptrdiff_t) j * resultStride + r] = columns[r][i + j];
        }
#endif
        for (; i < n; ++i)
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
    for (int i = 0; i < subSamples; ++i)
    {
        const float* row = from + (std::ptrdiff_t) i * resultStride;
        float* copy = to + (std::ptrdiff_t) i * resultStride;
        int r = 0;
#if VORN_ROUTE_LANES_SSE2
        // As integers, four at a time: the bits move unchanged.
        for (; r + 4 <= width; r += 4)
            _mm_storeu_si128 ((__m128i*) (copy + r), _mm_loadu_si128 ((const __m128i*) (row + r)));
#endif
        for (; r < width; ++r)
            copy[r] = row[r];
    }
}

void findMovingRouteResults (const float* results, int rowStride, int rows, int count, bool* moving) noexcept
{
    // Every row's bits against the first row's: what differs collects in changed (compared as bits,
    // so that -0 and +0 differ and a NaN equals its own copy).
    count = std::clamp (count, 0, routeCount);
    if (count == 0)
        return;
    std::uint32_t changed[routeCount] {};
#if VORN_ROUTE_LANES_SSE2
    // Four routes at a time; a row holds routeCount values, so that the last group stays inside it.
    // The three groups' differences stay in registers through the rows (a group past count is
    // compared too and left unread).
    static_assert (routeCount == 12);
    const int groups = (count + 3) / 4;
    const auto load = [] (const float* at) noexcept { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (at)); };
    const __m128i first0 = load (results), first1 = load (results + 4), first2 = load (results + 8);
    __m128i differs0 = _mm_setzero_si128(), differs1 = differs0, differs2 = differs0;
    for (int i = 1; i < rows; ++i)
    {
        const float* row = results + (std::ptrdiff_t) i * rowStride;
        differs0 = _mm_or_si128 (differs0, _mm_xor_si128 (load (row), first0));
        if (groups > 1)
        {
            differs1 = _mm_or_si128 (differs1, _mm_xor_si128 (load (row + 4), first1));
            differs2 = _mm_or_si128 (differs2, _mm_xor_si128 (load (row + 8), first2));
        }
    }
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (changed), differs0);
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (changed + 4), differs1);
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (changed + 8), differs2);
#else
    for (int i = 1; i < rows; ++i)
        for (int r = 0; r < count; ++r)
        {
            std::uint32_t x, f;
            std::memcpy (&x, results + (std::ptrdiff_t) i * rowStride + r, sizeof x);
            std::memcpy (&f, results + r, sizeof f);
            changed[r] |= x ^ f;
        }
#endif
    for (int r = 0; r < count; ++r)
        moving[r] = changed[r] != 0;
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
