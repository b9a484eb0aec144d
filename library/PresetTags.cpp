/*
 * Supplies the tag menu texts and decides whether a preset carries a chosen tag. Both rest on one
 * table whose order sets the ids, so moving a name changes what an id means. Ids 2-8 match through
 * keyword groups, higher ids by their own name.
 */
#include "library/PresetTags.h"

#include <array>
#include <initializer_list>

namespace vorn
{

namespace
{
constexpr std::array<const char*, 48> tagNames {
    "All tags", "Bass", "Lead", "Pad", "Pluck", "Rhythmic", "Keys", "Texture", "Heavy", "Sub", "808", "Reese",
    "Growl", "Vowel", "Talking", "Motion", "Metallic", "Digital", "FM", "Ring", "Fold", "Sync", "Glide", "Unison",
    "Noise", "Dark", "Bright", "Wide", "Mono", "Atmospheric", "Drone", "Evolving", "Percussive", "Sequence", "Gate", "Pitch",
    "Odd Rhythm", "Bell", "Morph", "Experimental", "Aggressive", "Distorted", "Filtered", "Phaser", "Flanger", "Chorus", "Delay", "Reverb"
};

// Keyword groups of the tags with ids 2-8, matched as whole lower-case words.
const std::initializer_list<const char*> keywordGroups[7] {
    { "bass", "808", "reese" },
    { "lead", "leads" },
    { "pad", "pads", "drone", "drones" },
    { "pluck", "plucks", "plucked" },
    { "rhythmic", "rhythm", "sequence", "sequences", "sequenced", "gate", "pulse", "arp", "arpeggio" },
    { "keys", "key", "bell", "bells" },
    { "texture", "textures", "noise", "experimental", "drone", "drones" },
};

// The hyphen separates too, so "sub-bass" gives the words "sub" and "bass".
constexpr const char* wordSeparators = " /-_.,:;()[]\r\n\t";
} // namespace

juce::StringArray getPresetTagNames()
{
    juce::StringArray names;
    for (const auto* name : tagNames)
        names.add (name);
    return names;
}

bool presetMatchesTag (const juce::String& category, const juce::String& name, const juce::String& tagText, int tagId)
{
    if (tagId <= 1)
        return true;
    if (tagId > (int) tagNames.size())
        return false;

    const auto text = (category + " " + name + " " + tagText).toLowerCase();

    // No quote characters: a '"' in user notes is an ordinary character of a word.
    juce::StringArray words;
    words.addTokens (text, wordSeparators, "");

    if (tagId <= 8)
    {
        // Id 2 reads the first group and id 8 the seventh. Groups may overlap: "drone" matches
        // both id 4 and id 8.
        for (const auto* keyword : keywordGroups[tagId - 2])
            if (words.contains (keyword))
                return true;
        return false;
    }

    // Ids start at 1, so id 9 reads position 8, "Heavy".
    const auto tag = juce::String (tagNames[(size_t) (tagId - 1)]).toLowerCase();
    // The words were split at spaces, so "odd rhythm" could not be found among them and is
    // searched for in the whole text.
    if (tag.containsChar (' '))
        return text.contains (tag);
    return words.contains (tag);
}

} // namespace vorn
