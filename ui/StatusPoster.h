#pragma once

#include <JuceHeader.h>

namespace ui
{

/** A window that shows messages on its status line. A widget inside it finds it among its parents
    (juce::Component::findParentComponentOfClass) to tell the user what it refused. */
class StatusPoster
{
public:
    virtual ~StatusPoster() = default;
    virtual void postStatus (const juce::String& text) = 0;
};

} // namespace ui
