#include "library/FavoriteKeys.h"

#include <algorithm>

namespace vorn::favorites
{

juce::StringArray parseFavoriteKeys (const juce::String& text)
{
    auto keys = juce::StringArray::fromLines (text);
    auto& lines = keys.strings;

    // Each step is one pass (or a sort): StringArray's own removals shift the array once per removal.
    const auto blank = std::remove_if (lines.begin(), lines.end(),
                                       [] (const juce::String& line) { return ! line.containsNonWhitespaceChars(); });
    lines.removeLast ((int) (lines.end() - blank));

    std::sort (lines.begin(), lines.end());
    const auto repeated = std::unique (lines.begin(), lines.end());
    lines.removeLast ((int) (lines.end() - repeated));
    return keys;
}

bool sortedKeysContain (const juce::StringArray& sorted, const juce::String& key)
{
    return std::binary_search (sorted.begin(), sorted.end(), key);
}

} // namespace vorn::favorites
