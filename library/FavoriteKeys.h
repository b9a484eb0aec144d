#pragma once

#include <JuceHeader.h>

namespace vorn::favorites
{

/** The keys of a favorites file's text: one per line (LF, CR LF or CR), blank lines left out, each
    key once, sorted case-sensitively by character code. Sorts, then drops neighbours that are equal:
    n log n, however many lines and duplicates the file holds. */
juce::StringArray parseFavoriteKeys (const juce::String& text);

/** Whether sorted (case-sensitive, by character code) holds key: a binary search. */
bool sortedKeysContain (const juce::StringArray& sorted, const juce::String& key);

} // namespace vorn::favorites
