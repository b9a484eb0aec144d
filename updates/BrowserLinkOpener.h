#pragma once

#include <JuceHeader.h>

#include <functional>

namespace vorn::updates
{

/** Opens a link in the desktop's default browser by starting "xdg-open" with the link as its one
    argument. No shell reads the link, so nothing in it can run as a command. The program's output is
    discarded, and the finished child is reaped on the message thread without waiting for it.
    Returns false when the program could not be started. Call on the message thread. */
bool openLinkInBrowser (const juce::String& link);

/** What the update panel calls to open a release link; openLinkInBrowser unless replaced. */
using LinkOpener = std::function<bool (const juce::String& link)>;

LinkOpener& linkOpener();

} // namespace vorn::updates
