#pragma once

#include <JuceHeader.h>

namespace vorn
{

inline constexpr int numBuiltInShapes = 10;

/** One value (-1..1) of built-in shape 0-9 at a phase: the motion shapes (LFO shapes) when motion
    is true, the wave shapes otherwise. A phase outside 0-1 is wrapped; a shape outside 0-9 gives 0. */
float shapeValue (int shape, double phase, bool motion) noexcept;

/** The ten shape names in shape order: the motion list when motion is true, else the wave list. */
juce::StringArray getShapeNames (bool motion);

} // namespace vorn
