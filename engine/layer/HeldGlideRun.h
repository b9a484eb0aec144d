#pragma once

#include "engine/layer/EngineLayer.h"

namespace vorn
{

/** A layer whose values have nearly reached their targets (parametersNearlySettled) renders runs on
    held values: each value through a run takes its mean over the run's samples, and the glide goes
    on from where that many samples of smoothing leave it, bit for bit. */

/** Whether the layer's values still glide but nearly settled, so that it may render a run holding
    them. Pure. */
bool layerCanHoldGlide (const EngineLayer& layer) noexcept;

/** Moves the layer's smoothing count samples on: currentValues holds each value's mean over them for
    the run, glideRunEnd where the smoothing ends it. Audio thread; no allocation. */
void holdGlideForRun (EngineLayer& layer, int count) noexcept;

/** After the run (and after every layer that compares its values with this one's has rendered it):
    the smoothed values go on from the run's end. */
void finishHeldGlideRun (EngineLayer& layer) noexcept;

} // namespace vorn
