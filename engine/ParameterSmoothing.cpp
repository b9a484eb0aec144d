#include "engine/ParameterSmoothing.h"

#include "engine/RoutingTable.h"

#include <cmath>

namespace vorn
{

namespace
{
float truncated (float v) noexcept { return std::trunc (v); }
} // namespace

float parameterSmoothingCoefficient (double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / (sampleRate * 0.005)));
}

bool structuralChangePending (const float* current, const float* target) noexcept
{
    if (truncated (current[param::route]) != truncated (target[param::route]))
        return true;

    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        if (current[p.source] != target[p.source] || current[p.mainTarget] != target[p.mainTarget])
            return true;
    }

    for (int i = param::extDst1; i <= param::bModSource; ++i)
        if (current[i] != target[i])
            return true;

    for (int i = param::depthDst1; i <= param::depthDst12; ++i)
        if (current[i] != target[i])
            return true;

    return false;
}

void smoothParameters (float* current, const float* target, float coefficient) noexcept
{
    for (int i = 0; i < parameterCount; ++i)
    {
        // In float the one-pole stalls a few ulps short of its target once the step rounds away
        // (about 7e-6 below 1.0 at 48 kHz); it then takes the target, so that a value always arrives
        // (a mute reaches 1 and its route stops acting). Stepped parameters take it at once.
        const float c = current[i];
        const float t = target[i];
        const float next = c + (t - c) * coefficient;
        current[i] = (next == c || steppedParameters[(size_t) i]) ? t : next;
    }
}

} // namespace vorn
