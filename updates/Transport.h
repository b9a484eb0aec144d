#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** How the update manager fetches its manifest; the network access can be replaced by another
    implementation. fetch runs on the manager's worker thread, cancel may come from any thread. */
class Transport
{
public:
    struct Response
    {
        int statusCode = 0;     // the HTTP status code, 0 when there was none
        juce::String body;      // the response body as text, empty on failure
        juce::String error;     // empty on success, otherwise the user-visible failure text
    };

    virtual ~Transport() = default;

    virtual Response fetch (const juce::String& url) = 0;

    /** Stops the request in flight and refuses all later ones. */
    virtual void cancel() = 0;
};

} // namespace vorn::updates
