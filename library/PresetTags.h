#pragma once

#include <JuceHeader.h>

namespace vorn
{

/** The 48 tag menu texts in menu order, "All tags" first; item id = position + 1. */
juce::StringArray getPresetTagNames();

/** Whether a browser entry carries tag tagId (1-48), judged from its category, name and tag text
    (a factory entry's tags or a user preset's notes). tagId 1 or less: always; above 48: never. */
bool presetMatchesTag (const juce::String& category, const juce::String& name, const juce::String& tagText, int tagId);

} // namespace vorn
