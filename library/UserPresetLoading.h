#pragma once

#include <JuceHeader.h>

class VornProcessor;

namespace vorn::browser
{

enum class UserPresetLoad
{
    loaded,
    unreadable, // bad id, missing, empty, over 2 MiB, not a regular file, not the preset it names
    refused     // read, but the processor's restore refused it
};

/** Loads the user preset `id` of the folder into the processor: the id is checked before a path is
    made, then a regular file within 2 MiB, the guarded parse, root "Tindrel" and the same
    "userPresetId"; success is read from stateRevision. */
UserPresetLoad loadUserPresetFile (VornProcessor& processor, const juce::File& folder, const juce::String& id);

/** The status line for a failed load. */
juce::String userPresetLoadMessage (UserPresetLoad result);

} // namespace vorn::browser
