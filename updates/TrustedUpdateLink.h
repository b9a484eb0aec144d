#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** True only for an "https://" link whose host is one of the comma-separated allowedHosts (compared
    exactly, no trimming, no case folding) and which carries no port, user information, fragment,
    white space or other character that a shell or a browser could read as more than a plain link. */
bool isTrustedUpdateLink (const juce::String& url, const juce::String& allowedHosts);

} // namespace vorn::updates
