#include "engine/routes/RouteMatrix.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/modulation/SequencerPitchQuantize.h"

#include <algorithm>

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
