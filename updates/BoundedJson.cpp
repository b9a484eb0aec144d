#include "updates/BoundedJson.h"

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
    bool inString = false;
    bool escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            continue;
        }

        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            if (--depth < 0)
                return false;
        }
    }

    return depth == 0 && ! inString;
}

} // namespace vorn::updates
