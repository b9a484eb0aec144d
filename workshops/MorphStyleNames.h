#pragma once

#include <JuceHeader.h>

namespace vorn
{

/** The names of the morph styles 0-3 in box order (item ID = style + 1). */
juce::StringArray getMorphStyleNames();

} // namespace vorn
