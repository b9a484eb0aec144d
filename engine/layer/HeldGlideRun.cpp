/*
 * Steps a layer's smoothing over a run at once; each hold needs its finish, or smoothing would go
 * on from the means.
 */
#include "engine/layer/HeldGlideRun.h"

#include "engine/parameters/ParameterSmoothing.h"

#include <utility>

namespace vorn
{

bool layerCanHoldGlide (const EngineLayer& layer) noexcept
{
    return parametersNearlySettled (layer.currentValues.data(), layer.targetValues.data());
}

void holdGlideForRun (EngineLayer& layer, int count) noexcept
{
    smoothParametersOver (layer.currentValues.data(), layer.targetValues.data(), layer.smoothingCoefficient, count,
                          layer.glideRunEnd.data());
    // Smoothing left the means in glideRunEnd and the end values in currentValues.
    std::swap (layer.currentValues, layer.glideRunEnd);
}

void finishHeldGlideRun (EngineLayer& layer) noexcept
{
    layer.currentValues = layer.glideRunEnd;
}

} // namespace vorn
