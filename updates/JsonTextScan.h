#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

enum class JsonTextScan
{
    complete,           // every character was visited
    stopped,            // the visitor returned false
    unterminatedString  // the text ended inside a double-quoted string
};

/** Calls visit (juce_wchar) for every character of text that stands outside double-quoted strings,
    the opening quote of a string included; inside a string it follows backslash escapes to find the
    closing quote. Stops as soon as visit returns false. */
template <typename Visit>
JsonTextScan scanJsonOutsideStrings (const juce::String& text, Visit&& visit)
{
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

        if (! visit (c))
            return JsonTextScan::stopped;

        if (c == '"')
            inString = true;
    }

    return inString ? JsonTextScan::unterminatedString : JsonTextScan::complete;
}

} // namespace vorn::updates
