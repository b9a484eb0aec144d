#pragma once

#include "engine/sounddata/FactoryPreset.h"

#include <initializer_list>

namespace vorn
{

/** A new shared, enabled, immutable contour of the given points {x, y, curve}. */
FactoryPreset::ContourHandle makeFactoryContour (std::initializer_list<BreakpointPoint> points);

/** Motion contour shape 0-5 as a new shared contour (an empty handle for any other shape). */
FactoryPreset::ContourHandle makeMotionContour (int shape);

} // namespace vorn
