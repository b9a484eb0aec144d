/*
 * Measures a text in one pass without building anything, counting bracket depth through a visitor
 * that ends the scan early.
 */
#include "updates/BoundedJson.h"

#include "updates/JsonTextScan.h"

namespace vorn::updates
{

namespace
{
    constexpr int maxDepth = 16;
}

bool isBoundedJson (const juce::String& text, std::uint64_t maxBytes)
{
    if (static_cast<std::uint64_t> (text.getNumBytesAsUTF8()) > maxBytes)
        return false;

    int depth = 0;

    const auto scan = scanJsonOutsideStrings (text, [&depth] (juce::juce_wchar c)
    {
        if (c == '[' || c == '{')
            return ++depth <= maxDepth;

        // Both bracket kinds share one counter, so "[}" counts as balanced.
        if (c == ']' || c == '}')
            return --depth >= 0;

        return true;
    });

    return scan == JsonTextScan::complete && depth == 0;
}

} // namespace vorn::updates
