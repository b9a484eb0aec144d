#pragma once

#include <JuceHeader.h>

/** The texts of the tag menu in menu order, "All tags" first (48 items, ids 1-48). */
juce::StringArray getPresetTagNames();
