#include "library/PresetTags.h"

juce::StringArray getPresetTagNames()
{
    return { "All tags", "Bass", "Lead", "Pad", "Pluck", "Rhythmic", "Keys", "Texture", "Heavy", "Sub", "808", "Reese",
             "Growl", "Vowel", "Talking", "Motion", "Metallic", "Digital", "FM", "Ring", "Fold", "Sync", "Glide", "Unison",
             "Noise", "Dark", "Bright", "Wide", "Mono", "Atmospheric", "Drone", "Evolving", "Percussive", "Sequence", "Gate",
             "Pitch", "Odd Rhythm", "Bell", "Morph", "Experimental", "Aggressive", "Distorted", "Filtered", "Phaser",
             "Flanger", "Chorus", "Delay", "Reverb" };
}
