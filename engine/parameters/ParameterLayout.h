#pragma once

#include <JuceHeader.h>

namespace vorn
{

/** One float parameter per table row, in index order, with the row's id, name, range and default. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace vorn
