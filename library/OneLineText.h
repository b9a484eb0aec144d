#pragma once

#include <JuceHeader.h>

namespace vorn
{

/** A stored name or category as one line: every control character (line breaks and tabs among them)
    shown as a space, so that a title stays on one line and can be saved again. The length stays. */
inline juce::String oneLineText (const juce::String& text)
{
    const auto isControl = [] (juce::juce_wchar c) { return c < 0x20 || c == 0x7f; };
    bool anyControl = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty() && ! anyControl; ++p)
        anyControl = isControl (*p);

    if (! anyControl)
        return text;

    juce::String shown;
    shown.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        shown << juce::String::charToString (isControl (c) ? (juce::juce_wchar) ' ' : c);
    }

    return shown;
}

} // namespace vorn
